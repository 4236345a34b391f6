#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, silkgrove.js, silkgrove.wasm and
# silkgrove.data (the content folder, packed). Installs what is missing first (scripts/web-deps.sh:
# Debian's emscripten, SDL2 and Bullet built from Debian's source packages, cached in
# build/web-deps/). `scripts/web.sh --serve [PORT]` then serves the page on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=8765
case "${1:-}" in
  "") ;;
  --serve) serve=1; [ -n "${2:-}" ] && port=$2 ;;
  *) echo "usage: scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
esac
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "scripts/web.sh: the port must be a number from 1 to 65535, not '$port'" >&2; exit 2
fi

started=$(date +%s)
scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >build/web-configure.log 2>&1 || { tail -30 build/web-configure.log; exit 1; }
cmake --build --preset web

out=build/web
mkdir -p "$out"
cp web/index.html "$out/index.html"
for f in silkgrove.js silkgrove.wasm silkgrove.data; do cp "build/web-cmake/app/game/$f" "$out/$f"; done
echo "built the page in $(( $(date +%s) - started )) s: $PWD/$out"
for f in silkgrove.wasm silkgrove.data silkgrove.js; do
  printf '  %-16s %6d KiB\n' "$f" $(( $(stat -c %s "$out/$f") / 1024 ))
done

if [ $serve -eq 1 ]; then
  echo "serving the game at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
