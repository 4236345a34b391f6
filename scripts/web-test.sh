#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), installs the test's npm packages from the
# lock file, serves build/web on a free port of 127.0.0.1 and drives Debian's headless chromium
# through it (web/test/browser_test.mjs). Screenshots land in build/web-test/.
# `scripts/web-test.sh --measure` times level 20 autoplayed in the browser instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in "" | --measure) ;; *) echo "usage: scripts/web-test.sh [--measure]" >&2; exit 2 ;; esac
scripts/web.sh
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rm -f build/web-server.log
python3 scripts/web_serve.py build/web "$port" --log build/web-server.log 2>>build/web-server.log &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
node web/test/browser_test.mjs "http://127.0.0.1:$port/index.html" build/web-test $mode
