#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing silkgrove need.
# Does nothing when every package is already there; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libgl-dev nlohmann-json3-dev libcli11-dev libstb-dev libboost-dev
  # screenshots are deflated by zlib
  zlib1g-dev
  # drawing: the OpenGL loader, Mesa's software rasteriser, EGL (offscreen) and GLX (a window)
  libepoxy-dev libegl-dev libgl1 libglx-mesa0 libgl1-mesa-dri libegl1 libegl-mesa0
  # the window test's X server, and the font shipped under content/fonts comes from here
  xvfb xauth xdotool fonts-dejavu-core
  clang libclang-rt-14-dev
  mono-runtime mono-mcs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
