#!/usr/bin/env bash
# quenlo.exe under Wine, end to end: a fresh Wine prefix whose registry
# records the game's folder (with a stand-in Vandor.exe in it), the
# development network and ngIRCd on 127.0.9.1. The program must show its
# window, fill the server list, hold a chat conversation (checked through
# the scripted peer and the program's own chat log), start the game from
# the recorded folder with the exact command line, and end from the tray's
# Exit after its window was closed, writing its layout where it started; a
# second start ends with the session, writing its layout too.
# Usage: e2e_windows_program.sh QUENLO_EXE SOURCE_ROOT BUILD_DIR FAKE_VANDOR_EXE
. "$2/tests/e2e/lib.sh" "$1" "$2" "$3"
FAKE_VANDOR=$4
DEVNET=${QUENLO_NATIVE_DEVNET:-}
[ -x "$DEVNET" ] || fail "QUENLO_NATIVE_DEVNET does not name the development network program"
IRCCLIENT=$SRC/tools/irc/ircclient.py
HOST=127.0.9.1
NICK=quen
CHANNEL='#e2e'

export WINEPREFIX=$E2E_TMP/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own wine server goes with it.
trap 'wineserver -k >/dev/null 2>&1 || true; e2e_cleanup' EXIT
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
GAME=$WINEPREFIX/drive_c/Games/Vandor
mkdir -p "$GAME"
cp "$FAKE_VANDOR" "$GAME/Vandor.exe"
wine reg add 'HKCU\Software\Farrowind\Vandor' /v DestDir /t REG_SZ /d 'C:\Games\Vandor\' /f >/dev/null 2>&1 ||
  fail "cannot write the registry"

