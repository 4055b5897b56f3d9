#!/usr/bin/env bash
# Starts a real IRC server for tests or the development network, in the
# background, and prints its pid once it accepts connections. Stop it with
# kill PID.
#
#   tests/irc/start-server.sh KIND ADDRESS PORT WORKDIR
#
# KIND is ngircd or inspircd; ADDRESS must be a loopback address (127.x.y.z):
# the server listens there only and resolves no names, so nothing leaves the
# machine. WORKDIR receives the filled-in configuration and the server's log
# (server.log). IRC_PING_SECONDS (default 120) sets how long the server waits
# on a quiet link before it sends PING.
set -euo pipefail

usage() { echo "usage: $0 ngircd|inspircd 127.x.y.z PORT WORKDIR" >&2; exit 2; }
[ $# -eq 4 ] || usage
kind=$1 address=$2 port=$3 workdir=$4
here=$(cd "$(dirname "$0")" && pwd)
ping_seconds=${IRC_PING_SECONDS:-120}

[[ $address =~ ^127\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}$ ]] || { echo "$0: $address is not a loopback address" >&2; exit 2; }
[[ $port =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || { echo "$0: bad port $port" >&2; exit 2; }
[[ $ping_seconds =~ ^[0-9]+$ ]] || { echo "$0: bad IRC_PING_SECONDS" >&2; exit 2; }

mkdir -p "$workdir"
workdir=$(cd "$workdir" && pwd)

# Root gives the server up for nobody once it listens; anyone else runs it
# as themselves, so the account lines go.
fill() {
  local runas=(-e 's/@RUNASUSER@/nobody/' -e 's/@RUNASGROUP@/nogroup/')
  [ "$(id -u)" -eq 0 ] || runas=(-e '/@RUNASUSER@/d' -e '/@RUNASGROUP@/d')
  sed -e "s|@ADDRESS@|$address|g" -e "s|@PORT@|$port|g" -e "s|@WORKDIR@|$workdir|g" \
      -e "s|@PINGTIMEOUT@|$ping_seconds|g" -e "s|@PINGFREQ@|$ping_seconds|g" \
      "${runas[@]}" "$1" > "$2"
}

case $kind in
  ngircd)
    mkdir -p "$workdir/ngircd.d"
    fill "$here/ngircd.conf" "$workdir/ngircd.conf"
    command=(ngircd --nodaemon --config "$workdir/ngircd.conf")
    ;;
  inspircd)
    fill "$here/inspircd.conf" "$workdir/inspircd.conf"
    echo "Quenlo test network" > "$workdir/inspircd.motd"
    command=(inspircd --config "$workdir/inspircd.conf" --nofork)
    [ "$(id -u)" -ne 0 ] || command+=(--runasroot)
    ;;
  *) usage ;;
esac

accepts() { (exec 3<>"/dev/tcp/$address/$port") 2>/dev/null; }
# Readiness is told by the port accepting: it must not accept before.
if accepts; then
  echo "$0: something already listens on $address:$port" >&2
  exit 1
fi

# The server keeps none of our descriptors, so a caller reading our output
# with $(...) is not held up by it.
"${command[@]}" </dev/null >"$workdir/server.log" 2>&1 &
pid=$!

for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$0: $kind ended at start; see $workdir/server.log" >&2
    tail -n 20 "$workdir/server.log" >&2 || true
    exit 1
  fi
  if accepts; then
    echo "$pid"
    exit 0
  fi
  sleep 0.1
done
echo "$0: $kind did not accept connections on $address:$port within 10 s" >&2
kill "$pid" 2>/dev/null || true
exit 1
