#!/usr/bin/env bash
# The real program starts and shows its window; a second start by the same
# user says "Application is already running." and ends without a window.
. "$(dirname "$0")/lib.sh" "$@"

# A stored user data file with an empty nickname: no first-run dialog, no chat.
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' > quenlo_client_userdata
export QUENLO_SERVER_HOST=127.0.0.1

"$QUENLO" >first.log 2>&1 &
first=$!; E2E_PIDS+=("$first")
wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear"

"$QUENLO" >second.log 2>&1 &
second=$!; E2E_PIDS+=("$second")
# The notice carries the program's name as its caption, like the main window.
wait_until 20 has_windows "Quenlo Server Browser" 2 || fail "no notice from the second start"
notice=$(xdotool search --all --onlyvisible --pid "$second" --name "^Quenlo Server Browser$" | sed -n 1p)
[ -n "$notice" ] || fail "the notice does not belong to the second process"
press_ok() {
  xdotool windowactivate --sync "$notice" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Return >/dev/null 2>&1 || true
  sleep 0.5
  ! kill -0 "$second" 2>/dev/null
}
wait_until 15 press_ok || fail "the second start did not end"
kill -0 "$first" || fail "the first instance ended"
[ "$(count_windows "Quenlo Server Browser")" -eq 1 ] || fail "the second start left a window"
echo "ok"
