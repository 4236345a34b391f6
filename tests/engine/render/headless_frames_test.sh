#!/usr/bin/env bash
# Runs the game without a display, asks for a frame every 2 s of game time over 5 s, and checks
# the PNG files it writes: one at the first frame, then one at each 2 s, named by game time.
# Exits 77 (skipped) where no EGL device can render offscreen.
#   headless_frames_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --autoplay --data-dir "$work/data" --size 180x320 \
  --screenshots "$work/shots" --every 2 --frames 300 >"$work/log" 2>&1
status=$?
cat "$work/log"
if [ $status -ne 0 ] && grep -q "cannot be rendered offscreen" "$work/log"; then
  echo "skipped: no EGL device here"
  exit 77
fi
[ $status -eq 0 ] || { echo "FAILED: the game exited with $status"; exit 1; }
got="$(cd "$work/shots" && ls)"
want="$(printf 't0000.017.png\nt0002.000.png\nt0004.000.png')"
[ "$got" = "$want" ] || { echo "FAILED: frames written:"; echo "$got"; echo "expected:"; echo "$want"; exit 1; }
for f in "$work/shots"/*.png; do
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "FAILED: $f is no PNG"; exit 1; }
done
echo "headless frames test passed"
