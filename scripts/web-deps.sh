#!/usr/bin/env bash
# Installs what the browser build needs and builds its two libraries for WebAssembly, once:
# Debian's emscripten and the header-only libraries from apt, SDL2 and Bullet from Debian's own
# source packages (emscripten's "ports" download from the web and are not used). The libraries
# land in build/web-deps/prefix and are reused until that folder is removed.
# `--packages` installs the packages only (so that the libraries can then be built in the
# background while something else runs, as scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
packages_only=0
case "${1:-}" in
  "") ;;
  --packages) packages_only=1 ;;
  *) echo "usage: scripts/web-deps.sh [--packages]" >&2; exit 2 ;;
esac
root=$PWD/build/web-deps
prefix=$root/prefix
export NODE_PATH=/usr/share/nodejs

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten cmake ninja-build pkg-config dpkg-dev nlohmann-json3-dev libcli11-dev libstb-dev
  python3 chromium brotli gzip)
missing=()
# Node.js with npm may come from elsewhere than Debian's packages: only a missing command asks apt.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ $packages_only -eq 1 ] || [ -f "$prefix/.complete" ] && exit 0

# Debian's source packages: a deb-src entry beside each deb entry the machine already uses.
src_list=/etc/apt/sources.list.d/silkgrove-deb-src.sources
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  echo "adding deb-src entries for Debian's source packages ($src_list)"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    grep -q "deb.debian.org\|security.debian.org" "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" >>"$tmp"; echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb (\[[^]]*\] )?https?://[^ ]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && $sudo cp "$tmp.list" /etc/apt/sources.list.d/silkgrove-deb-src.list
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$src_list"
  rm -f "$tmp" "$tmp.list"
  $sudo apt-get update -qq
fi

mkdir -p "$root/src" "$prefix/include" "$prefix/lib/pkgconfig"
cd "$root/src"
[ -d sdl2 ] || { apt-get source -qq libsdl2 >/dev/null; mv libsdl2-*/ sdl2; }
[ -d bullet ] || { apt-get source -qq bullet >/dev/null; mv bullet-*/ bullet; }

# The two libraries build side by side (SDL2's configure step links one small program per check,
# one at a time, for a few minutes).
build_sdl2() {
  emcmake cmake -S sdl2 -B sdl2-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF &&
    ninja -C sdl2-build install
}
build_bullet() {
  emcmake cmake -S bullet -B bullet-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_EGL=OFF -DINSTALL_LIBS=ON &&
    ninja -C bullet-build LinearMath BulletCollision BulletDynamics &&
    ninja -C bullet-build install
}
echo "building SDL2 and Bullet for WebAssembly (a few minutes)"
build_sdl2 >sdl2-build.log 2>&1 &
sdl2=$!
build_bullet >bullet-build.log 2>&1 &
bullet=$!
failed=0
wait $sdl2 || { tail -30 sdl2-build.log; echo "SDL2 did not build: see $root/src/sdl2-build.log" >&2; failed=1; }
wait $bullet || { tail -30 bullet-build.log; echo "Bullet did not build: see $root/src/bullet-build.log" >&2; failed=1; }
[ $failed -eq 0 ] || exit 1

# The header-only libraries, copied so that the host's /usr/include never joins a wasm compile.
cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
includedir=\${prefix}/include/stb

Name: stb
Description: single-file image and font libraries (headers only)
Version: 0.0
Cflags: -I\${includedir}
PC
touch "$prefix/.complete"
echo "WebAssembly libraries are in $prefix"
