#!/usr/bin/env bash
# Installs what is missing, builds the debug preset, fuzzes the save file and content readers for
# a short fixed time, runs every test, then builds the browser version and runs the browser test
# (scripts/web-test.sh; SILKGROVE_SKIP_WEB=1 leaves the browser part out). The browser build's
# libraries (SDL2 and Bullet for WebAssembly, built once into build/web-deps/) are made in the
# background while the native build and tests run. To get their sources, scripts/web-deps.sh adds
# an apt source entry: a deb-src line beside each of the machine's own Debian sources
# (/etc/apt/sources.list.d/silkgrove-deb-src.*), then `apt-get source libsdl2 bullet`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
web=1
[ "${SILKGROVE_SKIP_WEB:-0}" = 1 ] && web=0
if [ $web -eq 1 ]; then
  scripts/web-deps.sh --packages
  mkdir -p build
  scripts/web-deps.sh >build/web-deps.log 2>&1 &
  web_deps=$!
fi
cmake --preset debug >/dev/null
cmake --build --preset debug
scripts/fuzz.sh 15
ctest --preset debug
if [ $web -eq 1 ]; then
  wait $web_deps || { tail -30 build/web-deps.log; echo "the browser build's libraries did not build" >&2; exit 1; }
  scripts/web-test.sh
fi
