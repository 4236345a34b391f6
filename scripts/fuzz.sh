#!/usr/bin/env bash
# Builds the fuzz preset's targets and fuzzes each for SECONDS (default 20): the save file reader
# (fuzz_nrbf, seeds in fuzz/corpus) and the content reader (fuzz_content, scene text, seeds in
# fuzz/corpus_content), the font check and baker (fuzz_font, seeds in content/fonts) and the sprite
# sheet reader (fuzz_sprite_sheet, seeds in fuzz/corpus_sprites). A crash is kept in build/fuzz/fuzz/findings and makes the exit status
# non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz -DSILKGROVE_TESTS=OFF -DSILKGROVE_BENCH=OFF >/dev/null
cmake --build --preset fuzz --target fuzz_nrbf fuzz_content fuzz_font fuzz_sprite_sheet
out=build/fuzz/fuzz
mkdir -p "$out/findings"
status=0

# fuzz TARGET CORPUS DICT MAX_LEN
fuzz() {
  local target=$1 corpus=$2 dict=$3 maxlen=$4 rc=0
  rm -rf "$out/run-$target"
  mkdir -p "$out/run-$target"
  cp "$corpus"/* "$out/run-$target/"
  "$out/$target" "$out/run-$target" ${dict:+-dict="$dict"} -max_len="$maxlen" -rss_limit_mb=1024 -timeout=5 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    >"$out/$target.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -n 80 "$out/$target.log"
    echo "$target: found a crash (exit $rc); see $out/findings and $out/$target.log"
    status=$rc
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$out/$target.log" || tail -n 5 "$out/$target.log"
    echo "$target: no crash in ${seconds} s"
  fi
}

fuzz fuzz_nrbf fuzz/corpus fuzz/nrbf.dict 4096
fuzz fuzz_content fuzz/corpus_content fuzz/content.dict 8192
fuzz fuzz_font content/fonts "" 800000
fuzz fuzz_sprite_sheet fuzz/corpus_sprites "" 65536
exit "$status"
