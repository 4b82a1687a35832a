#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, those missing only.
# Usage: scripts/install-deps.sh [extra packages...]
#        scripts/install-deps.sh --only packages...    (these, without the build's own)
set -euo pipefail

if [ "${1:-}" = --only ]; then
  shift
  packages=("$@")
else
  packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev file
    qt6-base-dev qt6-base-dev-tools qtbase5-dev qtbase5-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libudev-dev
    fonts-liberation librsvg2-bin
    "$@"
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
