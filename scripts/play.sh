#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Without a display the game runs headless with the autoplayer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target silkgrove
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --autoplay "${args[@]}")
fi
exec build/release/app/game/silkgrove "${args[@]}"
