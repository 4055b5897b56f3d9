; The Windows installer: a per-user install (no administrator prompt) into
; %LOCALAPPDATA%\Programs\Quenlo, a Start menu shortcut that starts the
; program in %APPDATA%\Quenlo (where it keeps its settings and chat logs), an
; entry in the system's installed programs, and an uninstaller that removes
; the program and the shortcut but keeps the player's files.
;
; makensis -DVERSION=<full version> -DNUMERIC_VERSION=<a.b.c.d>
;          -DSTAGE=<folder with quenlo.exe, README.txt, NOTICES.txt>
;          -DOUTFILE=<installer> quenlo.nsi
Unicode true
; Debian's NSIS has 64-bit stubs; a 64-bit-only Wine cannot run the 32-bit one.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Quenlo Server Browser"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quenlo"
; An install over an earlier one goes where that one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${STAGE}/../ClientIcon.ico"
UninstallIcon "${STAGE}/../ClientIcon.ico"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${NUMERIC_VERSION}"
VIFileVersion "${NUMERIC_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Quenlo"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "${STAGE}/quenlo.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/NOTICES.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The program keeps its files in the folder it is started in: the
  ; shortcut starts it in the player's own data folder, which the installer
  ; makes (and an update or the uninstaller leaves as it is).
  CreateDirectory "$APPDATA\Quenlo"
  SetOutPath "$APPDATA\Quenlo"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quenlo.exe" "" "$INSTDIR\quenlo.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quenlo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quenlo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  ; Only what the installer put there: the settings and chat logs in
  ; %APPDATA%\Quenlo stay, as does anything else the player saved here.
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\quenlo.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
