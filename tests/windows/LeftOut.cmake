# The Qt Test functions left out of the Windows runs, per program, and why
# (the README's list of exclusions names them too).

# - startup_embeddedEdition_isStoredUncompressedAndOpens: reads the edition
#   as a Qt resource; on Windows it is a resource of the program file, which
#   app_shipped_edition_tests opens.
# - handlerException_isShownWithItsOwnText_andTheProgramGoesOn: opens the
#   working file again by its path while the window holds it, which Windows'
#   share modes refuse.
# - qtTexts_contextMenusAndMessageBoxButton_areChinese: the Windows build
#   ships no Qt translations yet, so Qt's own texts are English there.
set(ORVESSA_WINDOWS_LEFT_OUT_app_window_tests
    startup_embeddedEdition_isStoredUncompressedAndOpens
    handlerException_isShownWithItsOwnText_andTheProgramGoesOn
    qtTexts_contextMenusAndMessageBoxButton_areChinese)

# Reads the process's memory figures in /proc.
set(ORVESSA_WINDOWS_LEFT_OUT_app_entry_window_tests hugeAnimatedPicture_isNotShown_andTheWindowStaysResponsive)

# Windows' own style draws push buttons whole, without the panel the skin
# draws them with (and shows their focus by): the skin's buttons keep the
# system's look there.
set(ORVESSA_WINDOWS_LEFT_OUT_app_layout_tests skin_drawsTheListedKindsOnly)
set(ORVESSA_WINDOWS_LEFT_OUT_app_reader_window_tests focus_showsOnEveryControl)
set(ORVESSA_WINDOWS_LEFT_OUT_app_skin_tests keyboardFocus_isPlainlyVisible)
