# The installer's NSIS script: CMake's own template (NSIS.template.in), with a few changes made
# to it when configuring, so that everything else stays as CMake writes it. Each change must
# find its place in the template; one that does not stops the configure step and names it.
#   - no Uninstall shortcut in the Start menu (Windows lists the uninstaller under "Apps");
#   - NoModify and NoRepair in the uninstall key as DWORD numbers, as Windows reads them;
#   - the uninstaller removes the publisher's key once it is empty, leaving no key behind;
#   - the uninstaller's last page says which files it kept, and where: files it did not
#     install (the user's DLL) keep the folder;
#   - over an installed copy, the installer asks whether to replace it (naming both versions,
#     or saying that the same version is installed again) and removes it only once the
#     installation itself begins: cancelled at any page before that, the installed copy stays
#     as it was. (CMake's template runs the old uninstaller at once, when the installer starts.)
#   - the installer carries version information (which NSIS gives its uninstaller too).
# Sets CPACK_MODULE_PATH so that CPack takes this template.

# Replaces `old` by `new` in the variable `template` of the caller; stops when `old` is not there.
function(bridge_nsis_change what old new)
  string(FIND "${template}" "${old}" at)
  if(at LESS 0)
    message(FATAL_ERROR "CMake's NSIS template (${stock}) has changed: cannot make this change to it: ${what}")
  endif()
  string(REPLACE "${old}" "${new}" changed "${template}")
  set(template "${changed}" PARENT_SCOPE)
endfunction()

