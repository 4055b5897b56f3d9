#!/usr/bin/env bash
# The browser beside QStat on the same loopback servers (bench_peers.py),
# and the chat side beside HexChat under the same flood
# (bench/chat/chat_peers.py). Installs QStat and HexChat from Debian when
# they are missing, then runs everything in a network namespace of its own,
# so that the fixed ports of the global server (28900), the status queries
# (8911) and the chat server (6667) never meet another program's.
# Arguments: the server counts, comma-separated (default 10000,50000; 0: no browser part),
# the flood's lines (default 100000; 0: no flood), the steady rates of lines a second
# (default 50,2000; 0: none), and the cases of a player's network (default
# loss2,loss5,delay,dead,capped; none: no such case; bench_peers.py tells them).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${QUENLO_BUILD_DIR:-build}

missing=()
command -v quakestat >/dev/null || missing+=(qstat)
command -v hexchat >/dev/null || missing+=(hexchat)
# The lossy path's rule and the counters of the player's network cases.
command -v nft >/dev/null || missing+=(nftables)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null
fi

counts=${1:-10000,50000}
lines=${2:-100000}
rates=${3:-50,2000}
cases=${4:-loss2,loss5,delay,dead,capped}
exec unshare -n bash -c '
  set -euo pipefail
  ip link set lo up
  . tools/xvfb-lib.sh
  pids=()
  cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
  trap cleanup EXIT
  start_xvfb display xvfb_pid; pids+=("$xvfb_pid")
  export DISPLAY=$display NO_AT_BRIDGE=1 GDK_BACKEND=x11
  start_wm "$display" wm_pid; pids+=("$wm_pid")
  [ "$2" = 0 ] && [ "$5" = none ] || python3 bench/browser/bench_peers.py "$1" "$2" "$5"
  [ "$3" = 0 ] && [ "$4" = 0 ] || python3 bench/chat/chat_peers.py "$1" "$3" "$4"
' bench-peers "$build" "$counts" "$lines" "$rates" "$cases"
