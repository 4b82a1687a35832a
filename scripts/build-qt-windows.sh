#!/usr/bin/env bash
# Builds Qt 5.15 (qtbase: Core, Gui, Widgets, Test, the windows and offscreen platform plugins,
# the Windows styles; nothing else of qtbase) for 32-bit Windows with MinGW-w64, from Debian's source package, and
# installs it into a cache folder outside the work tree. Prints the installed prefix on its
# last line, "qt: <prefix>".
#
# The folder is keyed by the Qt version, the compiler and the configure options, so a second
# run on the same machine finds it and takes seconds. The cache lives in $BRIDGE_CACHE_DIR,
# else $XDG_CACHE_HOME/mcp2221-tester, else ~/.cache/mcp2221-tester.
#
# What it needs it installs (apt-get, non-interactive, sudo when not root): a deb-src entry for
# the Debian archive apt already uses, the cross compilers, dpkg-dev. Nothing is downloaded
# from anywhere but that archive. Exits 77 (skipped, scripts/common.sh), with the reason, when
# that cannot be had here, and 1 when anything fails: a download, the build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
cannot() { skip "Qt for Windows: $*"; }
failed() { fail "Qt for Windows: $*"; }

triplet=i686-w64-mingw32
source_package=qtbase-opensource-src

# The -posix compilers: Qt Test needs std::mutex, which the win32-threads variant lacks.
needs "Qt for Windows" scripts/install-deps.sh --only g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix \
  binutils-mingw-w64-i686 dpkg-dev make perl python3 xz-utils fonts-liberation

# The version of the source package apt offers, empty when none. (Read whole: a reader that
# stops early would end apt-cache with SIGPIPE, which pipefail turns into a failure.)
source_version() {
  local said
  said=$(apt-cache showsrc "$source_package" 2>/dev/null || true)
  awk '/^Version:/ { print $2; exit }' <<<"$said"
}