function(bridge_nsis_template)
  set(stock ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
  file(READ ${stock} template)
  set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@")

  bridge_nsis_change("no Uninstall shortcut"
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\" \"$INSTDIR\\@CPACK_NSIS_UNINSTALL_NAME@.exe\"\n"
    "")
  foreach(value NoRepair NoModify)
    bridge_nsis_change("${value} as a number"
      "  Push \"${value}\"\n  Push \"1\"\n  Call ConditionalAddToRegistry\n"
      "  WriteRegDWORD SHCTX \"${uninstall_key}\" \"${value}\" 1\n")
  endforeach()
  bridge_nsis_change("no empty publisher's key"
    "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n"
    "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"\n")

  # What the uninstaller kept: the entries left in the folder once its own files are gone.
  bridge_nsis_change("the uninstaller's last page"
    "  !insertmacro MUI_UNPAGE_INSTFILES\n"
    "  !insertmacro MUI_UNPAGE_INSTFILES
  Var BRIDGE_UNINSTALLED
  !define MUI_FINISHPAGE_TITLE \"$(^NameDA) is uninstalled\"
  !define MUI_FINISHPAGE_TEXT \"$BRIDGE_UNINSTALLED\"
  !insertmacro MUI_UNPAGE_FINISH
")
  bridge_nsis_change("the kept files, found"
    "  ;Remove the installation directory if it is empty.\n  RMDir \"$INSTDIR\"\n"
    "  ;Remove the installation directory if it is empty.\n  RMDir \"$INSTDIR\"\n  Call un.BridgeSayWhatWasKept\n")
  bridge_nsis_change("the kept files, listed"
    ";Uninstaller Section\n"
    "; Lists what is left in $INSTDIR (files the installer did not put there) in $BRIDGE_UNINSTALLED,
; the text of the uninstaller's last page.
Function un.BridgeSayWhatWasKept
  StrCpy $BRIDGE_UNINSTALLED \"$(^NameDA) has been removed from your computer.\"
  IfFileExists \"$INSTDIR\\*.*\" 0 done
  StrCpy $0 \"\"
  FindFirst $1 $2 \"$INSTDIR\\*.*\"
  next:
    StrCmp $2 \"\" listed
    StrCmp $2 \".\" skip
    StrCmp $2 \"..\" skip
    StrCmp $0 \"\" 0 +3
      StrCpy $0 \"$2\"
      Goto skip
    StrCpy $0 \"$0, $2\"
  skip:
    FindNext $1 $2
    Goto next
  listed:
  FindClose $1
  StrCmp $0 \"\" 0 +3
    StrCpy $BRIDGE_UNINSTALLED \"$(^NameDA) has been removed, but its folder $INSTDIR could not be.\"
    Goto done
  StrCpy $BRIDGE_UNINSTALLED \"$(^NameDA) has been removed.\\r\\n\\r\\nThe folder $INSTDIR is kept, because it holds what the installer did not put there: $0. Delete that, and the folder, once you no longer need it.\"
  DetailPrint \"Kept $INSTDIR, which holds $0\"
  done:
FunctionEnd

;Uninstaller Section
")

  # Over an installed copy: asked at the start, removed when the installation begins.
  bridge_nsis_change("the installed copy, asked about"
    "  MessageBox MB_YESNOCANCEL|MB_ICONEXCLAMATION \\
  \"@CPACK_NSIS_PACKAGE_NAME@ is already installed. $\\n$\\nDo you want to uninstall the old version before installing the new one?\" \\
  /SD IDYES IDYES uninst IDNO inst
  Abort
"
    "  ReadRegStr $1 HKLM \"${uninstall_key}\" \"DisplayVersion\"
  StrCmp $1 \"@CPACK_PACKAGE_VERSION@\" 0 bridge_other_version
  MessageBox MB_OKCANCEL|MB_ICONQUESTION \\
  \"@CPACK_NSIS_PACKAGE_NAME@ @CPACK_PACKAGE_VERSION@ is already installed.$\\n$\\nInstall it again? The copy installed now is removed when the installation begins, not before: cancel before then, and it stays as it is.\" \\
  /SD IDOK IDOK bridge_replace
  Abort
bridge_other_version:
  MessageBox MB_OKCANCEL|MB_ICONQUESTION \\
  \"@CPACK_NSIS_PACKAGE_NAME@ $1 is installed.$\\n$\\nReplace it with version @CPACK_PACKAGE_VERSION@? The copy installed now is removed when the installation begins, not before: cancel before then, and it stays as it is.\" \\
  /SD IDOK IDOK bridge_replace
  Abort
bridge_replace:
  StrCpy $BRIDGE_INSTALLED_UNINSTALLER $0
  Goto inst
")
  bridge_nsis_change("the installed copy's uninstaller, kept for later"
    "Var AR_SecFlags\n"
    "Var AR_SecFlags
; The uninstaller of the copy installed before, run when the installation begins.
Var BRIDGE_INSTALLED_UNINSTALLER
")
  bridge_nsis_change("the installed copy, removed when the installation begins"
    "Section \"-Core installation\"\n"
    "Section \"-Core installation\"
  Call BridgeRemoveInstalledCopy
")
  bridge_nsis_change("the removal of the installed copy"
    ";Installer Sections\n"
    ";Installer Sections

; Runs the uninstaller of the copy installed before, in its own folder, silently. (The quotes
; around its path in the registry come off first, as CMake's template does it.)
Function BridgeRemoveInstalledCopy
  StrCmp $BRIDGE_INSTALLED_UNINSTALLER \"\" done
  StrCpy $0 $BRIDGE_INSTALLED_UNINSTALLER
  StrCpy $2 $0 1 0
  StrCmp $2 \"$\\\"\" 0 +2
  StrCpy $0 $0 \"\" 1
  StrCpy $2 $0 1 -1
  StrCmp $2 \"$\\\"\" 0 +2
  StrCpy $0 $0 -1
  StrLen $2 \"\\@CPACK_NSIS_UNINSTALL_NAME@.exe\"
  StrCpy $3 $0 -$2
  DetailPrint \"Removing the copy installed in $3\"
  ClearErrors
  ExecWait '\"$0\" /S _?=$3'
  IfErrors 0 +3
    MessageBox MB_OK|MB_ICONSTOP \"The copy installed in $3 could not be removed.\"
    Abort
  Delete \"$0\"
  RMDir \"$3\"
  done:
FunctionEnd
")

  set(folder ${PROJECT_BINARY_DIR}/nsis)
  # Written as it is: CPack fills in its @CPACK_…@ values when it makes the installer.
  file(WRITE ${folder}/NSIS.template.in "${template}")
  set(CPACK_MODULE_PATH ${folder} ${CPACK_MODULE_PATH} PARENT_SCOPE)
endfunction()
