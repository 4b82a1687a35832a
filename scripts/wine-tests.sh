#!/usr/bin/env bash
# The Windows tests, here without Windows: builds the program for 32-bit Windows
# (scripts/build-windows.sh), then under Wine
#   - every test of the Windows build (ctest): the wrapper, simulator and window tests on Qt's
#     offscreen platform, DllLibrary against stand-in DLLs of both calling conventions and
#     odd DLLs, and, on an X server (Xvfb), TForm1 on the real windows platform and Project1.exe
#     started as a user starts it;
#   - the simulated-chip Project1.exe opens its window;
#   - the program's icon in Project1.exe and in the installer, 16 to 256 pixels;
#   - the installer: installed silently, with the licence texts in its licenses folder and the
#     uninstall key's entries; the installed program opens Form1 with the stand-in DLL beside
#     it; the uninstaller removes the folder, the Start-menu entry and every key; with a user's
#     DLL left in the folder, it keeps the folder and that DLL, and nothing else.
# Wine's prefix is build/wine-prefix, and its menu builder is off: nothing lands in the host's
# menus or home.
# Installs what it needs; when the tools cannot be installed it says so and skips. Judged by the
# programs' own results, not by Wine's exit codes. Prints the installer's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

install_tools() {
  # wine64 alone cannot run 32-bit programs: the i386 wine32 package is needed.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386 || return 1
  fi
  scripts/install-deps.sh --only wine wine32:i386 xvfb xauth
}
if ! install_tools; then
  echo "SKIPPED the Windows tests: wine32 and Xvfb could not be installed here."
  exit 0
fi

build_log=$root/build/windows-build.log
mkdir -p "$root/build"
set +e
scripts/build-windows.sh 2>&1 | tee "$build_log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -eq 2 ]; then
  echo "SKIPPED the Windows tests: the Windows build cannot be made here (see above)."
  exit 0
fi
[ "$status" -eq 0 ] || exit "$status"
installer=$(sed -n 's/^installer: //p' "$build_log" | tail -n 1)

export WINEPREFIX=$root/build/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko install prompts: nothing here needs them. No menu builder: the installer's
# Start-menu entry stays inside the prefix instead of landing in the host's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
host_menus=("$HOME/.local/share/applications" "$HOME/.config/menus" "$HOME/.local/share/desktop-directories")
host_stamp=$(mktemp)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY='' wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

