#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Without a display the game runs headless with the autoplayer and writes a frame every 2 s of
# game time into build/frames (the log says where).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target silkgrove
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --autoplay --screenshots build/frames --every 2 --size 720x1280 "${args[@]}")
fi
exec build/release/app/game/silkgrove "${args[@]}"
