#!/usr/bin/env bash
# The real program with a name server that never answers: it runs in a
# mount namespace of its own whose resolv.conf names only a silent local
# port (the resolver would wait 30 s a lookup). The main window must come up
# at once and take input while the global server's and the chat server's
# names are looked up; both lookups must reach the name server; and the
# program must still take input after the lookups gave up.
. "$(dirname "$0")/lib.sh" "$@"

HOST=quenlo-global.example
DNS=127.0.0.53

# A user data file (base/UserSettings.h) with a nickname: the chat connects
# at start too.
python3 - quenlo_client_userdata <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
data = (text(b"quen") + text(b"") + text(b"")
        + bytes([0, 1, 0, 0, 0]) + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
open(sys.argv[1], "wb").write(data)
PY

printf 'nameserver %s\noptions timeout:30 attempts:1\n' "$DNS" > resolv.conf

# The silent name server: notes the names asked for, answers nothing, ends
# with the shell that started it.
python3 - "$DNS" "$$" > dns.log 2>&1 <<'PY' &
import os, select, socket, sys
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.bind((sys.argv[1], 53))
print("ready", flush=True)
while True:
    if not select.select([sock], [], [], 1.0)[0]:
        try:
            os.kill(int(sys.argv[2]), 0)
        except ProcessLookupError:
            break
        continue
    query = sock.recv(4096)
    labels, i = [], 12
    while i < len(query) and query[i]:
        labels.append(query[i + 1:i + 1 + query[i]].decode("ascii", "replace"))
        i += 1 + query[i]
    print("asked", ".".join(labels), flush=True)
PY
E2E_PIDS+=("$!")
wait_until 10 grep -q ready dns.log || fail "the silent name server did not start"

if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --mount --propagation private)
else
  namespace=(unshare --user --map-current-user --mount --propagation private)
fi
started=$SECONDS
QUENLO_SERVER_HOST=$HOST "${namespace[@]}" sh -c 'mount --bind "$0" /etc/resolv.conf && exec "$1"' \
  "$PWD/resolv.conf" "$QUENLO" >program.log 2>&1 &
program=$!; E2E_PIDS+=("$program")

wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear"
shown=$((SECONDS - started))
# Two blocking lookups would have held the window back for a minute.
[ "$shown" -le 10 ] || fail "the main window took ${shown} s"
wait_until 10 grep -q "asked $HOST" dns.log || fail "no lookup reached the name server"

# File > Options opens while the lookups wait.
main=$(xdotool search --onlyvisible --name "^Quenlo Server Browser\$" | sed -n 1p)
options_open() {
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+f
  sleep 0.2
  xdotool key o
  wait_until 3 has_windows "Options" 1 && return
  xdotool key Escape Escape
  return 1
}
probe() {  # usage: probe WHEN
  local t=$SECONDS
  options_open || options_open || fail "$1: the Options dialog did not open"
  [ $((SECONDS - t)) -le 8 ] || fail "$1: the window took $((SECONDS - t)) s to open a dialog"
  xdotool key Escape
  wait_until 5 sh -c '[ "$(xdotool search --onlyvisible --name "^Options\$" 2>/dev/null | wc -l)" -eq 0 ]' ||
    fail "$1: the Options dialog did not close"
}
probe "while looking up"
[ "$(grep -c "asked $HOST" dns.log)" -ge 2 ] || wait_until 5 sh -c "[ \$(grep -c 'asked $HOST' dns.log) -ge 2 ]" ||
  fail "the chat server's name was not looked up"

# The lookups give up after 15 s; the program goes on.
sleep $((started + 18 - SECONDS > 0 ? started + 18 - SECONDS : 0))
kill -0 "$program" 2>/dev/null || fail "the program ended"
probe "after the lookups gave up"
echo "ok"
