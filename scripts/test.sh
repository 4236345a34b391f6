#!/usr/bin/env bash
# Installs what is missing, builds the debug preset, fuzzes the save file reader for a short
# fixed time, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
scripts/fuzz.sh 15
ctest --preset debug
