#!/usr/bin/env bash
# The real program against ngIRCd on 127.0.0.9:6667, with a channel kept
# from an earlier run in quenlo_channels: it joins it after the welcome.
# ngIRCd is then stopped and started again; the program connects again by
# itself after its waits and joins the channel once more. At SIGTERM it
# keeps the channel for the next start.
. "$(dirname "$0")/lib.sh" "$@"

NICK=quen
CHANNEL='#back'
ADDRESS=127.0.0.9
. "$(dirname "$0")/chat-lib.sh"

# Whether NICK is in CHANNEL, as the server sees it.
in_channel() {
  python3 "$IRCCLIENT" --address "$ADDRESS" --nick probe --timeout 3 \
    --step "send NAMES $CHANNEL" --step "expect 353 probe . $CHANNEL :.*\\b$NICK\\b"
}

start_server_pid() {  # usage: start_server_pid FOLDER; sets server_pid
  wait_until 30 port_free "$ADDRESS" || fail "$ADDRESS:6667 stays taken"
  server_pid=$("$SRC/tests/irc/start-server.sh" ngircd "$ADDRESS" 6667 "$1") || fail "ngircd did not start"
  E2E_PIDS+=("$server_pid")
}

mkdir -p "$E2E_TMP/ng/work"
printf 'rejoin=yes\n%s\n' "$CHANNEL" > "$E2E_TMP/ng/work/quenlo_channels"
start_server_pid "$E2E_TMP/ng/server1"
start_program ng "$ADDRESS"
wait_until 20 registered "$ADDRESS" || fail "the program did not register"
wait_until 15 in_channel || fail "the kept channel was not joined at start"

kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
wait_until 15 port_free "$ADDRESS" || fail "ngircd did not stop"
logs=$E2E_TMP/ng/work/chatlogs
wait_until 15 logged "$logs/$CHANNEL.txt" "Connecting again in 5 seconds." ||
  fail "the wait was not said on the page"
# The first attempt (after 5 s) finds no server and the next waits 15 s.
wait_until 20 logged "$logs/$CHANNEL.txt" "Connecting again in 15 seconds." ||
  fail "the failed attempt did not lead to a longer wait"

start_server_pid "$E2E_TMP/ng/server2"
wait_until 40 registered "$ADDRESS" || fail "the program did not connect again"
wait_until 15 in_channel || fail "the channel was not joined again"
wait_until 15 logged "$logs/$CHANNEL.txt" "Rejoined channel $CHANNEL." || fail "the page was not rejoined"
kill -0 "$(program_pid ng)" || fail "the program ended"

kill -TERM "$(program_pid ng)"
wait_until 15 bash -c "! kill -0 $(program_pid ng)" || fail "the program did not end at SIGTERM"
grep -qx -- "$CHANNEL" "$E2E_TMP/ng/work/quenlo_channels" || fail "the channel was not kept: $(cat -A "$E2E_TMP/ng/work/quenlo_channels")"
grep -qx "rejoin=yes" "$E2E_TMP/ng/work/quenlo_channels" || fail "the rejoin choice was not kept"
echo "ok"