# The status port is fixed (8911 on every address): a development network
# of another run may still hold it for a while.
devnet_up() {
  "$DEVNET" --servers 12 --static --seed 7 --bind $HOST --first-address 127.0.9.2 >"$E2E_TMP/devnet.out" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  local deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    grep -q "^quenlo-devnet ready:" "$E2E_TMP/devnet.out" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
wait_until 120 devnet_up || { cat "$E2E_TMP/devnet.out" >&2; fail "the development network did not start"; }
port_free() { ! (exec 3<>"/dev/tcp/$HOST/6667") 2>/dev/null; }
wait_until 30 port_free || fail "$HOST:6667 stays taken"
E2E_PIDS+=("$("$SRC/tests/irc/start-server.sh" ngircd $HOST 6667 "$E2E_TMP/ircd")") || fail "ngIRCd did not start"

# User data (base/UserSettings.h): the nickname, empty game path and
# parameters, then "Find path automatically", "Log Chat" and "Log Private
# Chat" on.
python3 - "$E2E_TMP/work/quenlo_client_userdata" "$NICK" <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
data = (text(sys.argv[2].encode()) + text(b"") + text(b"")
        + bytes([0, 1, 1, 1, 0]) + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
open(sys.argv[1], "wb").write(data)
PY

(cd "$E2E_TMP/work" && QUENLO_SERVER_HOST=$HOST exec wine "$QUENLO" >"$E2E_TMP/program.log" 2>&1) &
PROGRAM=$!
E2E_PIDS+=("$PROGRAM")

window_of() { xdotool search --all --pid "$PROGRAM" --name "^$1\$" 2>/dev/null | sed -n 1p; }
has_window() { [ -n "$(window_of "$1")" ]; }
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
logged() { grep -qF -- "$2" "$1" 2>/dev/null; }
registered() {
  python3 "$IRCCLIENT" --address $HOST --nick probe --timeout 3 --step "send ISON $NICK" --step "expect 303 probe :$NICK"
}

wait_until 60 has_window "Quenlo Server Browser" || fail "no main window"
MAIN=$(window_of "Quenlo Server Browser")
wait_until 30 registered || fail "the program did not register on the chat server"

# --- chat ------------------------------------------------------------------
python3 "$IRCCLIENT" --address $HOST --nick pal --timeout 60 \
  --step "join $CHANNEL" \
  --step "expect ^:$NICK!\S+ JOIN :?$CHANNEL" \
  --step 'say #e2e hello \x02quen\x02' \
  --step "expect ^:$NICK!\S+ PRIVMSG $CHANNEL :hi pal$" \
  --step "quit done" >"$E2E_TMP/peer.out" 2>&1 &
PEER=$!
E2E_PIDS+=("$PEER")
wait_until 15 grep -q "JOIN" "$E2E_TMP/peer.out" || true

open_join_dialog() {
  activate "$MAIN"
  xdotool key --clearmodifiers alt+c
  sleep 0.3
  xdotool key j
  wait_until 5 has_window "Join Channel" && return
  xdotool key Escape Escape
  return 1
}
open_join_dialog || open_join_dialog || open_join_dialog || fail "no Join Channel dialog"
activate "$(window_of "Join Channel")"
xdotool type --delay 20 "$CHANNEL"
xdotool key Return
LOG=$E2E_TMP/work/chatlogs/$CHANNEL.txt
wait_until 20 logged "$LOG" "<pal> hello quen" || fail "the peer's line did not reach the channel page"
activate "$MAIN"
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
xdotool mousemove --window "$MAIN" 60 $((HEIGHT - 43)) click 1
xdotool type --delay 20 "hi pal"
xdotool key Return
wait "$PEER" || { cat "$E2E_TMP/peer.out" >&2; fail "the conversation failed"; }
TODAY=$(date +%d/%m/%Y)
typed_line_logged() { grep -qE "^\[$TODAY [0-9]{2}:[0-9]{2}:[0-9]{2}\] <quen> hi pal" "$LOG"; }
wait_until 15 typed_line_logged || { cat -A "$LOG" >&2; fail "the typed line was not logged"; }

# --- the server list and the game's start ------------------------------------
# The first row is a server of the development network once it answered.
started() { [ -s "$GAME/launched.txt" ]; }
join_first_row() {
  activate "$MAIN"
  xdotool mousemove --window "$MAIN" 120 100 click 1
  sleep 0.3
  xdotool key F6
  # A Wine program takes a while to start on a busy machine.
  wait_until 20 started
}
wait_until 120 join_first_row || fail "joining the first server row started no game"
COMMAND_LINE=$(sed -n 1p "$GAME/launched.txt" | tr -d '\r')
FOLDER=$(sed -n 2p "$GAME/launched.txt" | tr -d '\r')
[[ $COMMAND_LINE =~ ^Vandor\.exe\ -join\ 127\.0\.9\.([0-9]+)\ -name\ \"quen\"\ -port\ ([0-9]+)\ $ ]] ||
  fail "game command line: '$COMMAND_LINE'"
[ "$FOLDER" = 'C:\Games\Vandor' ] || fail "game folder: '$FOLDER'"

game_window_gone() { ! xdotool search --onlyvisible --name 'Vandor\.exe' 2>/dev/null | grep -q .; }
wait_until 30 game_window_gone || fail "the game's stand-in left a window on screen"

# --- hidden, then ended from the tray ------------------------------------------
xdotool windowclose "$MAIN" 2>/dev/null || xdotool key --window "$MAIN" alt+F4
wait_until 10 sh -c "! xdotool search --onlyvisible --pid $PROGRAM --name '^Quenlo Server Browser\$' | grep -q ." ||
  fail "closing the main window did not hide it"
kill -0 "$PROGRAM" 2>/dev/null || fail "closing the main window ended the program"
# Wine shows icons in a window of its own when the desktop has no
# notification area; it appears with the first icon.
tray_window() { xdotool search --name '^Wine System Tray$' 2>/dev/null | sed -n 1p; }
has_tray() { [ -n "$(tray_window)" ]; }
wait_until 30 has_tray || fail "no tray"
TRAY=$(tray_window)
# The menu is a window of the program without a title that appears at the
# pointer: "Open", then "Exit". Its second half is Exit.
menu_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$PROGRAM" --class . 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$HEIGHT" -ge 20 ] && [ "$WIDTH" -ge 20 ] && { echo "$w"; return 0; }
  done
  return 1
}
has_menu() { [ -n "$(menu_window)" ]; }
tray_exit() {
  xdotool mousemove --window "$TRAY" 10 10 click 3
  wait_until 10 has_menu || return 1
  local menu
  menu=$(menu_window) || return 1
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4))
  sleep 0.3
  xdotool click 1
}
ended() { ! kill -0 "$PROGRAM" 2>/dev/null; }
# Exit takes the icon away first, so a second try can only reach a menu
# the first one missed.
{ tray_exit && wait_until 20 ended; } || { tray_exit; wait_until 30 ended; } || {
  screenshot "$E2E_TMP/tray-exit.png"
  xdotool search --pid "$PROGRAM" --name . getwindowname %@ >&2 2>/dev/null || true
  fail "Exit in the tray menu did not end the program"
}
[ -s "$E2E_TMP/work/quenlo_client_vars" ] || fail "no layout file in the working folder"
[ ! -e "$GAME/quenlo_client_vars" ] || fail "the layout file went to the game's folder"

# --- the end of the session --------------------------------------------------
# A logout asks every program whether the session may end, then ends it:
# the program lets it, writes its layout at once and ends.
rm -f "$E2E_TMP/work/quenlo_client_vars"
(cd "$E2E_TMP/work" && QUENLO_SERVER_HOST=$HOST exec wine "$QUENLO" >"$E2E_TMP/program2.log" 2>&1) &
PROGRAM=$!
E2E_PIDS+=("$PROGRAM")
wait_until 60 has_window "Quenlo Server Browser" || fail "no main window at the second start"
sleep 2
wine wineboot --end-session >/dev/null 2>&1 || true
wait_until 20 ended || fail "the end of the session did not end the program"
[ -s "$E2E_TMP/work/quenlo_client_vars" ] || fail "the end of the session wrote no layout file"
echo "ok"
