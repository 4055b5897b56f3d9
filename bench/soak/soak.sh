#!/usr/bin/env bash
# A soak run of the real program (build/quenlo) on loopback: MINUTES long
# (default 60) with scripted chatters in several channels (ngIRCd), private
# messages and nick changes, and the development network with server churn
# and refreshes. Prints RSS, CPU and the longest event-loop stall every
# minute (see soak_probe.py) and a summary at the end.
#
#   bench/soak/soak.sh [MINUTES]      (make soak SOAK_MINUTES=30)
#
# Everything listens on 127.0.99.1 (the program's server host here) and
# game servers on 127.0.100.x; the status query port 8911 is fixed by the
# program, so no other development network may run at the same time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUENLO_BUILD_DIR:-$root/build}
minutes=${1:-60}
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "usage: $0 [MINUTES]" >&2; exit 2; }
. "$root/tools/xvfb-lib.sh"

host=127.0.99.1
chat_port=16667
channels="#soak1,#soak2,#soak3,#soak4"
nick=soaker

tmp=$(mktemp -d /tmp/quenlo-soak.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

start_xvfb DISPLAY xvfb_pid; export DISPLAY; pids+=("$xvfb_pid")
start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")
export NO_AT_BRIDGE=1 GDK_BACKEND=x11

server=$("$root/tests/irc/start-server.sh" ngircd "$host" "$chat_port" "$tmp/ircd")
pids+=("$server")

# Server churn: status changes, removals and new servers, several a second.
"$build/tools/devnet/quenlo-devnet" --bind "$host" --first-address 127.0.100.2 --servers 2000 \
  --change-rate 20 --seed 5 --quiet >"$tmp/devnet.out" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do grep -q ready "$tmp/devnet.out" && break; sleep 0.1; done
grep -q ready "$tmp/devnet.out" || { cat "$tmp/devnet.out" >&2; echo "the development network did not start" >&2; exit 1; }

# Scripted chatters: five in each channel, with their own seeds.
seed=1
for channel in ${channels//,/ }; do
  python3 "$root/tools/irc/chatbots.py" --address "$host" --port "$chat_port" --channel "$channel" \
    --seed "$seed" --bots 5 --pace 0.8 >"$tmp/bots-$seed.log" 2>&1 &
  pids+=("$!")
  seed=$((seed + 1))
done

# The program, with a nickname stored so that it connects at start.
mkdir -p "$tmp/home" "$tmp/work"
python3 - "$tmp/work/quenlo_client_userdata" "$nick" <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
data = (text(sys.argv[2].encode()) + text(b"") + text(b"")
        + bytes([0, 1, 0, 0, 0]) + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
open(sys.argv[1], "wb").write(data)
PY

# The probe's chat proxy listens before the program starts; the probe
# reads the program's pid once it is written.
python3 "$root/bench/soak/soak_probe.py" --listen "$host" --server-port "$chat_port" --pid-file "$tmp/pid" \
  --minutes "$minutes" --channels "$channels" --nick "$nick" --ready "$tmp/ready" &
probe=$!
pids+=("$probe")
for _ in $(seq 100); do [ -e "$tmp/ready" ] && break; sleep 0.1; done
[ -e "$tmp/ready" ] || { echo "the probe did not start" >&2; exit 1; }

(cd "$tmp/work" && HOME=$tmp/home QUENLO_SERVER_HOST=$host exec "$build/quenlo" >"$tmp/program.log" 2>&1) &
program=$!
pids+=("$program")
echo "$program" > "$tmp/pid"
echo "soak: $minutes minutes; program pid $program on $DISPLAY; chat $channels via $host:6667"

wait "$probe"
kill -0 "$program" 2>/dev/null || { echo "the program ended during the soak" >&2; tail -20 "$tmp/program.log" >&2; exit 1; }
