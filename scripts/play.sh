#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Without a display the game runs headless with the autoplayer and writes a frame of every second
# of game time into build/frames (emptied first; the log says where). Given no arguments, it plays
# level 1 from a fresh save (kept in build/play-data, so your own progress is left alone) until
# the level is won and its result screen has shown; arguments (--level 5 --levels 2, --frames N
# ...) are passed on instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target silkgrove
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ ${#args[@]} -eq 0 ]; then
    rm -rf build/play-data
    args=(--level 1 --levels 1 --seed 1 --data-dir build/play-data)
  fi
  rm -rf build/frames
  args=(--headless --autoplay --screenshots build/frames --every 1 --size 720x1280 "${args[@]}")
fi
exec build/release/app/game/silkgrove "${args[@]}"
