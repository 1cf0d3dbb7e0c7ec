# The Qt Test functions left out of the Windows runs, per program, and why
# (tests/README.md's list of what is left out names them too).

# - startup_embeddedEdition_isStoredUncompressedAndOpens: reads the edition
#   as a Qt resource; on Windows it is a resource of the program file, which
#   app_shipped_edition_tests opens.
# - handlerException_isShownWithItsOwnText_andTheProgramGoesOn: opens the
#   working file again by its path while the window holds it, which Windows'
#   share modes refuse.
set(ORVESSA_WINDOWS_LEFT_OUT_app_window_tests
    startup_embeddedEdition_isStoredUncompressedAndOpens
    handlerException_isShownWithItsOwnText_andTheProgramGoesOn)

# These read the process's memory figures in /proc.
set(ORVESSA_WINDOWS_LEFT_OUT_app_entry_window_tests
    hugeAnimatedPicture_isNotShown_andTheWindowStaysResponsive
    largeAnimation_isShown_andItsMemoryGoesWhenTheEntryIsLeft)
set(ORVESSA_WINDOWS_LEFT_OUT_app_scale_tests picturePane_animationDrawnLarger_keepsNoScaledFrames)

