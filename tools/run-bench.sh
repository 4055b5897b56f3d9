#!/usr/bin/env bash
# Runs every benchmark program (build/bench/**/bench_*) under a private
# Xvfb, one after the other. Extra arguments go to each program (for
# example --benchmark_filter=List); QUENLO_BUILD_DIR picks another build
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/xvfb-lib.sh

build=${QUENLO_BUILD_DIR:-build}
if [ ! -d "$build/bench" ]; then
  echo "no benchmarks under $build/bench (build first)" >&2
  exit 1
fi

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

start_xvfb display xvfb_pid; pids+=("$xvfb_pid")
export DISPLAY=$display
start_wm "$display" wm_pid; pids+=("$wm_pid")
# Benchmarks reach their servers by address, never by name.
export QUENLO_SERVER_HOST=127.0.0.1
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11

status=0
while IFS= read -r -d '' program; do
  echo "=== ${program#"$build"/}"
  "$program" "$@" || { echo "*** ${program#"$build"/} failed" >&2; status=1; }
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x -print0 | sort -z)
exit $status
