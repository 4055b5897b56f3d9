#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests (through CMake's
# cross-compiling emulator), the window tests and the end-to-end run, on a
# private Xvfb with a fresh Wine prefix inside build-windows. Extra
# arguments go to ctest (e.g. -R unit). Expects `make windows` to have run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. tools/xvfb-lib.sh
[ -f build-windows/build.ninja ] || { echo "build-windows is not configured: run make windows first" >&2; exit 1; }

# The development network is a program of the build machine.
if [ ! -x build/tools/devnet/quenlo-devnet ]; then
  [ -f build/build.ninja ] || cmake --preset default >/dev/null
  cmake --build --preset default --target quenlo-devnet
fi
export QUENLO_NATIVE_DEVNET=$root/build/tools/devnet/quenlo-devnet

pids=()
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

start_xvfb DISPLAY xvfb_pid; export DISPLAY; pids+=("$xvfb_pid")
start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")

export WINEPREFIX=$root/build-windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
# One wine server for the whole run instead of one per test program.
wineserver -p
wineboot -i >/dev/null 2>&1

ctest --preset windows -j "${QUENLO_TEST_JOBS:-$(nproc)}" "$@"
