#!/usr/bin/env bash
# Runs every benchmark (build/bench/**/bench_*) under a private Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUENLO_BUILD_DIR:-$root/build}
. "$root/tools/xvfb-lib.sh"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
start_xvfb DISPLAY xvfb_pid; export DISPLAY; pids+=("$xvfb_pid")
start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 QUENLO_SERVER_HOST=127.0.0.1
export QUENLO_SOURCE_DIR=$root QUENLO_BUILD_DIR=$build
status=0
while IFS= read -r bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@" || status=1
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x | sort)
exit $status
