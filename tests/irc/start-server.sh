#!/usr/bin/env bash
# Starts a real IRC server for tests or the development network, in the
# background, and prints its pid once it accepts connections. Stop it with
# kill PID.
#
#   tests/irc/start-server.sh KIND ADDRESS PORT WORKDIR
#
# KIND is ngircd, inspircd or hybrid (ircd-hybrid, unpacked from its Debian
# package by tools/install-deps.sh, since it conflicts with ngircd's); ADDRESS must be a loopback address (127.x.y.z):
# the server listens there only and resolves no names, so nothing leaves the
# machine. WORKDIR receives the filled-in configuration and the server's log
# (server.log). IRC_PING_SECONDS (default 120) sets how long the server waits
# on a quiet link before it sends PING.
set -euo pipefail

usage() { echo "usage: $0 ngircd|inspircd|hybrid 127.x.y.z PORT WORKDIR" >&2; exit 2; }
[ $# -eq 4 ] || usage
kind=$1 address=$2 port=$3 workdir=$4
here=$(cd "$(dirname "$0")" && pwd)
ping_seconds=${IRC_PING_SECONDS:-120}
hybrid_root=${QUENLO_IRCD_HYBRID:-/opt/quenlo-ircd-hybrid}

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
  hybrid)
    [ -x "$hybrid_root/usr/sbin/ircd-hybrid" ] || { echo "$0: no ircd-hybrid in $hybrid_root (tools/install-deps.sh)" >&2; exit 1; }
    fill "$here/hybrid.conf" "$workdir/hybrid.conf"
    echo "Quenlo test network" > "$workdir/hybrid.motd"
    # ircd-hybrid looks up every client's address with its own resolver,
    # which reads /etc/resolv.conf and nothing else: it runs in a mount
    # namespace of its own where that file names only its own address, where
    # refusing-dns.py answers every query with "no such name". Its core
    # modules are read from the built-in /usr/lib/ircd-hybrid, which gets
    # the unpacked package's folder there (install-deps.sh makes the empty
    # mount point).
    echo "nameserver $address" > "$workdir/resolv.conf"
    # As nobody it may not reach WORKDIR (a private temporary folder, say):
    # it reads its configuration and message of the day from descriptors 3
    # and 4, opened here, and keeps no files (it bans no one).
    files=(-configfile /dev/fd/3 -pidfile /dev/null -logfile /dev/null -klinefile /dev/null
           -dlinefile /dev/null -xlinefile /dev/null -resvfile /dev/null -foreground)
    exec 3<"$workdir/hybrid.conf" 4<"$workdir/hybrid.motd"
    # It refuses to run as root: root starts it as nobody.
    if [ "$(id -u)" -eq 0 ]; then
      namespace=(unshare --mount --propagation private)
      runas=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    else
      namespace=(unshare --user --map-current-user --mount --propagation private)
      runas=()
    fi
    [ -d /usr/lib/ircd-hybrid ] || { echo "$0: no mount point /usr/lib/ircd-hybrid (tools/install-deps.sh)" >&2; exit 1; }
    command=("${namespace[@]}" sh -c 'mount --bind "$0" /etc/resolv.conf && mount --bind "$1" /usr/lib/ircd-hybrid &&
                                       shift && exec "$@"'
             "$workdir/resolv.conf" "$hybrid_root/usr/lib/ircd-hybrid" "${runas[@]}" "$hybrid_root/usr/sbin/ircd-hybrid" "${files[@]}")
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
if [ "$kind" = hybrid ]; then
  exec 3<&- 4<&-
  python3 "$here/refusing-dns.py" "$address" "$pid" </dev/null >"$workdir/dns.log" 2>&1 &
fi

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
