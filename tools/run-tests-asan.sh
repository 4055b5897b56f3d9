#!/usr/bin/env bash
# Runs every test tier against the sanitizer build (build-asan: ASan and
# UBSan, see the "asan" preset) and fails on any sanitizer report, also from
# processes whose exit status no test looks at (the program in the
# end-to-end runs, the development network). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
reports=$(mktemp -d /tmp/quenlo-sanitizer.XXXXXX)
trap 'rm -rf "$reports"' EXIT

# Every instrumented process writes its reports to its own file in $reports.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

status=0
QUENLO_BUILD_DIR=build-asan tools/run-tests.sh "$@" || status=$?

found=$(find "$reports" -type f -size +0 | sort)
if [ -n "$found" ]; then
  for f in $found; do
    echo "==== sanitizer report $(basename "$f")"
    cat "$f"
  done
  echo "sanitizer reports: $(echo "$found" | wc -l)" >&2
  status=1
else
  echo "sanitizer reports: 0"
fi
exit $status
