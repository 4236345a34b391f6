#!/usr/bin/env bash
# Installs what is missing, builds the debug preset, fuzzes the save file and content readers for
# a short fixed time, runs every test, then builds the browser version and runs the browser test
# (scripts/web-test.sh; SILKGROVE_SKIP_WEB=1 leaves the browser part out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
scripts/fuzz.sh 15
ctest --preset debug
if [ "${SILKGROVE_SKIP_WEB:-0}" != 1 ]; then
  scripts/web-test.sh
fi
