; The Windows installer of Stampa, made by scripts/windows-setup.sh with
; makensis: per machine into Program Files, the Start-menu entries "Stampa"
; and "Stampa Command Prompt" (a console for stampa-cli in Documents\Stampa),
; an uninstaller registered in "Apps & features" with the version, the
; publisher and the size. The uninstaller offers to remove the user's settings
; (HKCU\Software\Stampa: the last printer chosen); silently it keeps them, as it
; keeps Documents\Stampa (the technician's Stampa.ini and records). Silent: /S (and /D=FOLDER, the last option) to install, /S to
; uninstall. The program never writes into its own folder: the marker file
; stampa.installed makes it work in Documents\Stampa.
;
; Defined by the script: VERSION, LISTS (the folder with install-files.nsh,
; uninstall-files.nsh and files\), OUTFILE, LICENSE.
; A 64-bit installer, for a 64-bit program (and Wine's 64-bit-only prefixes).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUCT "Stampa"
!define PUBLISHER "Stampa developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stampa"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "(C) 2026 ${PUBLISHER}"

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Stampa needs 64-bit Windows."
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Stampa"
    !include "${LISTS}\install-files.nsh"
    SetOutPath "$INSTDIR"
    FileOpen $0 "$INSTDIR\stampa.installed" w
    FileWrite $0 "Installed by stampa-setup ${VERSION}: Stampa works in Documents\Stampa.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\stampa.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT} Command Prompt.lnk" "$SYSDIR\cmd.exe" \
        '/k "$INSTDIR\stampa-cli-prompt.cmd"' "$INSTDIR\stampa-cli.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\stampa.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT} Command Prompt.lnk"
    !include "${LISTS}\uninstall-files.nsh"
    Delete "$INSTDIR\stampa.installed"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    MessageBox MB_YESNO|MB_ICONQUESTION \
        "Also remove Stampa's settings (the last printer chosen)? Documents\Stampa stays." \
        /SD IDNO IDNO keep
    DeleteRegKey HKCU "Software\Stampa"
    keep:
SectionEnd
