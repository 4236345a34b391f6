#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, silkgrove.js, silkgrove.wasm and
# silkgrove.data (the content folder, packed), the app's manifest and icons, its service worker
# (sw.js, named by the build's digest), and a gzip and a brotli copy of every file worth it.
# Installs what is missing first (scripts/web-deps.sh: Debian's emscripten, SDL2 and Bullet built
# from Debian's source packages, cached in build/web-deps/). `scripts/web.sh --serve [PORT]` then
# serves the page on 127.0.0.1 (scripts/web_serve.py: the compressed copies, the right types).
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
rm -rf "$out"
mkdir -p "$out/icons"
for f in silkgrove.js silkgrove.wasm silkgrove.data; do cp "build/web-cmake/app/game/$f" "$out/$f"; done
cp web/manifest.webmanifest "$out/"
cp web/icons/icon-192.png web/icons/icon-512.png "$out/icons/"
# The page learns the sizes of what it fetches (for its loading bar); the worker's cache is named
# by the digest of every file it keeps, so a new build is a new cache.
sed -e "s/__SILKGROVE_WASM_BYTES__/$(stat -c %s "$out/silkgrove.wasm")/" \
    -e "s/__SILKGROVE_DATA_BYTES__/$(stat -c %s "$out/silkgrove.data")/" web/index.html >"$out/index.html"
build_id=$(cat "$out/index.html" "$out"/silkgrove.* "$out/manifest.webmanifest" "$out"/icons/* web/sw.js |
  sha256sum | cut -c1-16)
sed -e "s/__SILKGROVE_BUILD__/$build_id/" web/sw.js >"$out/sw.js"
# Compressed copies for the server to send where the browser takes them (images are compressed
# already).
for f in index.html silkgrove.js silkgrove.wasm silkgrove.data sw.js manifest.webmanifest; do
  gzip -9 -n -k -f "$out/$f"
  brotli -q 11 -k -f "$out/$f"
done
echo "built the page in $(( $(date +%s) - started )) s: $PWD/$out (build $build_id)"
printf '  %-22s %9s %9s %9s\n' file KiB gzip brotli
for f in silkgrove.wasm silkgrove.data silkgrove.js index.html; do
  printf '  %-22s %9d %9d %9d\n' "$f" $(( $(stat -c %s "$out/$f") / 1024 )) \
    $(( $(stat -c %s "$out/$f.gz") / 1024 )) $(( $(stat -c %s "$out/$f.br") / 1024 ))
done

if [ $serve -eq 1 ]; then
  echo "serving the game at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 scripts/web_serve.py "$out" "$port"
fi
