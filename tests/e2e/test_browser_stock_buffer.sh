#!/usr/bin/env bash
# The real program on a stock system's receive buffer: an LD_PRELOAD shim on
# setsockopt grants at most 212,992 bytes (the system reports twice that),
# whatever this machine allows. Every one of 10,000 servers of the
# development network must answer, and a server is asked again only for a
# reply the system dropped at the program's socket.
. "$(dirname "$0")/lib.sh" "$@"

SERVERS=10000
DEVNET=$BUILD/tools/devnet/quenlo-devnet
SHIM=$BUILD/bench/browser/libreceive_buffer_cap.so
[ -f "$SHIM" ] || fail "no $SHIM"

printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' > quenlo_client_userdata

"$DEVNET" --servers "$SERVERS" --static --seed 9 >devnet.out 2>devnet.log &
devnet=$!; E2E_PIDS+=("$devnet")
wait_until 10 grep -q ready devnet.out || fail "quenlo-devnet did not start: $(cat devnet.log)"

# A sanitizer build wants its runtime first among the loaded libraries; the
# shim comes before it here.
QUENLO_SERVER_HOST=127.0.0.1 LD_PRELOAD=$SHIM ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$QUENLO" >program.log 2>&1 &
program=$!; E2E_PIDS+=("$program")
wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear: $(cat program.log)"
wait_until 20 grep -q "listing" devnet.log || fail "the program did not connect: $(cat devnet.log)"
sleep 6
kill -0 "$program" || fail "the program ended"

# The program's UDP sockets: their receive buffers and the datagrams the
# system dropped at them.
buffers=$(ss -u -a -n -m -p | awk -v pid="pid=$program," '/^UNCONN/ { line = $0; getline m; if (index(line, pid) && match(m, /rb[0-9]+/)) print substr(m, RSTART + 2, RLENGTH - 2) }')
echo "receive buffers: $buffers"
grep -qx 425984 <<<"$buffers" || fail "no socket of the program with the stock buffer"
for b in $buffers; do [ "$b" -le 425984 ] || fail "a socket got $b bytes"; done
inodes=$(find "/proc/$program/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n' | tr '\n' ' ')
drops=$(awk -v inodes=" $inodes " 'NR > 1 && index(inodes, " " $10 " ") { d += $NF } END { print d + 0 }' /proc/net/udp)
echo "dropped at the program: $drops"

kill -INT "$devnet"
wait "$devnet" || true
line=$(grep "stopping:" devnet.log) || fail "no summary from quenlo-devnet: $(cat devnet.log)"
echo "$line"
[[ $line =~ ([0-9]+)\ queries,.*\ ([0-9]+)\ servers\ answered ]] || fail "unexpected summary: $line"
queries=${BASH_REMATCH[1]} answered=${BASH_REMATCH[2]}
[ "$answered" -eq "$SERVERS" ] || fail "only $answered of $SERVERS servers answered"
[ "$queries" -ge "$SERVERS" ] || fail "only $queries queries"
[ "$queries" -le $((SERVERS + drops)) ] || fail "$queries queries for $SERVERS servers and $drops dropped replies"
echo "ok"
