; pellora's Windows installer, made with NSIS (makensis) by the rule in nsis_installer.cmake.
;
; A per-user install that needs no administrator rights: the program goes to
; $LOCALAPPDATA\Programs\pellora, a Start-menu entry to the user's own Start menu, and the
; uninstaller is registered in the user's "Apps & features" list (HKCU). The player's data
; folder is never inside the install folder: an install or an update never touches it, and an
; uninstall leaves it unless asked to remove it.
;
; Flags:
;   (none)    the usual pages: welcome, licence, folder, progress, finish
;   /P        passive: the progress is shown, nothing is asked
;   /UPDATE   replaces the installed files of an older version where they are installed; with
;             /P the program is started again when done
;   /S        silent: nothing is shown
; The uninstaller takes /S too, and /REMOVEDATA to remove the player's data folder as well.
;
; Given by the build (makensis -D): PRODUCT, COMPANY, LEGAL, VERSION (0.3.2), VERSION_NUMERIC
; (0.3.2.0), PROGRAM (the pellora.exe to install), ICON, LICENCE, OUTFILE.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\pellora"
!define PROGRAM_FILE "pellora.exe"
!define UNINSTALLER "uninstall.exe"
; Where the game keeps the player's progress and settings (its data folder), inside the
; maker's folder; the build may name another (DATA_FOLDER, MAKER_FOLDER).
!ifndef MAKER_FOLDER
  !define MAKER_FOLDER "$LOCALAPPDATA\brenvo"
!endif
!ifndef DATA_FOLDER
  !define DATA_FOLDER "${MAKER_FOLDER}\pellora"
!endif
; How long an install waits for a running pellora to end, in quarter seconds.
!define WAIT_QUARTERS 240

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\pellora"
BrandingText "${COMPANY}"
ShowInstDetails show
ShowUninstDetails show

; The same version block as the program's.
VIProductVersion "${VERSION_NUMERIC}"
VIFileVersion "${VERSION_NUMERIC}"

Var Passive   ; 1 with /P
Var Update    ; 1 with /UPDATE
Var Installed ; the version installed before, empty when none

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpdating
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpdating
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpdating
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!define MUI_FINISHPAGE_RUN_TEXT "Play ${PRODUCT} now"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "InternalName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${LEGAL}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "${PRODUCT}-${VERSION}-setup.exe"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

; VAR becomes 1 when FLAG (such as "/P") is among the parameters, else 0.
!macro FlagGiven FLAG VAR
  ${GetParameters} $R9
  ClearErrors
  ${GetOptions} $R9 "${FLAG}" $R8
  ${If} ${Errors}
    StrCpy ${VAR} 0
  ${Else}
    StrCpy ${VAR} 1
  ${EndIf}
!macroend

; Waits until the installed program is not running: a running program's file cannot be opened
; for writing. Quits with status 3 when it does not end in time.
!macro WaitForTheProgram UN
Function ${UN}WaitForTheProgram
  IfFileExists "$INSTDIR\${PROGRAM_FILE}" 0 done
  StrCpy $R0 0
  retry:
    ClearErrors
    FileOpen $R1 "$INSTDIR\${PROGRAM_FILE}" a
    ${IfNot} ${Errors}
      FileClose $R1
      Goto done
    ${EndIf}
    ${If} $R0 == 0
      DetailPrint "Waiting for ${PRODUCT} to close..."
    ${EndIf}
    IntOp $R0 $R0 + 1
    ${If} $R0 < ${WAIT_QUARTERS}
      Sleep 250
      Goto retry
    ${EndIf}
    ${IfNot} ${Silent}
    ${AndIf} $Passive != 1
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT} is still running. Close it, then choose Retry." IDRETRY again
    ${EndIf}
    DetailPrint "${PRODUCT} did not close: nothing was changed."
    SetErrorLevel 3
    Quit
  again:
    StrCpy $R0 0
    Goto retry
  done:
FunctionEnd
!macroend
!insertmacro WaitForTheProgram ""
!insertmacro WaitForTheProgram "un."

Function .onInit
  SetShellVarContext current
  !insertmacro FlagGiven "/P" $Passive
  !insertmacro FlagGiven "/UPDATE" $Update
  ReadRegStr $Installed HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $Update == 1
    ; An update replaces the copy where it is installed.
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
      StrCpy $INSTDIR $R0
    ${EndIf}
    ; ...and never with an older version.
    ${If} $Installed != ""
      ${VersionCompare} "$Installed" "${VERSION}" $R1
      ${If} $R1 == 1
        ${IfNot} ${Silent}
        ${AndIf} $Passive != 1
          MessageBox MB_OK|MB_ICONINFORMATION \
            "${PRODUCT} $Installed is installed, which is newer than ${VERSION}."
        ${EndIf}
        SetErrorLevel 4
        Abort
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function SkipWhenUpdating
  ${If} $Update == 1
  ${OrIf} $Passive == 1
    Abort
  ${EndIf}
FunctionEnd

Function SkipWhenPassive
  ${If} $Passive == 1
    Abort
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  ${If} $Passive == 1
    SetAutoClose true
  ${EndIf}
  SetShellVarContext current
  Call WaitForTheProgram

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_FILE}" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_FILE}" "" \
    "$INSTDIR\${PROGRAM_FILE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $R0

  ; A passive update puts the player back where they were: in the game.
  ${If} $Passive == 1
  ${AndIf} $Update == 1
    Exec '"$INSTDIR\${PROGRAM_FILE}"'
  ${EndIf}
SectionEnd

Section "un.${PRODUCT}" SecUninstall
  SectionIn RO
  SetShellVarContext current
  Call un.WaitForTheProgram
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\${PROGRAM_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Also remove my progress and settings" SecData
  SetShellVarContext current
  RMDir /r "${DATA_FOLDER}"
  ; The maker's folder goes with it when nothing else of the maker's is left in it.
  RMDir "${MAKER_FOLDER}"
SectionEnd

Function un.onInit
  !insertmacro FlagGiven "/REMOVEDATA" $R0
  ${If} $R0 == 1
    !insertmacro SelectSection ${SecData}
  ${EndIf}
FunctionEnd
