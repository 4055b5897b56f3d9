#!/usr/bin/env bash
# The real program three times, side by side on one display: one copy talks
# to ngIRCd on 127.0.0.2:6667, one to InspIRCd on 127.0.0.3:6667 and one to
# ircd-hybrid on 127.0.0.4:6667, each with its own working folder and home. A scripted user talks to each copy
# (colours, an action, private messages, a nick change, a kick); the copy's
# chat logs must hold exactly the lines it showed, dated, without format
# codes, and the scripted user must receive what the copy typed.
. "$(dirname "$0")/lib.sh" "$@"

IRCCLIENT=$SRC/tools/irc/ircclient.py
NICK=quen
CHANNEL='#e2e'
TODAY=$(date +%d/%m/%Y)

# A user data file (base/UserSettings.h): nickname, empty game path and
# parameters, then the flags with "Log Chat" and "Log Private Chat" on.
write_userdata() {  # usage: write_userdata FILE NICK
  python3 - "$1" "$2" <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
data = (text(sys.argv[2].encode()) + text(b"") + text(b"")
        + bytes([0, 1, 1, 1, 0]) + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
open(sys.argv[1], "wb").write(data)
PY
}

port_free() { ! (exec 3<>"/dev/tcp/$1/6667") 2>/dev/null; }

# The chat port is fixed: a run that is just ending may still hold it.
start_server() {  # usage: start_server SIDE KIND ADDRESS
  local pid
  wait_until 30 port_free "$3" || fail "$3:6667 stays taken"
  pid=$("$SRC/tests/irc/start-server.sh" "$2" "$3" 6667 "$E2E_TMP/$1/server") || fail "$2 did not start"
  E2E_PIDS+=("$pid")
}

start_program() {  # usage: start_program SIDE ADDRESS
  local dir=$E2E_TMP/$1
  mkdir -p "$dir/home" "$dir/work"
  write_userdata "$dir/work/quenlo_client_userdata" "$NICK"
  (cd "$dir/work" && HOME=$dir/home QUENLO_SERVER_HOST=$2 exec "$QUENLO" >"$dir/program.log" 2>&1) &
  E2E_PIDS+=("$!")
  printf -v "pid_$1" '%s' "$!"
}

program_pid() { local v="pid_$1"; echo "${!v}"; }

# The first window of a copy with exactly this title (minimised ones too).
window_of() {  # usage: window_of SIDE TITLE
  xdotool search --all --pid "$(program_pid "$1")" --name "^$2\$" 2>/dev/null | sed -n 1p
}
has_window() { [ -n "$(window_of "$1" "$2")" ]; }

registered() {  # usage: registered ADDRESS
  python3 "$IRCCLIENT" --address "$1" --nick probe --timeout 3 --step "send ISON $NICK" --step "expect 303 probe :$NICK"
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

# Chat menu, Join Channel, the channel's name, Return. A menu that was not
# open yet when "j" came is closed and opened again.
open_join_dialog() {  # usage: open_join_dialog SIDE
  activate "$(window_of "$1" "Quenlo Server Browser")"
  xdotool key --clearmodifiers alt+c
  sleep 0.2
  xdotool key j
  wait_until 3 has_window "$1" "Join Channel" && return
  xdotool key Escape Escape
  return 1
}
join_channel() {  # usage: join_channel SIDE
  local dialog
  open_join_dialog "$1" || open_join_dialog "$1" || open_join_dialog "$1" || fail "$1: no Join Channel dialog"
  dialog=$(window_of "$1" "Join Channel")
  activate "$dialog"
  xdotool type --delay 20 "$CHANNEL"
  xdotool key Return
}

# Clicks into the input line of the channel page (at the foot of the page,
# just above the tabs) and types a line.
say_in_channel() {  # usage: say_in_channel SIDE TEXT
  local main
  main=$(window_of "$1" "Quenlo Server Browser")
  activate "$main"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --window "$main" 60 $((HEIGHT - 43)) click 1
  xdotool type --delay 20 "$2"
  xdotool key Return
}

# A private window keeps the keyboard focus in its input line.
say_in_private() {  # usage: say_in_private SIDE PEER TEXT
  activate "$(window_of "$1" "$2")"
  xdotool type --delay 20 "$3"
  xdotool key Return
}

logged() { grep -qF -- "$2" "$1" 2>/dev/null; }

# A log with its dates and times replaced by "[T]", after checking that
# each entry is dated today (or yesterday's date, if the run spans midnight).
normalised_log() {  # usage: normalised_log FILE
  local dates
  dates=$(grep -oE '^\[[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\] ' "$1" | cut -c2-11 | sort -u)
  for d in $dates; do
    [ "$d" = "$TODAY" ] || [ "$d" = "$(date +%d/%m/%Y)" ] || fail "$1: entry dated $d"
  done
  sed -E 's#^\[[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\] #[T] #' "$1"
}

# Every entry begins on a line of its own: the file starts with an empty
# line and has no line break at its end.
check_log() {  # usage: check_log FILE LINE...
  local file=$1; shift
  local expected
  expected=$(printf '\n%s' "$@")
  if ! cmp -s <(normalised_log "$file") <(printf '%s' "$expected"); then
    echo "--- expected $file" >&2; printf '%s\n' "$expected" >&2
    echo "--- found" >&2; cat -A "$file" >&2; echo >&2
    fail "$file differs"
  fi
}

# One scripted conversation with the copy of SIDE; QUIT_REASON is how that
# server relays the reason "done".
converse() {  # usage: converse SIDE ADDRESS QUIT_REASON
  local side=$1 address=$2 reason=$3 dir=$E2E_TMP/$1 logs=$E2E_TMP/$1/work/chatlogs
  python3 "$IRCCLIENT" --address "$address" --nick pal --timeout 30 \
    --step "join $CHANNEL" --step "send NAMES $CHANNEL" --step "expect 366 pal $CHANNEL" \
    --step "expect ^:$NICK!\S+ JOIN :?$CHANNEL" \
    --step 'say #e2e \x02bold\x02 and \x0304,01colour\x03 done' \
    --step 'act #e2e waves \x1funderlined\x1f' \
    --step "expect ^:$NICK!\S+ PRIVMSG $CHANNEL :hello pal$" \
    --step 'say quen psst \x1dprivate\x1d' \
    --step "expect ^:$NICK!\S+ PRIVMSG pal :thanks$" \
    --step "nick pal2" \
    --step "say $NICK after the rename" \
    --step "send KICK $CHANNEL $NICK :bye now" \
    --step "expect ^:pal2!\S+ KICK $CHANNEL $NICK" \
    --step "expect ^:$NICK!\S+ JOIN :?$CHANNEL" \
    --step "say $CHANNEL welcome back" \
    --step "quit done" >"$dir/peer.out" 2>&1 &
  local peer=$!
  E2E_PIDS+=("$peer")

  wait_until 15 grep -q " 366 pal " "$dir/peer.out" || fail "$side: the scripted user did not join"
  join_channel "$side"
  wait_until 15 logged "$logs/$CHANNEL.txt" "pal waves underlined" || fail "$side: no channel lines in the log"
  say_in_channel "$side" "hello pal"
  wait_until 15 logged "$logs/$CHANNEL.txt" "<quen> hello pal" ||
    fail "$side: the typed line did not reach the page's input line"
  wait_until 15 has_window "$side" pal || fail "$side: no private window for pal"
  wait_until 15 logged "$logs/pal.txt" "psst private" || fail "$side: no private line in the log"
  say_in_private "$side" pal "thanks"
  wait_until 15 logged "$logs/pal.txt" "<quen> thanks" || fail "$side: the typed line did not reach the private window"
  wait_until 20 grep -q " KICK $CHANNEL $NICK" "$dir/peer.out" || { cat "$dir/peer.out" >&2; fail "$side: no kick"; }
  join_channel "$side"
  wait "$peer" || { cat "$dir/peer.out" >&2; fail "$side: the scripted user's conversation failed"; }
  wait_until 15 logged "$logs/$CHANNEL.txt" "pal2 quit (" || fail "$side: the quit was not logged"
  wait_until 15 logged "$logs/pal2.txt" "pal2 quit (" || fail "$side: the quit was not logged privately"

  # The kick closed the page: joining again opens a new one ("You are now
  # talking in"), not the old one ("Rejoined channel").
  check_log "$logs/$CHANNEL.txt" \
    "[T] You are now talking in #e2e." \
    "[T] <pal> bold and colour done" \
    "[T] pal waves underlined" \
    "[T] <quen> hello pal" \
    "[T] pal is now known as pal2." \
    "[T] You are now talking in #e2e." \
    "[T] <pal2> welcome back" \
    "[T] pal2 quit ($reason)."
  check_log "$logs/pal.txt" \
    "[T] <pal> psst private" \
    "[T] <quen> thanks"
  # After the nick change the same window logs under the new name.
  check_log "$logs/pal2.txt" \
    "[T] pal is now known as pal2." \
    "[T] <pal2> after the rename" \
    "[T] pal2 quit ($reason)."
  [ "$(LC_ALL=C ls "$logs")" = "$(printf '%s\n' "#e2e.txt" pal.txt pal2.txt)" ] || fail "$side: unexpected logs: $(ls "$logs")"
}

start_server ng ngircd 127.0.0.2
start_server insp inspircd 127.0.0.3
start_server hyb hybrid 127.0.0.4
start_program ng 127.0.0.2
start_program insp 127.0.0.3
start_program hyb 127.0.0.4
wait_until 20 has_windows "Quenlo Server Browser" 3 || fail "the three main windows did not appear"
wait_until 20 registered 127.0.0.2 || fail "the copy on ngIRCd did not register"
wait_until 20 registered 127.0.0.3 || fail "the copy on InspIRCd did not register"
wait_until 20 registered 127.0.0.4 || fail "the copy on ircd-hybrid did not register"

converse ng 127.0.0.2 '"done"'
converse insp 127.0.0.3 'Quit: done'
converse hyb 127.0.0.4 'Quit: done'
for side in ng insp hyb; do kill -0 "$(program_pid "$side")" || fail "the copy on $side ended"; done
echo "ok"
