#!/usr/bin/env bash
# The Windows tests, here without Windows: builds the program for 32-bit Windows
# (scripts/build-windows.sh), then under Wine
#   - every test of the Windows build (ctest, side by side): the wrapper, simulator and window
#     tests on Qt's offscreen platform, DllLibrary against stand-in DLLs of both calling
#     conventions and odd DLLs, and, each in a Wine prefix and on an X server (Xvfb) of its own,
#     TForm1 on the real windows platform and Project1.exe started as a user starts it, the
#     simulated-chip one too;
#   - meanwhile, in a prefix and on an X server of their own, the installer: installed silently,
#     with the licence texts in its licenses folder and the uninstall key's entries, every .exe
#     and .dll stripped; the installed program opens Form1 with the stand-in DLL beside it; run
#     again over it and cancelled, the installer leaves it as it was; run again silently, it
#     replaces it; the uninstaller removes the folder, the Start-menu entry and every key; with a
#     user's DLL left in the folder, it keeps the folder and that DLL, and nothing else;
#   - the program's icon in Project1.exe, mcp2221-run.exe, the installer and the uninstaller, 16
#     to 256 pixels, and the version information of each.
# Wine's prefixes are in build/windows/wine (tests/wine/in-own-prefix.sh), the first made while
# the build runs, and its menu builder is off: nothing lands in the host's menus or home.
# Installs what it needs. Exits 77 (skipped, scripts/common.sh) only when the tools cannot be had
# here, saying so; anything else that goes wrong fails. Judged by the programs' own results, not
# by Wine's exit codes. Prints the installer's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# wine64 alone cannot run 32-bit programs: the i386 wine32 package is needed.
if ! dpkg --print-foreign-architectures | grep -x i386 >/dev/null; then
  [ ${#sudo[@]} -eq 0 ] || sudo -n true 2>/dev/null || skip "the Windows tests: adding the i386 architecture needs root."
  "${sudo[@]}" dpkg --add-architecture i386 || fail "dpkg --add-architecture i386"
fi
needs "the Windows tests" scripts/install-deps.sh --only wine wine32:i386 xvfb xauth

# Wine's prefix, which every test copies, is made (wineboot) while the program is built.
wine_folder=$root/build/windows/wine
mkdir -p "$wine_folder"
tests/wine/in-own-prefix.sh "$wine_folder/prepared" --prepare >/dev/null 2>&1 &
prepare_pid=$!
trap 'kill "$prepare_pid" 2>/dev/null || true' EXIT

build_log=$root/build/windows-build.log
# shellcheck disable=SC2317 # run by needs
build_windows() { scripts/build-windows.sh 2>&1 | tee "$build_log"; }
needs "the Windows tests" build_windows
installer=$(sed -n 's/^installer: //p' "$build_log" | tail -n 1)
[ -f "$installer" ] || fail "scripts/build-windows.sh named no installer that is there."

export WINEDEBUG=-all
# No Mono or Gecko install prompts: nothing here needs them. No menu builder: the installer's
# Start-menu entry stays inside the prefix instead of landing in the host's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
host_menus=("$HOME/.local/share/applications" "$HOME/.config/menus" "$HOME/.local/share/desktop-directories")
host_stamp=$(mktemp)
installer_log=$(mktemp)
installer_pid=""
# What it said is dropped: if it failed, wine.prefix, the tests' first, makes the prefix and says why not.
wait "$prepare_pid" || true
cleanup() {
  [ -z "$installer_pid" ] || { kill "$installer_pid" 2>/dev/null; wait "$installer_pid" 2>/dev/null; } || true
  rm -f "$host_stamp" "$installer_log"
}
trap cleanup EXIT

# The icon and installer checks (below), in a prefix and on an X server of their own, run while
# ctest runs the tests; what they say is shown after the tests'.
installer_checks() {
  export WINEPREFIX=$wine_folder/installer
  tests/wine/in-own-prefix.sh "$wine_folder/prepared" --prepare "$WINEPREFIX" || fail "Wine's prefix for the installer"
  # shellcheck disable=SC2317 # run by the trap
  stop() {
    wineserver --kill >/dev/null 2>&1 || true
    [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  }
  trap stop EXIT
  trap 'exit 1' INT TERM
  start_xvfb 2560x1600
  installer_checks_in_prefix
  icon_checks
}

# A gtest program's run, judged by its last line: "[  PASSED  ] 1 test."
passes_one() {
  local said
  said=$(wine "$@" 2>&1 | tr -d '\r')
  echo "$said" | grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure|Expected|Which|actual' || true
  [[ $(tail -n 1 <<<"$said") == "[  PASSED  ] 1 test." ]]
}

# The widths of the icons in a Windows program's first icon group (its GRPICONDIR: a count at
# byte 4, then 14-byte entries, each starting with the width, 0 meaning 256).
icon_sizes() {
  local bytes count i
  read -ra bytes <<<"$(wrestool --extract --raw --type=14 "$1" 2>/dev/null | od -An -v -tu1 | tr -s ' \n' '  ')"
  [ ${#bytes[@]} -ge 6 ] || return 0
  count=$((bytes[4] + 256 * bytes[5]))
  for ((i = 0; i < count; i++)); do
    echo $((bytes[6 + 14 * i] == 0 ? 256 : bytes[6 + 14 * i]))
  done | sort -n | tr '\n' ' '
}
# A value of a program's version information: version_value FILE KEY.
version_value() {
  wrestool --extract --raw --type=16 "$1" 2>/dev/null | tr -d '\0' | strings | sed -n "s/^$2//p" | head -n 1
}
check_version_information() { # FILE ORIGINAL_FILENAME (empty: none expected)
  local key said
  said=$(version_value "$1" LegalCopyright)
  [[ $said == "Copyright (c) 2026 The MCP2221 test program developers"* ]] \
    || fail "$1's version information has the LegalCopyright '$said'."
  for key in ProductVersion FileVersion; do
    said=$(version_value "$1" $key)
    [[ $said == 1.0.0* ]] || fail "$1's version information has the $key '$said', not 1.0.0."
  done
  if [ -n "$2" ]; then
    said=$(version_value "$1" OriginalFilename)
    [[ $said == "$2"* ]] || fail "$1's version information has the OriginalFilename '$said', not $2."
  fi
}

# The installed copy's paths and keys; install_silently and the rest act on them.
set_installer_paths() {
  folder='C:\Tools\MCP2221 Test'
  folder_unix=$WINEPREFIX/drive_c/Tools/MCP2221\ Test
  start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/MCP2221 Test Program"
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MCP2221 Test Program'
  rm -rf "$folder_unix"
}
install_silently() {
  # NSIS takes /D= unquoted and last; Wine quotes an argument with a space, so it goes through cmd.
  wine cmd /c "$(winepath -w "$installer") /S /D=$folder" >/dev/null 2>&1
  wineserver --wait
  [ -f "$folder_unix/Project1.exe" ] || fail "The installer put no Project1.exe into $folder."
}
uninstall_silently() {
  wine "$folder\\Uninstall.exe" /S >/dev/null 2>&1
  for _ in $(seq 60); do [ -e "$folder_unix/Uninstall.exe" ] || break; sleep 0.5; done
  # Once the server has ended, the registry is on disk.
  wineserver --wait
  [ ! -d "$start_menu" ] || fail "The uninstaller left the Start-menu entry behind."
  local keys
  keys=$(grep -ih '^\[[^]]*MCP2221' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" || true)
  [ -z "$keys" ] || fail "The uninstaller left registry keys behind: $keys"
}
# A value of the uninstall key, as the 32-bit registry view (the installer's) shows it.
uninstall_value() {
  wine reg query "$uninstall_key" /v "$1" /reg:32 2>/dev/null | tr -d '\r' \
    | sed -n "s/^ *$1  *//p"
}

icon_checks() {
  echo "=== wine: the program's icon ==="
  for exe in build/windows/app/Project1.exe build/windows/app/mcp2221-run.exe "$installer"; do
    sizes=$(icon_sizes "$exe")
    [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "$exe has the icon sizes '$sizes', not 16 to 256."
  done
  check_version_information build/windows/app/Project1.exe Project1.exe
  check_version_information build/windows/app/mcp2221-run.exe mcp2221-run.exe
  check_version_information "$installer" ""
  echo "Project1.exe, mcp2221-run.exe and the installer carry the icon, 16 to 256 pixels, and their version information"
}

installer_checks_in_prefix() {
  echo "=== wine: installer ==="
  set_installer_paths
  install_silently
  [ ! -e "$folder_unix/MCP2221DLL-UM_x86.dll" ] || fail "The installer shipped the vendor DLL."
  [ -f "$start_menu/MCP2221 Test Program.lnk" ] || fail "The installer made no Start-menu entry."
  [ ! -e "$start_menu/Uninstall.lnk" ] || fail "The installer put an Uninstall shortcut into the Start menu."
  sizes=$(icon_sizes "$folder_unix/Uninstall.exe")
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "The uninstaller has the icon sizes '$sizes', not 16 to 256."
  check_version_information "$folder_unix/Uninstall.exe" ""
  # Shipped stripped: no debugging information in any program or DLL installed.
  while IFS= read -r -d '' shipped; do
    ! i686-w64-mingw32-objdump -h "$shipped" | grep -q '\.debug' || fail "The installed $shipped carries debugging information."
  done < <(find "$folder_unix" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
  licenses=$folder_unix/licenses
  for text in "MCP2221 Test Program.txt:MIT License" "Qt.txt:apt-get source qtbase-opensource-src=" \
              "Qt.txt:GNU LESSER GENERAL PUBLIC LICENSE" "Qt (Debian copyright).txt:Files: src/3rdparty/" \
              "GPL-3.txt:GNU GENERAL PUBLIC LICENSE" "GCC runtime.txt:GCC RUNTIME LIBRARY EXCEPTION" \
              "winpthreads.txt:Permission is hereby granted" "README.txt:libwinpthread-1.dll" \
              "README.txt:mcp2221-run.exe"; do
    grep -qF "${text#*:}" "$licenses/${text%%:*}" 2>/dev/null \
      || fail "The installed licenses\\${text%%:*} lacks '${text#*:}'."
  done
  for entry in "DisplayIcon:REG_SZ    $folder\\Project1.exe" "DisplayVersion:REG_SZ    1.0.0" \
               "Publisher:REG_SZ    MCP2221 test program developers" "InstallLocation:REG_SZ    $folder" \
               "NoModify:REG_DWORD    0x1" "NoRepair:REG_DWORD    0x1"; do
    said=$(uninstall_value "${entry%%:*}")
    [ "$said" = "${entry#*:}" ] || fail "The uninstall key's ${entry%%:*} is '$said', not '${entry#*:}'."
  done
  size=$(uninstall_value EstimatedSize)
  [[ $size =~ ^REG_DWORD\ +0x[0-9a-f]+$ ]] && (( ${size##* } > 1000 )) \
    || fail "The uninstall key's EstimatedSize is '$size', not a size in KiB."
  echo "installed: licences, Start-menu entry, uninstall key"
  BRIDGE_INSTALLED_FOLDER=$folder passes_one build/windows/tests/wine/ProgramTests.exe "$root/build/windows/app" \
    "$root/build/windows/tests/wine" --gtest_filter='InstalledProgram.*' || fail "The installed program did not open Form1."
  # Over the installed copy: cancelled, it stays as it was; silently, it is replaced.
  BRIDGE_INSTALLED_FOLDER=$folder BRIDGE_INSTALLER=$(winepath -w "$installer") passes_one \
    build/windows/tests/wine/ProgramTests.exe "$root/build/windows/app" "$root/build/windows/tests/wine" \
    --gtest_filter='Installer.*' || fail "The installer run again over the installed copy and cancelled changed it."
  wineserver --wait
  install_silently
  [ "$(uninstall_value DisplayVersion)" = "REG_SZ    1.0.0" ] || fail "Installed again, the program has no uninstall key."
  echo "installed again: cancelled, the installed copy stays as it was; silently, it is replaced"
  uninstall_silently
  [ ! -d "$folder_unix" ] || fail "The uninstaller left $folder behind: $(ls -A "$folder_unix")"
  echo "uninstalled: no folder, no Start-menu entry, no key"

  # The user's DLL is theirs: the uninstaller keeps it, and the folder, and nothing of its own.
  install_silently
  cp build/windows/tests/wine/program/MCP2221DLL-UM_x86.dll "$folder_unix/"
  uninstall_silently
  left=$(ls -A "$folder_unix" 2>/dev/null || true)
  [ "$left" = "MCP2221DLL-UM_x86.dll" ] || fail "With the user's DLL in it, the uninstaller left '$left' in $folder."
  rm -rf "$folder_unix"
  echo "uninstalled beside the user's DLL: the folder holds that DLL alone"
}

(installer_checks) >"$installer_log" 2>&1 &
installer_pid=$!

echo "=== wine: tests ==="
tests_status=0
ctest --preset windows || tests_status=$?
installer_status=0
wait "$installer_pid" || installer_status=$?
installer_pid=""
cat "$installer_log"
[ "$tests_status" -eq 0 ] || fail "the Windows tests under Wine"
[ "$installer_status" -eq 0 ] || fail "the icon and installer checks under Wine (see above)"

new_in_host=$(find "${host_menus[@]}" -newer "$host_stamp" -iname '*mcp2221*' 2>/dev/null || true)
[ -z "$new_in_host" ] || fail "Wine wrote into the host's menus: $new_in_host"

echo "installer: $installer"
