#!/usr/bin/env bash
# The real program against ngIRCd, which echoes a JOIN as it was typed and
# then names the channel as it was created. A scripted user makes #Vandor;
# the program, whose stored nickname is "quen" followed by a space and more,
# joins it as #VANDOR. Its page must show and log what is said there in one
# file, speak under the server's spelling, follow a MODE line with several
# changes, answer a CTCP VERSION, show the server's refusal of a line in a
# moderated channel on the page, and send /msg.
. "$(dirname "$0")/lib.sh" "$@"

NICK=quen
CHANNEL='#VANDOR'
. "$(dirname "$0")/chat-lib.sh"

ADDRESS=127.0.0.7
start_server ng ngircd "$ADDRESS"
start_program ng "$ADDRESS" "quen with words after it"
wait_until 20 has_windows "Quenlo Server Browser" 1 || fail "the main window did not appear"
wait_until 20 registered "$ADDRESS" || fail "the program did not register as quen"

dir=$E2E_TMP/ng logs=$E2E_TMP/ng/work/chatlogs
python3 "$IRCCLIENT" --address "$ADDRESS" --nick pal --timeout 30 \
  --step "join #Vandor" --step "send NAMES #Vandor" --step "expect 366 pal #Vandor" \
  --step "expect ^:$NICK!\S+ JOIN :?#(?i:vandor)$" \
  --step "say #Vandor hello there" \
  --step "expect ^:$NICK!\S+ PRIVMSG #Vandor :hi pal$" \
  --step "send MODE #Vandor +ov $NICK $NICK" \
  --step "send PRIVMSG $NICK :\x01VERSION\x01" \
  --step "expect ^:$NICK!\S+ NOTICE pal :\x01VERSION Quenlo Server Browser \S+\x01$" \
  --step "send MODE #Vandor -ov+m $NICK $NICK" \
  --step "say #Vandor now moderated" \
  --step "expect ^:$NICK!\S+ PRIVMSG pal :done$" \
  --step "quit bye" >"$dir/peer.out" 2>&1 &
peer=$!
E2E_PIDS+=("$peer")

wait_until 15 grep -q " 366 pal " "$dir/peer.out" || fail "the scripted user did not make #Vandor"
join_channel ng
wait_until 15 logged "$logs/#VANDOR.txt" "<pal> hello there" || { cat "$dir/peer.out" >&2; fail "no channel lines on the page"; }
say_in_channel ng "hi pal"
wait_until 15 logged "$logs/#VANDOR.txt" "<pal> now moderated" || { cat "$dir/peer.out" >&2; fail "the mode changes did not arrive"; }
say_in_channel ng "refused line"
wait_until 15 logged "$logs/#VANDOR.txt" "Cannot send to channel" || fail "the refusal is not on the page"
say_in_channel ng "/msg pal done"
wait "$peer" || { cat "$dir/peer.out" >&2; fail "the scripted user's conversation failed"; }
wait_until 15 logged "$logs/#VANDOR.txt" "pal quit (" || fail "the quit was not logged"

normalised=$(normalised_log "$logs/#VANDOR.txt" | sed -E 's/^\[T\] pal![^ ]+ sets mode/[T] pal sets mode/')
expected=$(printf '\n%s' \
  "[T] You are now talking in #VANDOR." \
  "[T] <pal> hello there" \
  "[T] <quen> hi pal" \
  "[T] pal sets mode +o quen" \
  "[T] pal sets mode +v quen" \
  "[T] pal asked for CTCP VERSION." \
  "[T] pal sets mode -o quen" \
  "[T] pal sets mode -v quen" \
  "[T] pal sets mode +m" \
  "[T] <pal> now moderated" \
  "[T] <quen> refused line" \
  "[T] #Vandor Cannot send to channel" \
  "[T] -> *pal* done" \
  '[T] pal quit ("bye").')
if [ "$normalised" != "$expected" ]; then
  echo "--- expected" >&2; printf '%s\n' "$expected" >&2
  echo "--- found" >&2; printf '%s\n' "$normalised" >&2
  fail "the channel's log differs"
fi
[ "$(LC_ALL=C ls "$logs")" = "#VANDOR.txt" ] || fail "unexpected logs: $(ls "$logs")"
kill -0 "$(program_pid ng)" || fail "the program ended"
echo "ok"
