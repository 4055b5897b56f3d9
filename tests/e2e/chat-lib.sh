# Shared by the chat end-to-end scripts, sourced after lib.sh: copies of the
# program each with its own working folder and home, their windows, typing
# into them, and their chat logs. The script sets NICK (the nickname the
# copies register with) and CHANNEL (the channel they join by default).
IRCCLIENT=$SRC/tools/irc/ircclient.py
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

start_program() {  # usage: start_program SIDE ADDRESS [STORED_NICK]
  local dir=$E2E_TMP/$1
  mkdir -p "$dir/home" "$dir/work"
  write_userdata "$dir/work/quenlo_client_userdata" "${3:-$NICK}"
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
join_channel() {  # usage: join_channel SIDE [CHANNEL]
  local dialog
  open_join_dialog "$1" || open_join_dialog "$1" || open_join_dialog "$1" || fail "$1: no Join Channel dialog"
  dialog=$(window_of "$1" "Join Channel")
  activate "$dialog"
  xdotool type --delay 20 "${2:-$CHANNEL}"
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
