#!/usr/bin/env bash
# Builds the fuzz preset's reader target and fuzzes it for SECONDS (default 20) from the seed
# corpus in fuzz/corpus. A crash is kept in build/fuzz/fuzz/findings and makes the exit status
# non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz -DSILKGROVE_TESTS=OFF -DSILKGROVE_BENCH=OFF >/dev/null
cmake --build --preset fuzz --target fuzz_nrbf
out=build/fuzz/fuzz
rm -rf "$out/run-corpus"
mkdir -p "$out/run-corpus" "$out/findings"
cp fuzz/corpus/* "$out/run-corpus/"
status=0
"$out/fuzz_nrbf" "$out/run-corpus" -dict=fuzz/nrbf.dict -max_len=4096 -rss_limit_mb=1024 -timeout=5 \
  -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/findings/" \
  >"$out/fuzz.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$out/fuzz.log"
  echo "fuzz_nrbf: found a crash (exit $status); see $out/findings and $out/fuzz.log"
else
  grep -E "^(stat::|Done)" "$out/fuzz.log" || tail -n 5 "$out/fuzz.log"
  echo "fuzz_nrbf: no crash in ${seconds} s"
fi
exit "$status"
