#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each one for a fixed time on a copy of its
# seed corpus, with the formula dictionary, the targets side by side on the cores given (each
# target is one process on one core). Any crash, leak, timeout (> 2 s for one input) or memory
# above 1 GB fails the run; the input that did it is left in the current folder, named after
# its target (<target>-crash-..., <target>-timeout-...). Prints each target's runs and coverage.
#   tools/run-fuzz.sh [SECONDS_PER_TARGET [CORES]]   (defaults 60 and every core)
set -euo pipefail
here=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
cores=${2:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: its corpus copy, its log, and its exit status in $work/<name>.status.
run_target() {
  local target=$1 name=${1##*/fuzz_}
  mkdir -p "$work/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
  local status=0
  "$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
    -dict=fuzz/formula.dict -print_final_stats=1 -artifact_prefix="$here/$name-" \
    "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

targets=(build-fuzz/bin/fuzz_*)
echo "== fuzz ${#targets[@]} targets for ${seconds}s each, $cores at a time"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$cores" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait || true

status=0
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  if [ "$(cat "$work/$name.status" 2>/dev/null || echo 1)" != 0 ]; then
    tail -n 60 "$work/$name.log"
    echo "fuzz target $name failed"
    status=1
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/$name.log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/$name.log" | tail -n 1)
    echo "fuzz $name: $runs runs, $coverage, peak ${rss} MB"
  fi
done
exit $status
