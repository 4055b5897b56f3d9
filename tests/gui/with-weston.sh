#!/usr/bin/env bash
# Runs a command as a Wayland client: a private Xvfb holds a nested weston
# (its X11 backend, drawn in software), and the command gets that weston's
# socket with GDK_BACKEND=wayland. Keys and clicks sent with xdotool to the
# Xvfb reach the Wayland clients through weston, so tests type as on
# a Wayland desktop; QUENLO_WESTON_X_DISPLAY names that Xvfb.
# Usage: with-weston.sh COMMAND...
set -euo pipefail
. "$(dirname "$0")/../../tools/xvfb-lib.sh"
pids=()
runtime=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
start_xvfb xdisplay xvfb_pid; pids+=("$xvfb_pid")
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
DISPLAY=$xdisplay weston --backend=x11-backend.so --use-pixman --width=1280 --height=1000 \
  --socket=wayland-quenlo --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
  [ -S "$runtime/wayland-quenlo" ] && break
  sleep 0.1
done
[ -S "$runtime/wayland-quenlo" ] || { echo "weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }
export QUENLO_WESTON_X_DISPLAY=$xdisplay WAYLAND_DISPLAY=wayland-quenlo GDK_BACKEND=wayland
unset DISPLAY
"$@"
