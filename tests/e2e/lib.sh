# Shared by the end-to-end scripts: a private display with a window manager,
# a private home and working folder, and helpers to wait for windows.
# Usage: . lib.sh PROGRAM SOURCE_ROOT BUILD_DIR
set -euo pipefail
QUENLO=$1
SRC=$2
BUILD=$3
. "$SRC/tools/xvfb-lib.sh"

E2E_PIDS=()
E2E_TMP=$(mktemp -d /tmp/quenlo-e2e.XXXXXX)
e2e_cleanup() {
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_TMP" >&2; else rm -rf "$E2E_TMP"; fi
}
trap e2e_cleanup EXIT

start_xvfb DISPLAY xvfb_pid; export DISPLAY; E2E_PIDS+=("$xvfb_pid")
start_wm "$DISPLAY" wm_pid; E2E_PIDS+=("$wm_pid")
export HOME=$E2E_TMP/home
mkdir -p "$HOME" "$E2E_TMP/work"
cd "$E2E_TMP/work"
export NO_AT_BRIDGE=1 GDK_BACKEND=x11

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until COMMAND succeeds, for at most SECONDS.
wait_until() {  # usage: wait_until SECONDS COMMAND...
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Number of mapped windows with exactly this title.
count_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
has_windows() { [ "$(count_windows "$1")" -ge "$2" ]; }

screenshot() { import -window root "$1"; }