# A deb-src entry mirroring the archive's own deb entries, once.
src_list=/etc/apt/sources.list.d/mcp2221-tester-src.sources
if [ -z "$(source_version)" ]; then
  entries=""
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && [ "$file" != "$src_list" ] || continue
    # Only the Debian archive's stanzas (not third-party repositories).
    entries+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                    /URIs:[^\n]*debian\.org\/debian/ && /Types:[^\n]*deb/ {
                      sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file")
  done
  legacy=""
  if [ -f /etc/apt/sources.list ]; then
    legacy=$(awk '$1 == "deb" && /debian\.org\/debian/ { $1 = "deb-src"; print }' /etc/apt/sources.list)
  fi
  [ -n "$entries" ] || [ -n "$legacy" ] || cannot "apt has no entry for Debian's archive to add a deb-src entry to"
  if [ -n "$entries" ]; then
    printf '%s' "$entries" | "${sudo[@]}" tee "$src_list" >/dev/null
  fi
  if [ -n "$legacy" ]; then
    printf '%s\n' "$legacy" | "${sudo[@]}" tee /etc/apt/sources.list.d/mcp2221-tester-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq || failed "apt-get update failed after adding the deb-src entry"
  [ -n "$(source_version)" ] \
    || cannot "Debian's archive offers no source package $source_package"
fi

qt_version=$(source_version)
[[ $qt_version == 5.15.* ]] || cannot "the archive's $source_package is $qt_version, not 5.15"

configure_options=(
  -xplatform win32-g++ -device-option "CROSS_COMPILE=$triplet-"
  -release -shared -opensource -confirm-license
  -nomake examples -nomake tests
  -no-dbus -no-opengl -no-openssl -no-icu -no-fontconfig
  # The bundled libraries Gui needs. Not libjpeg (-no-feature-jpeg alone still builds it and
  # the JPEG plugin when a libjpeg is chosen), nor md4c, the Markdown reader (the same).
  -qt-freetype -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -no-libjpeg -no-libmd4c
  -no-feature-tabletevent -no-feature-sql -no-sql-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql
  # Only what the program and its tests use: Core, Gui, Widgets and Test, PNG and ICO images,
  # the windows and offscreen platforms. No Network, Xml, Concurrent or PrintSupport module, no
  # second (Direct2D) copy of the windows platform plugin, and none of the widgets nothing here
  # shows.
  -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printer
  -no-feature-direct2d -no-feature-vulkan -no-feature-vkgen -no-feature-gif
  -no-feature-graphicsview -no-feature-mdiarea -no-feature-wizard -no-feature-fontdialog
  -no-feature-colordialog -no-feature-calendarwidget -no-feature-dockwidget -no-feature-lcdnumber
  -no-feature-dial -no-feature-keysequenceedit -no-feature-splashscreen -no-feature-fontcombobox
  -no-feature-undoview -no-feature-undogroup -no-feature-undostack -no-feature-toolbox
  -no-feature-statusbar -no-feature-treewidget -no-feature-columnview -no-feature-datawidgetmapper
  -no-feature-scroller -no-feature-datetimeedit -no-feature-errormessage -no-feature-progressdialog
  -no-feature-textbrowser -no-feature-syntaxhighlighter -no-feature-movie -no-feature-systemtrayicon
  # Nor the document formats, codecs and parts of Core nothing here reads or writes: ODF,
  # Markdown and PDF, the East Asian codecs' tables, the state machine, and the copy of the
  # MIME database (only QMimeDatabase reads it; nothing here asks it).
  -no-feature-textodfwriter -no-feature-textmarkdownwriter
  -no-feature-pdf -no-feature-big_codecs -no-feature-statemachine -no-feature-mimetype-database
)
compiler=$($triplet-g++-posix --version | sed -n 1p)
key=$(printf '%s\n' "$qt_version" "$compiler" "${configure_options[@]}" | sha256sum | cut -c1-12)
cache=${BRIDGE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/mcp2221-tester}
prefix=$cache/qt-$qt_version-$triplet-$key

# One build at a time per cache: a second run (another work tree, say) waits for the first and
# then takes its result.
mkdir -p "$cache"
exec 9>"$cache/.lock-$key"
flock 9

# Qt's offscreen platform on Windows draws text with FreeType from <prefix>/lib/fonts (Qt ships
# no fonts): the Arial-metric Liberation fonts, as on Linux.
add_fonts() {
  mkdir -p "$1/lib/fonts"
  cp -u /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$1/lib/fonts/"
}

# Which Debian source package the build came from, for the licence note of the installer that
# ships these DLLs (cmake/Licenses.cmake).
note_source() {
  local note="$source_package $qt_version"
  [ "$(cat "$1/debian-source" 2>/dev/null)" = "$note" ] || printf '%s\n' "$note" >"$1/debian-source"
}

if [ -f "$prefix/.complete" ]; then
  add_fonts "$prefix"
  note_source "$prefix"
  echo "Qt $qt_version for Windows, from the cache."
  echo "qt: $prefix"
  exit 0
fi

echo "Building Qt $qt_version for 32-bit Windows into $prefix (once per machine)."
# The sources and the build, some 1.3 GB, are removed however the script ends; a failed
# build's logs stay in $logs.
work=$cache/work-$key
logs=$cache/logs-$key
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
# The same of an earlier run of another configuration that was stopped half way, unless that
# one is building now.
for stale in "$cache"/work-*; do
  [ -d "$stale" ] && [ "$stale" != "$work" ] || continue
  (flock -n 8 && rm -rf "$stale") 8>"$cache/.lock-${stale##*/work-}" || true
done
rm -rf "$work" "$prefix" "$logs"
mkdir -p "$work/bin"

# The -posix variants under the plain names that CROSS_COMPILE makes qmake call.
for tool in gcc g++; do
  ln -s "$(command -v $triplet-$tool-posix)" "$work/bin/$triplet-$tool"
done
export PATH=$work/bin:$PATH

(cd "$work" && apt-get source -qq "$source_package" >/dev/null) \
  || failed "apt-get source $source_package failed"
src=$(find "$work" -maxdepth 1 -type d -name "$source_package-*" | head -n 1)
[ -n "$src" ] || failed "the source package did not unpack"

# Every step with all the cores (BRIDGE_QT_JOBS to give fewer): configure too, which builds
# qmake with make and would otherwise do that on one core.
jobs=${BRIDGE_QT_JOBS:-$(nproc)}
build=$work/build
step() { # name, command...: runs it in the build folder, its output in <name>.log
  local name=$1 started=$SECONDS
  shift
  (cd "$build" && "$@") >"$build/$name.log" 2>&1 || {
    tail -n 40 "$build/$name.log"
    mkdir -p "$logs" && cp "$build"/*.log "$logs/"
    failed "$name failed; its logs are in $logs"
  }
  times_taken+=" $name $((SECONDS - started)) s,"
}
times_taken=""
mkdir -p "$build"
step configure env MAKEFLAGS=-j"$jobs" "$src/configure" -prefix "$prefix" "${configure_options[@]}"
step make make -j"$jobs"
step install make install
rm -rf "$work"
# Nothing here builds Qt's own tools or documentation.
rm -rf "$prefix"/lib/libQt5Bootstrap.* "$prefix/doc"

# The MinGW runtime DLLs the Qt DLLs and the programs load, beside Qt's own in bin/.
for dll in libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  found=$($triplet-g++-posix -print-file-name=$dll)
  [ -f "$found" ] || found=$(find /usr/lib/gcc/$triplet /usr/$triplet -name $dll -path '*posix*' 2>/dev/null | head -n 1)
  [ -f "$found" ] || found=$(find /usr/lib/gcc/$triplet /usr/$triplet -name $dll 2>/dev/null | head -n 1)
  [ -f "$found" ] || failed "the runtime DLL $dll was not found"
  cp "$found" "$prefix/bin/"
done

add_fonts "$prefix"
note_source "$prefix"
touch "$prefix/.complete"
echo "Built with $jobs jobs:${times_taken%,}."
echo "qt: $prefix"
