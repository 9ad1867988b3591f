#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libzzip-dev zlib1g-dev libdevil-dev libpng-dev libjpeg-dev libfreetype-dev
  fonts-dejavu-core googletest libgtest-dev libgmock-dev libbenchmark-dev
  vorbis-tools lame twolame zip libvorbis-dev libmpg123-dev
  fonts-play fonts-cherrybomb libcairo2-dev
  fluidsynth sox musescore-general-soundfont-small
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
