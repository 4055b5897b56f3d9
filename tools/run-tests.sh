#!/usr/bin/env bash
# Runs every test tier: unit tests, in-process GUI tests under private
# Xvfb displays (one per test program, one more with a notification area for
# the tray tests), and the
# end-to-end runs of build/quenlo against servers started on loopback.
# Extra arguments go to ctest (for example -R browser); QUENLO_BUILD_DIR
# picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/xvfb-lib.sh

pids=()
cleanup() { for p in "${pids[@]}"; do kill -- "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

start_xvfb display xvfb_pid; pids+=("$xvfb_pid")
start_xvfb tray_display tray_xvfb_pid; pids+=("$tray_xvfb_pid")
start_wm "$display" wm_pid; pids+=("$wm_pid")
start_wm "$tray_display" tray_wm_pid; pids+=("$tray_wm_pid")
DISPLAY=$tray_display trayer --SetDockType true --expand false --widthtype request >/dev/null 2>&1 &
pids+=("$!")
# The tray tests need the notification area to exist before they start.
for _ in $(seq 50); do
  DISPLAY=$tray_display xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.1
done

# Each GUI test program gets a display and window manager of its own: some
# tests type keys or wait for activation, and two programs on one display
# would take the focus from each other.
for area in app browser chat chatui; do
  start_xvfb area_display area_xvfb_pid; pids+=("$area_xvfb_pid")
  start_wm "$area_display" area_wm_pid; pids+=("$area_wm_pid")
  export "QUENLO_TEST_DISPLAY_$area=$area_display"
done

# Window placement is also checked under a second window manager and on a
# display without any.
start_xvfb wm2_display wm2_xvfb_pid; pids+=("$wm2_xvfb_pid")
start_wm2 "$wm2_display" wm2_pid; pids+=("-$wm2_pid")
start_xvfb plain_display plain_xvfb_pid; pids+=("$plain_xvfb_pid")
export QUENLO_TEST_WM2_DISPLAY=$wm2_display QUENLO_TEST_PLAIN_DISPLAY=$plain_display

export QUENLO_TEST_DISPLAY=$display
export QUENLO_TEST_TRAY_DISPLAY=$tray_display
export DISPLAY=$display
# Tests reach their servers by address, never by name.
export QUENLO_SERVER_HOST=127.0.0.1
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11

ctest --test-dir "${QUENLO_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
