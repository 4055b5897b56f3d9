#!/usr/bin/env bash
# Retakes the README's screenshots on a private Xvfb: the main window with a
# live channel, the Options dialog and a private window. Everything runs on
# loopback: a development global server with game servers (tools/devnet), a
# chat server (ngircd) with scripted users (tools/irc), and build/quenlo in a
# throwaway working folder.
#
#   tools/screenshots.sh [OUTPUT_DIR]     (default docs/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUENLO_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
. "$root/tools/xvfb-lib.sh"

pids=()
tmp=$(mktemp -d /tmp/quenlo-shots.XXXXXX)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM
fail() { echo "screenshots: $*" >&2; exit 1; }
wait_until() {  # SECONDS COMMAND...
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | sed -n 1p; }
has_window() { [ -n "$(window_of "$1")" ]; }
# The window with its frame, as the window manager draws it.
shoot() {  # WINDOW FILE
  import -frame -window "$1" "$2"
  echo "wrote $2"
}

for tool in Xvfb openbox xdotool import ngircd; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps)"
done
[ -x "$build/quenlo" ] && [ -x "$build/tools/devnet/quenlo-devnet" ] || fail "build first (make build)"
mkdir -p "$out" "$tmp/work"

start_xvfb DISPLAY xvfb_pid; export DISPLAY; pids+=("$xvfb_pid")
start_wm "$DISPLAY" wm_pid; pids+=("$wm_pid")
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 HOME=$tmp/home
mkdir -p "$HOME"

# An address of its own, so that a development network already running on
# 127.0.0.1 is not in the way.
host=127.0.0.90
"$build/tools/devnet/quenlo-devnet" --bind "$host" --first-address 127.0.90.1 --servers 40 --seed 11 --static \
  --quiet >"$tmp/devnet.out" 2>&1 &
pids+=("$!")
wait_until 10 grep -q ready "$tmp/devnet.out" || fail "the development global server did not start"
"$root/tests/irc/start-server.sh" ngircd "$host" 6667 "$tmp/ircd" >"$tmp/ircd.pid" || fail "ngircd did not start"
pids+=("$(tail -1 "$tmp/ircd.pid")")
python3 "$root/tools/irc/chatbots.py" --address "$host" --port 6667 --channel "#vandor" --seed 5 --pace 0.8 \
  >"$tmp/chatbots.log" 2>&1 &
pids+=("$!")

# A user data file with the nickname "Quen" (no first-run dialog).
printf '\4\0\0\0Quen\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' >"$tmp/work/quenlo_client_userdata"
(cd "$tmp/work" && QUENLO_SERVER_HOST=$host exec "$build/quenlo") >"$tmp/quenlo.log" 2>&1 &
pids+=("$!")
wait_until 20 has_window "Quenlo Server Browser" || fail "the main window did not appear"
main=$(window_of "Quenlo Server Browser")
xdotool windowsize "$main" 1000 760 windowmove "$main" 260 30
sleep 2  # registration with the chat server, the first status replies

# Chat > Join Channel, "#vandor".
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+c j
wait_until 10 has_window "Join Channel" || fail "no Join Channel dialog"
xdotool windowactivate --sync "$(window_of "Join Channel")"
xdotool type --delay 30 "#vandor"
xdotool key Return
# Let the scripted users talk for a while, and pick a server.
sleep 12
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 120 100 click 1
sleep 1
# Start a reply to the channel, to show a nickname completed with Tab.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" 300 $((HEIGHT - 40)) click 1
xdotool type --delay 40 "Tha"
xdotool key Tab
xdotool type --delay 40 "ready when you are"
sleep 1
shoot "$main" "$out/main-window.png"

# Rest the mouse on a server whose name is cut, for its tooltip; GTK puts
# the tooltip under the pointer, centred, so the picture is taken from the
# screen around it.
xdotool mousemove --window "$main" 90 124
sleep 0.3
xdotool mousemove --window "$main" 92 125
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "640x110+$((X - 175))+$((Y + 100))" +repage "$out/server-tooltip.png"
echo "wrote $out/server-tooltip.png"
xdotool mousemove --window "$main" 500 650
xdotool key ctrl+a BackSpace

# File > Options.
xdotool key --clearmodifiers alt+f o
wait_until 10 has_window "Options" || fail "no Options dialog"
sleep 1
shoot "$(window_of "Options")" "$out/options.png"
xdotool windowactivate --sync "$(window_of "Options")"
xdotool key Escape
wait_until 10 sh -c "! xdotool search --onlyvisible --name '^Options\$' >/dev/null" || true

# A private message from a player, answered in its window.
python3 "$root/tools/irc/ircclient.py" --address "$host" --port 6667 --nick Edda_ --timeout 30 \
  --step "say Quen are you joining the Harrowfield round? we need one more" \
  --step "expect PRIVMSG Edda_ :" \
  --step "say Quen great, see you there" --step "sleep 5" >"$tmp/edda.log" 2>&1 &
pids+=("$!")
wait_until 15 sh -c "xdotool search --name '^Edda_\$' >/dev/null" || fail "no private window"
private=$(xdotool search --name '^Edda_$' | sed -n 1p)
xdotool windowactivate --sync "$private"
xdotool windowsize "$private" 520 300
sleep 1
xdotool type --delay 40 "sure, give me a minute"
xdotool key Return
sleep 2
shoot "$private" "$out/private-window.png"
