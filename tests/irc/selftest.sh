#!/usr/bin/env bash
# Checks the test servers and the scripted clients together: each server is
# started on a loopback address, two scripted clients hold a conversation
# through it, the chat users run a few actions, and everything is stopped.
#
#   tests/irc/selftest.sh [ADDRESS]     (default 127.0.0.77, port 6667)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools/irc" && pwd)
address=${1:-127.0.0.77}
port=6667
work=$(mktemp -d)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

client() { python3 "$tools/ircclient.py" --address "$address" --port "$port" --timeout 10 "$@"; }

for kind in ngircd inspircd hybrid; do
  server=$("$here/start-server.sh" "$kind" "$address" "$port" "$work/$kind")
  # ann waits until bob is in the channel, whichever of them joined first.
  client --nick ann --step "join #t" --step "send NAMES #t" \
         --step 'expect  353 .*\bbob\b|:bob!\S+ JOIN' \
         --step 'say #t hello \x0304there' --step 'expect PRIVMSG #t :\x02hi\x02 back' \
         --step "quit done" > "$work/ann.out" &
  ann=$!
  client --nick bob --step "join #t" --step 'expect PRIVMSG #t :hello \x0304there' \
         --step 'act #t waves' --step 'say #t \x02hi\x02 back' --step "sleep 0.5" > "$work/bob.out"
  wait "$ann"
  python3 "$tools/chatbots.py" --address "$address" --port "$port" --channel "#bots" --seed 1 \
          --pace 0.2 --actions 15 --bots 3
  kill "$server"
  # It is not our child: wait for it to be gone so that the port is free.
  for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
  server=""
  echo "$kind: ok"
done
