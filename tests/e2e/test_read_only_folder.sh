#!/usr/bin/env bash
# The real program started in a folder it cannot write (mounted read-only in
# a mount namespace of its own): the first start's Options are saved, the
# window's size is kept at Exit, and the second start reads both back, all
# from the per-user data folder.
. "$(dirname "$0")/lib.sh" "$@"

[ "$(id -u)" -eq 0 ] || { echo "skipped: a read-only mount needs root"; exit 0; }
unset XDG_DATA_HOME
export QUENLO_SERVER_HOST=127.0.0.1
data=$HOME/.local/share/quenlo
mkdir -p "$E2E_TMP/ro"
cd "$E2E_TMP"

program_window() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | sed -n 1p; }
has_program_window() { [ -n "$(program_window "$1" "$2")" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
start() {  # usage: start LOG  -- sets pid
  unshare --mount --propagation private \
    sh -c 'mount --bind ro ro && mount -o remount,bind,ro ro && cd ro && exec "$0"' "$QUENLO" >"$1" 2>&1 &
  pid=$!; E2E_PIDS+=("$pid")
  wait_until 20 has_program_window "$pid" "Quenlo Server Browser" || fail "no main window ($1)"
}
exit_program() {  # File > Exit (its last item)
  xdotool windowactivate --sync "$(program_window "$1" "Quenlo Server Browser")" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+f >/dev/null 2>&1; sleep 0.3
  xdotool key Up Return >/dev/null 2>&1
  sleep 0.3; gone "$1"
}
layout_size() { python3 -c 'import struct,sys; print(*struct.unpack("<2i", open(sys.argv[1],"rb").read()[8:16]))' "$1"; }

start first.log
wait_until 20 has_program_window "$pid" Options || fail "no first-run Options dialog"
options=$(program_window "$pid" Options)
sleep 1
xdotool windowactivate --sync "$options" >/dev/null 2>&1 || true
xdotool type --delay 20 ronly
# The Save button, at its place in the dialog.
xdotool mousemove --window "$options" 215 316 click 1
wait_until 10 grep -q ronly "$data/quenlo_client_userdata" || fail "Save did not write the data folder's user data file"
options_gone() { ! has_program_window "$pid" Options; }
wait_until 10 options_gone || fail "the dialog stayed open"
xdotool windowsize "$(program_window "$pid" "Quenlo Server Browser")" 820 610
sleep 1
wait_until 15 exit_program "$pid" || fail "File > Exit did not end the program"
[ "$(stat -c %s "$data/quenlo_client_vars" 2>/dev/null)" = 76 ] || fail "no layout file in the data folder"
first=$(layout_size "$data/quenlo_client_vars")
[ "$first" != "1000 750" ] || fail "the resized window was stored at its first size"
[ -z "$(ls -A ro)" ] || fail "files appeared in the read-only folder"

start second.log
sleep 3
! has_program_window "$pid" Options || fail "the second start asked for a nickname again"
wait_until 15 exit_program "$pid" || fail "File > Exit did not end the second start"
[ "$(layout_size "$data/quenlo_client_vars")" = "$first" ] || fail "the second start did not restore the window's size ($first)"
echo "ok"
