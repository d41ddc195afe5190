#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each one for a fixed time on a copy of its
# seed corpus, with the formula dictionary. Any crash, leak, timeout (> 2 s for one input) or
# memory above 1 GB fails the run; the input that did it is left in the current folder.
#   tools/run-fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in build-fuzz/bin/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$work/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
  echo "== fuzz $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
      -dict=fuzz/formula.dict -print_final_stats=1 "$work/$name" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    echo "fuzz target $name failed"
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done ' "$work/$name.log" || true
  fi
done
exit $status
