#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every benchmark (arguments go to
# the benchmark executable: --benchmark_filter=REGEX and the like).
#
#   scripts/bench.sh --first-frame [RUNS]
# measures the start instead: RUNS (default 5) launches of the game writing its first offscreen
# frame (`--screenshots DIR --every 100 --frames 1 --level 1 --timings`), each in new folders,
# with each run's time from launch to the frame written and their median.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
if [ "${1:-}" = "--first-frame" ]; then
  runs=${2:-5}
  case "$runs" in ''|*[!0-9]*|0) echo "usage: scripts/bench.sh --first-frame [RUNS]" >&2; exit 2 ;; esac
  cmake --build --preset release --target silkgrove
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  times=()
  for ((i = 1; i <= runs; i++)); do
    line=$(build/release/app/game/silkgrove --screenshots "$work/shots$i" --every 100 --frames 1 --level 1 \
      --data-dir "$work/data$i" --timings 2>&1 | grep "timings: .* frame 1 " || true)
    ms=${line#timings: }
    ms=${ms%% ms*}
    [ -n "$line" ] || { echo "run $i: no first-frame line" >&2; exit 1; }
    echo "run $i: first frame written $ms ms after launch"
    times+=("$ms")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
  echo "first offscreen frame: median $median ms after launch over $runs runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  exit 0
fi
cmake --build --preset release --target silkgrove-bench
exec build/release/bench/silkgrove-bench "$@"
