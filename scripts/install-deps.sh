#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, those missing only.
# Usage: scripts/install-deps.sh [extra packages...]
#        scripts/install-deps.sh --only packages...    (these, without the build's own)
# Exits 77 (skipped, scripts/common.sh) when they cannot be had on this machine: no apt, no
# root and no sudo, or a package the archive does not offer. Exits 1 when apt fails (a network
# failure, say) on packages the archive offers.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"

if [ "${1:-}" = --only ]; then
  shift
  packages=("$@")
else
  packages=(
    build-essential clang libclang-rt-14-dev lld cmake ninja-build pkg-config dpkg-dev file
    qt6-base-dev qt6-base-dev-tools qtbase5-dev qtbase5-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libudev-dev libxcb-record0-dev
    fonts-liberation librsvg2-bin
    xvfb openbox wmctrl xdotool x11-utils x11-xkb-utils dbus-daemon at-spi2-core python3-pyatspi
    "$@"
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep 'install ok installed' >/dev/null; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

what="installing ${missing[*]}"
{ command -v apt-get && command -v apt-cache; } >/dev/null || skip "$what: this machine has no apt."
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || skip "$what: that needs root, and there is no sudo."
  sudo -n true 2>/dev/null || skip "$what: that needs root, and sudo asks for a password."
  sudo=(sudo -n)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq || fail "apt-get update"
for package in "${missing[@]}"; do
  apt-cache policy "$package" 2>/dev/null | grep 'Candidate: [^(]' >/dev/null \
    || skip "$what: the archive offers no package $package."
done
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" || fail "apt-get install ${missing[*]}"
