#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target silkgrove-bench
exec build/release/bench/silkgrove-bench "$@"
