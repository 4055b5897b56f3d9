#!/usr/bin/env bash
# Runs a command on a display of its own (Xvfb with a window manager), for
# tests that type with real key presses or move the keyboard focus between
# windows: on the shared test display, windows of tests running at the same
# time would take the focus and the keys. QUENLO_XVFB_SCREEN sets the
# screen's size (see tools/xvfb-lib.sh); QUENLO_WM=xfwm4 takes the second
# window manager instead of openbox.
# Usage: with-own-display.sh COMMAND...
set -euo pipefail
. "$(dirname "$0")/../../tools/xvfb-lib.sh"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -- "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
start_xvfb DISPLAY xvfb_pid; pids+=("$xvfb_pid"); export DISPLAY
if [ "${QUENLO_WM:-openbox}" = xfwm4 ]; then
  start_wm2 "$DISPLAY" wm_pid; pids+=("-$wm_pid")
else
  start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")
fi
"$@"
