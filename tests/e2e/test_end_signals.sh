#!/usr/bin/env bash
# The real program ended by the system: SIGTERM (a desktop logout), SIGINT
# and SIGHUP run what File > Exit runs (the layout file written, the
# single-instance lock released) and the program ends soon with status 0.
# A lock left by a killed program does not keep the next start from
# running. The lock lives in $XDG_RUNTIME_DIR, else in the home folder as a
# dot-file.
. "$(dirname "$0")/lib.sh" "$@"

# A stored user data file with an empty nickname: no first-run dialog, no chat.
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' > quenlo_client_userdata
export QUENLO_SERVER_HOST=127.0.0.1
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
user=$(id -un)

main_window() { xdotool search --all --onlyvisible --pid "$1" --name "^Quenlo Server Browser\$" 2>/dev/null | sed -n 1p; }
has_main_window() { [ -n "$(main_window "$1")" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }

start() {  # usage: start LOG  -- sets pid
  "$QUENLO" >"$1" 2>&1 &
  pid=$!; E2E_PIDS+=("$pid")
  wait_until 20 has_main_window "$pid" || fail "no main window ($1)"
  # Once the window stands, start-up placement is over within moments.
  sleep 1
}

lock=$XDG_RUNTIME_DIR/quenlo-$user
for sig in TERM INT HUP; do
  rm -f quenlo_client_vars
  start "$sig.log"
  [ -e "$lock" ] || fail "no lock file at $lock"
  [ ! -e "$HOME/quenlo-$user" ] || fail "a lock file in the home folder"
  kill -s "$sig" "$pid"
  wait_until 5 gone "$pid" || fail "SIG$sig: the program did not end within 5 s"
  status=0; wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$sig.log" >&2; fail "SIG$sig: exit status $status"; }
  [ "$(stat -c %s quenlo_client_vars 2>/dev/null)" = 76 ] || fail "SIG$sig: no 76-byte layout file"
  [ ! -e "$lock" ] || fail "SIG$sig: the lock file was left behind"
  echo "SIG$sig: ok"
done

# A killed program leaves its lock; the next start runs all the same.
start killed.log
kill -KILL "$pid"; wait "$pid" 2>/dev/null || true
[ -e "$lock" ] || fail "no lock file left by the killed program"
start after-kill.log
kill -TERM "$pid"; wait_until 5 gone "$pid" || fail "the start after the kill did not end"
echo "stale lock: ok"

# Without a runtime folder the lock is a dot-file in the home folder.
unset XDG_RUNTIME_DIR
start home.log
[ -e "$HOME/.quenlo-$user" ] || fail "no lock file at ~/.quenlo-$user"
kill -TERM "$pid"; wait_until 5 gone "$pid" || fail "the program did not end"
[ ! -e "$HOME/.quenlo-$user" ] || fail "the home lock file was left behind"
echo "ok"
