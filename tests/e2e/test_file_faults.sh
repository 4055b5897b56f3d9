#!/usr/bin/env bash
# The real program against damaged settings files and an unusable working
# folder. For every case it starts, shows its main window, keeps running
# without an "Error" box, takes a private message (logged when logging is
# on), and ends by File > Exit; the user data file is never changed. A
# working folder that cannot be written gives way to the per-user data
# folder, where the layout and the logs then go.
. "$(dirname "$0")/lib.sh" "$@"

unset XDG_DATA_HOME  # the data folder is the home folder's
IRCCLIENT=$SRC/tools/irc/ircclient.py
ADDRESS=127.0.0.6
NICK=fq

port_free() { ! (exec 3<>"/dev/tcp/$ADDRESS/6667") 2>/dev/null; }
wait_until 30 port_free || fail "$ADDRESS:6667 stays taken"
server=$("$SRC/tests/irc/start-server.sh" ngircd "$ADDRESS" 6667 "$E2E_TMP/server") || fail "ngircd did not start"
E2E_PIDS+=("$server")

# A valid user data file (base/UserSettings.h) with "Log Private Chat" on.
userdata() {  # usage: userdata NICK
  python3 - "$1" <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
sys.stdout.buffer.write(text(sys.argv[1].encode()) + text(b"") + text(b"")
                        + bytes([0, 1, 0, 1, 0]) + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
PY
}
random_bytes() { head -c "$1" /dev/urandom; }
layout() { python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<4i4B15i", 100, 80, 900, 700, 0, 0, 0, 0, *([200] * 15)))'; }

program_window() { xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null | sed -n 1p; }
has_program_window() { [ -n "$(program_window "$1" "$2")" ]; }

exit_program() {  # usage: exit_program PID  -- File > Exit (its last item)
  local main
  main=$(program_window "$1" "Quenlo Server Browser")
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+f >/dev/null 2>&1; sleep 0.3
  xdotool key Up Return >/dev/null 2>&1
  ! kill -0 "$1" 2>/dev/null
}

# CASE USERDATA LAYOUT FOLDER: USERDATA and LAYOUT are "valid", "none",
# "truncated", "huge-length", "oversized" or "random"; FOLDER is "normal",
# "read-only" or "logs-file" (a file named chatlogs where the folder goes).
run_case() {
  local name=$1 data=$2 lay=$3 folder=$4 dir=$E2E_TMP/$1 pid status
  mkdir -p "$dir/work" "$dir/home"
  case $data in
    valid) userdata "$NICK" ;;
    truncated) userdata "$NICK" | head -c 20 ;;
    huge-length) printf '\377\377\377\177'; userdata "$NICK" ;;
    oversized) userdata "$NICK"; random_bytes $((32 << 20)) ;;
    random) random_bytes 4096 ;;
  esac > "$dir/work/quenlo_client_userdata"
  case $lay in
    none) ;;
    valid) layout > "$dir/work/quenlo_client_vars" ;;
    truncated) layout | head -c 40 > "$dir/work/quenlo_client_vars" ;;
    oversized) { layout; random_bytes $((8 << 20)); } > "$dir/work/quenlo_client_vars" ;;
    random) random_bytes 76 > "$dir/work/quenlo_client_vars" ;;
  esac
  [ "$folder" = logs-file ] && echo "not a folder" > "$dir/work/chatlogs"
  cp -p "$dir/work/quenlo_client_userdata" "$dir/userdata.before"
  [ -e "$dir/work/chatlogs" ] && cp -p "$dir/work/chatlogs" "$dir/chatlogs.before"

  if [ "$folder" = read-only ]; then
    # Root writes through permissions, so the folder is mounted read-only in
    # a mount namespace of the program's own.
    if [ "$(id -u)" -eq 0 ]; then
      (cd "$dir" && HOME=$dir/home QUENLO_SERVER_HOST=$ADDRESS exec unshare --mount --propagation private \
         sh -c 'mount --bind work work && mount -o remount,bind,ro work && cd work && exec "$0"' "$QUENLO" \
         >"$dir/program.log" 2>&1) &
    else
      chmod a-w "$dir/work"
      (cd "$dir/work" && HOME=$dir/home QUENLO_SERVER_HOST=$ADDRESS exec "$QUENLO" >"$dir/program.log" 2>&1) &
    fi
  else
    (cd "$dir/work" && HOME=$dir/home QUENLO_SERVER_HOST=$ADDRESS exec "$QUENLO" >"$dir/program.log" 2>&1) &
  fi
  pid=$!
  E2E_PIDS+=("$pid")
  wait_until 20 has_program_window "$pid" "Quenlo Server Browser" || fail "$name: no main window"

  if [ "$data" = valid ] || [ "$data" = oversized ]; then
    # The stored nickname is used: the program registers and a private
    # message opens its window (and is logged where logging can work).
    wait_until 20 python3 "$IRCCLIENT" --address "$ADDRESS" --nick probe --timeout 3 \
      --step "send ISON $NICK" --step "expect 303 probe :$NICK" || fail "$name: the program did not register"
    python3 "$IRCCLIENT" --address "$ADDRESS" --nick pal --timeout 10 --step "say $NICK hello there" \
      --step "sleep 0.5" --step "quit bye" >/dev/null || fail "$name: the scripted user failed"
    wait_until 15 has_program_window "$pid" pal || fail "$name: no private window"
    if [ "$folder" = normal ]; then
      wait_until 10 grep -q "hello there" "$dir/work/chatlogs/pal.txt" || fail "$name: the message was not logged"
    elif [ "$folder" = read-only ]; then
      wait_until 10 grep -q "hello there" "$dir/home/.local/share/quenlo/chatlogs/pal.txt" ||
        fail "$name: the message was not logged in the data folder"
    fi
  else
    # A file that does not decode counts as absent: the first-run Options.
    wait_until 20 has_program_window "$pid" Options || fail "$name: no first-run Options dialog"
    xdotool windowactivate --sync "$(program_window "$pid" Options)" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Escape >/dev/null 2>&1 || true
  fi

  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$name: the program ended"
  ! has_program_window "$pid" Error || fail "$name: an Error box appeared"
  wait_until 15 exit_program "$pid" || fail "$name: File > Exit did not end the program"
  status=0; wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$dir/program.log" >&2; fail "$name: exit status $status"; }
  cmp -s "$dir/userdata.before" "$dir/work/quenlo_client_userdata" || fail "$name: the user data file changed"
  if [ "$folder" = logs-file ]; then
    cmp -s "$dir/chatlogs.before" "$dir/work/chatlogs" || fail "$name: the file named chatlogs changed"
  fi
  if [ "$folder" = read-only ]; then
    [ ! -e "$dir/work/quenlo_client_vars" ] || [ "$lay" != none ] || fail "$name: a layout file was written"
    [ ! -e "$dir/work/chatlogs" ] || fail "$name: a log folder was made in a read-only folder"
    [ "$(stat -c %s "$dir/home/.local/share/quenlo/quenlo_client_vars" 2>/dev/null)" = 76 ] ||
      fail "$name: Exit did not leave a 76-byte layout file in the data folder"
  elif [ "$(stat -c %s "$dir/work/quenlo_client_vars" 2>/dev/null)" != 76 ]; then
    fail "$name: Exit did not leave a 76-byte layout file"
  fi
  echo "$name: ok"
}

run_case plain                valid       none      normal
run_case userdata-truncated   truncated   valid     normal
run_case userdata-huge-length huge-length valid     normal
run_case userdata-oversized   oversized   valid     normal
run_case userdata-random      random      valid     normal
run_case layout-truncated     valid       truncated normal
run_case layout-oversized     valid       oversized normal
run_case layout-random        valid       random    normal
run_case folder-read-only     valid       none      read-only
run_case chatlogs-is-a-file   valid       valid     logs-file
echo "ok"
