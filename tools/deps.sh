#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavrel need.
# Skips apt entirely when everything is already there.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libjpeg-dev libfluidsynth-dev libfluidsynth3 timgm6mb-soundfont
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation ttf-bitstream-vera
  poppler-utils xvfb xauth x11-utils openbox libreoffice-writer-nogui desktop-file-utils
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
