#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config ninja-build
  qtbase5-dev qtdeclarative5-dev libqt5svg5-dev
  libhidapi-dev libusb-1.0-0-dev
  xvfb xauth x11-apps imagemagick libx11-dev xdotool xcompmgr
  fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev clang-format-14
  python3
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
