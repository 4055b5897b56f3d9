#!/usr/bin/env bash
# Runs every fuzz target under libFuzzer with ASan and UBSan for SECONDS
# each (default 180), several at a time, and prints executions, coverage and
# crashes per target. New inputs collect in build-fuzz/fuzz-work/<target>;
# a crashing input lands in build-fuzz/fuzz-crashes/<target>/ (keep it as a
# corpus file in tests/fuzz/corpus/<target>/ once fixed).
# Usage: tools/run-fuzz.sh [SECONDS] [TARGET...]; QUENLO_FUZZ_JOBS sets how
# many run at once (default 4). An input that runs longer than 60 s counts
# as a hang (a loaded machine can stall a run for seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bin=build-fuzz/fuzz
work=build-fuzz/fuzz-work
crashes=build-fuzz/fuzz-crashes
logs=build-fuzz/fuzz-logs
mkdir -p "$work" "$crashes" "$logs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local t=$1 dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  mkdir -p "$work/$t" "$crashes/$t"
  # The kept corpus is read, never written: new inputs go to the work folder.
  "$bin/fuzz_$t" "$work/$t" "tests/fuzz/corpus/$t" "${dict[@]}" -max_total_time="$seconds" \
    -print_final_stats=1 -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$crashes/$t/" \
    >"$logs/$t.log" 2>&1 || true
}

jobs=${QUENLO_FUZZ_JOBS:-4}
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
printf '%-20s %14s %10s %8s %8s\n' target executions exec/s cov crashes
for t in "${targets[@]}"; do
  log=$logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$crashes/$t" -type f | wc -l)
  printf '%-20s %14s %10s %8s %8s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$found"
  if [ "$found" -gt 0 ] || [ -z "$execs" ]; then status=1; fi
done
exit $status
