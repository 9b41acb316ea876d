#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Idempotent and non-interactive; later steps only add packages to the list.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev
  liblzma-dev xz-utils
  libupnp-dev
  libpng-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libsdl2-dev
  xvfb xauth x11-apps imagemagick xdotool
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