# An X server of our own for the tests on the real windows platform (BRIDGE_WINE_DISPLAY picks its
# display number, else a random one).
display=${BRIDGE_WINE_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  wineserver --kill >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$host_stamp"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

echo "=== wine: tests ==="
ctest --preset windows

# A gtest program's run, judged by its last line: "[  PASSED  ] 1 test."
passes_one() {
  local said
  said=$(wine "$@" 2>&1 | tr -d '\r')
  echo "$said" | grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure|Expected|Which|actual' || true
  [[ $(tail -n 1 <<<"$said") == "[  PASSED  ] 1 test." ]]
}

echo "=== wine: the program on the simulated chip ==="
passes_one build/windows/tests/wine/ProgramTests.exe "$root/build/windows-simulator/app" "$root/build/windows/tests/wine" \
  --gtest_filter=Program.OpensForm1WithTheDllBesideIt || { echo "The simulated-chip Project1.exe did not open Form1."; exit 1; }

echo "=== wine: the program's icon ==="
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
for exe in build/windows/app/Project1.exe "$installer"; do
  sizes=$(icon_sizes "$exe")
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || { echo "$exe has the icon sizes '$sizes', not 16 to 256."; exit 1; }
done
copyright=$(wrestool --extract --raw --type=16 build/windows/app/Project1.exe | tr -d '\0' | strings | sed -n 's/^LegalCopyright//p')
[[ $copyright == "Copyright (c) 2026 The MCP2221 test program developers"* ]] \
  || { echo "Project1.exe's version information has the LegalCopyright '$copyright'."; exit 1; }
echo "Project1.exe and the installer carry the icon, 16 to 256 pixels; Project1.exe its copyright"

echo "=== wine: installer ==="
folder='C:\Tools\MCP2221 Test'
folder_unix=$WINEPREFIX/drive_c/Tools/MCP2221\ Test
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/MCP2221 Test Program"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MCP2221 Test Program'
rm -rf "$folder_unix"
install_silently() {
  # NSIS takes /D= unquoted and last; Wine quotes an argument with a space, so it goes through cmd.
  wine cmd /c "$(winepath -w "$installer") /S /D=$folder" >/dev/null 2>&1
  wineserver --wait
  [ -f "$folder_unix/Project1.exe" ] || { echo "The installer put no Project1.exe into $folder."; exit 1; }
}
uninstall_silently() {
  wine "$folder\\Uninstall.exe" /S >/dev/null 2>&1
  for _ in $(seq 60); do [ -e "$folder_unix/Uninstall.exe" ] || break; sleep 0.5; done
  # Once the server has ended, the registry is on disk.
  wineserver --wait
  [ ! -d "$start_menu" ] || { echo "The uninstaller left the Start-menu entry behind."; exit 1; }
  local keys
  keys=$(grep -ih '^\[[^]]*MCP2221' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" || true)
  [ -z "$keys" ] || { echo "The uninstaller left registry keys behind: $keys"; exit 1; }
}
# A value of the uninstall key, as the 32-bit registry view (the installer's) shows it.
uninstall_value() {
  wine reg query "$uninstall_key" /v "$1" /reg:32 2>/dev/null | tr -d '\r' \
    | sed -n "s/^ *$1  *//p"
}

install_silently
[ ! -e "$folder_unix/MCP2221DLL-UM_x86.dll" ] || { echo "The installer shipped the vendor DLL."; exit 1; }
[ -f "$start_menu/MCP2221 Test Program.lnk" ] || { echo "The installer made no Start-menu entry."; exit 1; }
[ ! -e "$start_menu/Uninstall.lnk" ] || { echo "The installer put an Uninstall shortcut into the Start menu."; exit 1; }
sizes=$(icon_sizes "$folder_unix/Uninstall.exe")
[ "$sizes" = "16 24 32 48 64 128 256 " ] || { echo "The uninstaller has the icon sizes '$sizes', not 16 to 256."; exit 1; }
licenses=$folder_unix/licenses
for text in "MCP2221 Test Program.txt:MIT License" "Qt.txt:apt-get source qtbase-opensource-src=" \
            "Qt.txt:GNU LESSER GENERAL PUBLIC LICENSE" "Qt (Debian copyright).txt:Files: src/3rdparty/" \
            "GPL-3.txt:GNU GENERAL PUBLIC LICENSE" "GCC runtime.txt:GCC RUNTIME LIBRARY EXCEPTION" \
            "winpthreads.txt:Permission is hereby granted" "README.txt:libwinpthread-1.dll"; do
  grep -qF "${text#*:}" "$licenses/${text%%:*}" 2>/dev/null \
    || { echo "The installed licenses\\${text%%:*} lacks '${text#*:}'."; exit 1; }
done
for entry in "DisplayIcon:REG_SZ    $folder\\Project1.exe" "DisplayVersion:REG_SZ    1.0.0" \
             "Publisher:REG_SZ    MCP2221 test program developers" "InstallLocation:REG_SZ    $folder" \
             "NoModify:REG_DWORD    0x1" "NoRepair:REG_DWORD    0x1"; do
  said=$(uninstall_value "${entry%%:*}")
  [ "$said" = "${entry#*:}" ] || { echo "The uninstall key's ${entry%%:*} is '$said', not '${entry#*:}'."; exit 1; }
done
size=$(uninstall_value EstimatedSize)
[[ $size =~ ^REG_DWORD\ +0x[0-9a-f]+$ ]] && (( ${size##* } > 1000 )) \
  || { echo "The uninstall key's EstimatedSize is '$size', not a size in KiB."; exit 1; }
echo "installed: licences, Start-menu entry, uninstall key"
BRIDGE_INSTALLED_FOLDER=$folder passes_one build/windows/tests/wine/ProgramTests.exe "$root/build/windows/app" \
  "$root/build/windows/tests/wine" --gtest_filter='InstalledProgram.*' || { echo "The installed program did not open Form1."; exit 1; }
uninstall_silently
[ ! -d "$folder_unix" ] || { echo "The uninstaller left $folder behind: $(ls -A "$folder_unix")"; exit 1; }
echo "uninstalled: no folder, no Start-menu entry, no key"

# The user's DLL is theirs: the uninstaller keeps it, and the folder, and nothing of its own.
install_silently
cp build/windows/tests/wine/program/MCP2221DLL-UM_x86.dll "$folder_unix/"
uninstall_silently
left=$(ls -A "$folder_unix" 2>/dev/null || true)
[ "$left" = "MCP2221DLL-UM_x86.dll" ] || { echo "With the user's DLL in it, the uninstaller left '$left' in $folder."; exit 1; }
rm -rf "$folder_unix"
echo "uninstalled beside the user's DLL: the folder holds that DLL alone"

new_in_host=$(find "${host_menus[@]}" -newer "$host_stamp" -iname '*mcp2221*' 2>/dev/null || true)
[ -z "$new_in_host" ] || { echo "Wine wrote into the host's menus: $new_in_host"; exit 1; }

echo "installer: $installer"
