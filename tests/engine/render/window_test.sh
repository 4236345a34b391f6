#!/usr/bin/env bash
# Opens the game's real window under a virtual X server, presses Escape (the pause), resizes the
# window, clicks through the pointer (which goes on), presses F12 and finds the screenshot in the
# data folder, of the window's new size.
# Exits 77 (skipped) where the X server or the input tool is missing.
#   window_test.sh GAME_BINARY
set -u
game="$1"
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/drive.sh" <<'DRIVE'
set -u
"$1" --data-dir "$2/data" --size 360x640 >"$2/game.log" 2>&1 &
pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^silkgrove$' | head -n 1)"
if [ -z "$wid" ]; then echo "no window appeared"; kill -TERM "$pid"; wait "$pid"; exit 1; fi
# Each step waits for the game to say it took the step before, however slow the machine is.
await() {
  for _ in $(seq 1 300); do grep -q "$1" "$2/game.log" && return 0; sleep 0.1; done
  echo "the game never said: $1"; kill -TERM "$pid"; wait "$pid"; exit 1
}
await "shows its first frame" "$2"
# the start scene hands over to the level scene, whose state stack the pause goes on
await "level 1 begun" "$2"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await "paused" "$2"
xdotool windowsize --sync "$wid" 400 700 2>/dev/null || xdotool windowsize "$wid" 400 700
await "window resized" "$2"
xdotool mousemove --window "$wid" 180 320 click 1
await "going on" "$2"
xdotool key F12
await "screenshot:" "$2"
# SDL turns SIGTERM into a quit request: the window closes the way its close button closes it.
kill -TERM "$pid"
wait "$pid"
echo "game exit code $?" >>"$2/game.log"
DRIVE

timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/drive.sh" "$game" "$work"
status=$?
cat "$work/game.log" 2>/dev/null
fail() { echo "FAILED: $*"; exit 1; }
[ $status -eq 0 ] || fail "the window session ended with $status"
grep -q "game exit code 0" "$work/game.log" || fail "the game did not end cleanly"
grep -q "paused" "$work/game.log" || fail "Escape did not pause"
grep -q "going on" "$work/game.log" || fail "the click did not reach the game"
shot="$(sed -n 's/.*screenshot: \(.*\.png\).*/\1/p' "$work/game.log" | head -n 1)"
[ -n "$shot" ] || fail "F12 logged no screenshot"
[ -f "$shot" ] || fail "the screenshot $shot is not there"
case "$shot" in "$work/data/"*) ;; *) fail "the screenshot $shot is not in the data folder";; esac
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot is no PNG"
grep -q "window resized to 400x700" "$work/game.log" || fail "the resize did not reach the game"
size="$(od -An -tu1 -j16 -N8 "$shot" | tr -s ' ' | sed 's/^ //')"
[ "$size" = "0 0 1 144 0 0 2 188" ] || fail "the screenshot is not 400x700 (PNG size bytes: $size)"
echo "window test passed: $shot"
