#!/usr/bin/env bash
# The real program starts and shows its window; a second start by the same
# user brings that window forward and ends, or, where it cannot reach the
# running one (no runtime folder), says "Application is already running."
# and ends without a window.
. "$(dirname "$0")/lib.sh" "$@"

# First without a runtime folder: the notice.
unset XDG_RUNTIME_DIR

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
kill "$first"; wait "$first" 2>/dev/null || true

# With a runtime folder the running program hears the second start.
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$QUENLO" >first.log 2>&1 &
first=$!; E2E_PIDS+=("$first")
wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear"
main=$(xdotool search --onlyvisible --pid "$first" --name "^Quenlo Server Browser$" | sed -n 1p)
wm_class=$(grep '^StartupWMClass=' "$SRC/packaging/org.quenlo.ServerBrowser.desktop" | cut -d= -f2)
# Its instance name is the desktop file's id (on Wayland: the app id), its class
# the desktop file's StartupWMClass.
[ "$(xprop -id "$main" WM_CLASS)" = "WM_CLASS(STRING) = \"org.quenlo.ServerBrowser\", \"$wm_class\"" ] ||
  fail "$(xprop -id "$main" WM_CLASS) does not name the desktop file org.quenlo.ServerBrowser and $wm_class"
xdotool windowminimize --sync "$main"
minimised() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
wait_until 10 minimised || fail "the window did not minimise"
started=$SECONDS
"$QUENLO" >second.log 2>&1 || fail "the second start failed"
[ $((SECONDS - started)) -lt 10 ] || fail "the second start took too long"
wait_until 10 eval '! minimised' || fail "the second start did not bring the window back"
[ "$(count_windows "Quenlo Server Browser")" -eq 1 ] || fail "the second start showed a notice or a window"
kill -0 "$first" || fail "the first instance ended"
echo "ok"
