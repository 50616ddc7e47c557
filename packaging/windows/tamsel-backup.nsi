; The Windows installer: a per-user install without administrator rights, in Chinese.
;   makensis -DVERSION=0.1.0 -DBIN_DIR=<folder with the two .exe> -DICON=<program .ico>
;            -DOUT_FILE=<installer .exe> tamsel-backup.nsi
; The uninstaller removes the program, its Start-menu shortcut, its entry in the programs
; list and its login-start value; the settings file and every backup stay.
; The program is 64-bit only, so its installer is too (and runs where wine has no 32-bit half).
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "FileFunc.nsh"

!ifndef VERSION | BIN_DIR | ICON | OUT_FILE
  !error "VERSION, BIN_DIR, ICON and OUT_FILE must be defined"
!endif

!define PRODUCT "Tamsel 增量备份"
!define PUBLISHER "Tamsel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TamselBackup"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "TamselBackupTool"
!define WINDOW_CLASS "TamselBackupMainWindow"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\TamselBackup"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tamsel-backup.exe"
!define MUI_FINISHPAGE_RUN_TEXT "立即启动 ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The program holds its files open while it runs, also when it sits in the tray.
!define EXIT_WAIT_STEPS 40  ; a quarter of a second each

; Sets $0 to 1 while the program runs: its window is there (hidden in the tray too), or its
; file `FILE` is still held by a process on its way out.
!macro PROGRAM_RUNS FILE
  StrCpy $0 0
  FindWindow $1 "${WINDOW_CLASS}"
  ${If} $1 != 0
    StrCpy $0 1
  ${ElseIf} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $1 "${FILE}" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

; A running program is asked to exit through its single-instance channel: `ASKER`, a copy of
; the program, is launched with "--exit" and hands it over, and the running one quits as
; "退出程序" in its tray menu does (asking its user first while a backup runs). After a few
; seconds without it going, the user is told; cancelling ends the installer before any file of
; the running program is touched.
!macro CLOSE_RUNNING_PROGRAM ASKER FILE
  ${Do}
    !insertmacro PROGRAM_RUNS "${FILE}"
    ${If} $0 == 1
      ExecWait '"${ASKER}" --exit'
      StrCpy $2 0
      ${DoWhile} $2 < ${EXIT_WAIT_STEPS}
        Sleep 250
        !insertmacro PROGRAM_RUNS "${FILE}"
        ${If} $0 == 0
          ${Break}
        ${EndIf}
        IntOp $2 $2 + 1
      ${Loop}
    ${EndIf}
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} 仍在运行，无法继续。请在托盘图标的菜单中选择“退出程序”，然后点“重试”；点“取消”则中止。" \
      /SD IDCANCEL IDRETRY +2
    Abort
  ${Loop}
!macroend

Function .onInit
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} 需要 Windows 10 或更高版本。" /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Install"
  ; The program about to be installed does the asking: it is there even when the running one
  ; came from elsewhere, such as the portable zip.
  InitPluginsDir
  File "/oname=$PLUGINSDIR\tamsel-backup.exe" "${BIN_DIR}\tamsel-backup.exe"
  !insertmacro CLOSE_RUNNING_PROGRAM "$PLUGINSDIR\tamsel-backup.exe" "$INSTDIR\tamsel-backup.exe"
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}\tamsel-backup.exe"
  File "${BIN_DIR}\tamsel-backup-cli.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tamsel-backup.exe" "" "$INSTDIR\tamsel-backup.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamsel-backup.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro CLOSE_RUNNING_PROGRAM "$INSTDIR\tamsel-backup.exe" "$INSTDIR\tamsel-backup.exe"
  Delete "$INSTDIR\tamsel-backup.exe"
  Delete "$INSTDIR\tamsel-backup-cli.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever else the user put there stays.
  RMDir "$INSTDIR"

  SetShellVarContext current
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
SectionEnd
