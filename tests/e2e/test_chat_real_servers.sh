#!/usr/bin/env bash
# The real program three times, side by side on one display: one copy talks
# to ngIRCd on 127.0.0.2:6667, one to InspIRCd on 127.0.0.3:6667 and one to
# ircd-hybrid on 127.0.0.4:6667, each with its own working folder and home. A scripted user talks to each copy
# (colours, an action, private messages, a nick change, a kick); the copy's
# chat logs must hold exactly the lines it showed, dated, without format
# codes, and the scripted user must receive what the copy typed.
. "$(dirname "$0")/lib.sh" "$@"

NICK=quen
CHANNEL='#e2e'
. "$(dirname "$0")/chat-lib.sh"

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
