; The Windows installer of Orvessa, made by `scripts/windows.sh package`:
;   makensis -DVERSION=… -DPUBLISHER=… -DHOMEPAGE=… -DDIST=… -DICON=…
;            -DIMAGES_UNINSTALL=… -DOUTFILE=… orvessa.nsi
; DIST is the dist folder as the build lays it out (the programs with images/
; beside them, where the program looks for its pictures); IMAGES_UNINSTALL a
; list of Delete lines, one for each picture installed, so that the
; uninstaller removes what was installed and nothing a user put there.
;
; Run by an administrator it installs for every user of the machine, into
; Program Files; run by anyone else (or with /CurrentUser) for that user
; alone, into the user's own programs folder, which needs no administrator.

; A 64-bit installer for the 64-bit program: it writes to the registry's and
; the file system's 64-bit views, and Windows refuses it where the program
; could not run.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT Orvessa
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR ${PRODUCT}
!define MULTIUSER_USE_PROGRAMFILES64
; The uninstall key's hive tells a later installer, and the uninstaller, which
; of the two installs this is.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 LegalCopyright "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvessa.exe"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one shown where the system's is neither.
!insertmacro MUI_LANGUAGE SimpChinese
!insertmacro MUI_LANGUAGE English

LangString EditionToolSection ${LANG_SIMPCHINESE} "数据版本工具 (orvessa-edition.exe)"
LangString EditionToolSection ${LANG_ENGLISH} "Edition tool (orvessa-edition.exe)"

Section "${PRODUCT}" ProgramSection
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${DIST}/orvessa.exe"
  SetOutPath "$INSTDIR\images"
  File "${DIST}/images/*.*"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\orvessa.exe" "" "$INSTDIR\orvessa.exe" 0
  WriteUninstaller "$INSTDIR\uninstall.exe"
SectionEnd

Section "$(EditionToolSection)" EditionToolSection
  SetOutPath "$INSTDIR"
  File "${DIST}/orvessa-edition.exe"
SectionEnd

; Last, so that the size counts every component chosen.
Section "-Registration"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\orvessa.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" URLInfoAbout "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\orvessa.exe"
  Delete "$INSTDIR\orvessa-edition.exe"
  !include "${IMAGES_UNINSTALL}"
  RMDir "$INSTDIR\images"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd
