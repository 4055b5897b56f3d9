#!/usr/bin/env bash
# Starts the local development network on loopback (a global server with game
# servers, a chat server with a few scripted users) and the program against
# it, in the working folder run/ so that settings and chat logs stay out of
# the source tree. Everything started here stops when the program ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUENLO_BUILD_DIR:-$root/build}
. "$root/tools/xvfb-lib.sh"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT INT TERM

mkdir -p "$root/run/logs"
cd "$root/run"

devnet=$build/tools/devnet/quenlo-devnet
if [ -x "$devnet" ]; then
  "$devnet" --servers "${QUENLO_DEV_SERVERS:-300}" --change-rate 2 >logs/devnet.log 2>&1 &
  devnet_pid=$!
  pids+=("$devnet_pid")
  # It prints its ready line once both ports are bound and exits when it
  # cannot bind them; wait for one or the other (at most 10 s).
  for _ in $(seq 100); do
    grep -q '^quenlo-devnet ready' logs/devnet.log 2>/dev/null && break
    kill -0 "$devnet_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^quenlo-devnet ready' logs/devnet.log 2>/dev/null; then
    echo "the development global server did not start (see run/logs/devnet.log):" >&2
    tail -n 3 logs/devnet.log >&2 || true
    exit 1
  fi
  echo "development global server on 127.0.0.1:28900, game servers on 127.0.0.2 and up"
fi

if [ -x "$root/tests/irc/start-server.sh" ] && command -v ngircd >/dev/null; then
  if "$root/tests/irc/start-server.sh" ngircd 127.0.0.1 6667 "$root/run/ircd" >logs/ircd.pid 2>logs/ircd.log; then
    pids+=("$(tail -1 logs/ircd.pid)")
    echo "development chat server on 127.0.0.1:6667"
    if [ -f "$root/tools/irc/chatbots.py" ]; then
      python3 "$root/tools/irc/chatbots.py" --address 127.0.0.1 --port 6667 --channel "#vandor" >logs/chatbots.log 2>&1 &
      pids+=("$!")
    fi
  else
    echo "could not start the development chat server (see run/logs/ircd.log)" >&2
  fi
fi

if [ -z "${DISPLAY:-}" ]; then
  start_xvfb DISPLAY xvfb_pid; export DISPLAY; pids+=("$xvfb_pid")
  start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")
  echo "no display: the program runs on a private Xvfb at $DISPLAY"
fi

export QUENLO_SERVER_HOST=${QUENLO_SERVER_HOST:-127.0.0.1}
"$build/quenlo"
