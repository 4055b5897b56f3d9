#!/usr/bin/env bash
# The real program against the development network on a lossy path: 2% of
# the status queries and 2% of the replies are lost on the way. A server
# whose query or reply was lost is asked again, so that all but a very few
# of them answer in the end (a server answers with about 96% each time: all
# three tries fail for some six in 100,000), and the retries stay few.
. "$(dirname "$0")/lib.sh" "$@"

SERVERS=2000
DEVNET=$BUILD/tools/devnet/quenlo-devnet

# User data with an empty nickname: no first-start dialog, no chat.
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' > quenlo_client_userdata

"$DEVNET" --servers "$SERVERS" --static --seed 7 --loss-percent 2 >devnet.out 2>devnet.log &
devnet=$!; E2E_PIDS+=("$devnet")
wait_until 10 grep -q ready devnet.out || fail "quenlo-devnet did not start: $(cat devnet.log)"

QUENLO_SERVER_HOST=127.0.0.1 "$QUENLO" >program.log 2>&1 &
program=$!; E2E_PIDS+=("$program")
wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear"
wait_until 20 grep -q "listing" devnet.log || fail "the program did not connect: $(cat devnet.log)"
# Three tries take a few seconds at most.
sleep 8
kill -0 "$program" || fail "the program ended"
kill -INT "$devnet"
wait "$devnet" || true
line=$(grep "stopping:" devnet.log) || fail "no summary from quenlo-devnet: $(cat devnet.log)"
echo "$line"
[[ $line =~ ([0-9]+)\ queries,\ ([0-9]+)\ queries\ and\ ([0-9]+)\ replies\ lost,\ ([0-9]+)\ servers\ answered ]] ||
  fail "unexpected summary: $line"
queries=${BASH_REMATCH[1]} lost=$((BASH_REMATCH[2] + BASH_REMATCH[3])) answered=${BASH_REMATCH[4]}
[ "$lost" -gt 0 ] || fail "nothing was lost"
# At least 99.9% reached.
[ "$answered" -ge $((SERVERS - SERVERS / 1000)) ] || fail "only $answered of $SERVERS servers answered"
# A query a server, and again for the some 4% that did not answer.
[ "$queries" -ge "$SERVERS" ] || fail "only $queries queries"
[ "$queries" -le $((SERVERS * 11 / 10)) ] || fail "$queries queries for $SERVERS servers"
echo "ok"
