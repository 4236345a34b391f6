#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test, then fuzzes the save
# file reader for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
scripts/fuzz.sh 20
