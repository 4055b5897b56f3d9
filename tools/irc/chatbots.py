#!/usr/bin/env python3
"""Scripted chat users for the development network.

A handful of Vandor players connect to the chat server, join a channel and
keep it lively at a gentle pace: messages with colours, bold, italics and
underlines, actions, parts and rejoins, nickname changes and back, the odd
quit and return. They greet people who join, answer private messages, and
answer a private "!topic", "!voice" or "!op" (so that a tester can see mode
changes and topics arrive; modes need a player who is an operator, and
operators pass their status on to players who join). They run until killed (SIGTERM or Ctrl-C makes
them quit politely) and reconnect when the server goes away.

    tools/irc/chatbots.py [--address 127.0.0.1] [--port 6667]
                          [--channel '#vandor'] [--seed N] [--bots N]
                          [--pace SECONDS] [--actions N] [--verbose]

--actions ends the run after that many scripted actions (for quick checks).
"""

import argparse
import os
import random
import select
import signal
import sys
import time

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ircclient import IrcClient, IrcError  # noqa: E402

BOLD, COLOUR, ITALIC, UNDERLINE, RESET = "\x02", "\x03", "\x1d", "\x1f", "\x0f"

PLAYERS = ["Tharn", "Mirelle", "Oskvar", "Lysa", "Brannoc", "Quill", "Edda", "Corvin"]

LINES = [
    "anyone up for a round on Harrowfield?",
    "that last map was brutal",
    "who is hosting tonight?",
    "ping to the EU server is fine for me",
    "gg everyone",
    "I keep spawning next to the river, is that a bug?",
    "new patch notes are up",
    "brb, getting tea",
    "the north bridge is the key on Stonereach",
    "Vandor 1.4 feels much smoother",
    "my clan is recruiting, pm me",
    "did the server reset?",
    "lol",
    "nice shot earlier",
    "does anyone have the old map pack?",
    "10 more minutes and I am in",
]

ACTIONS = [
    "waves", "stretches", "sharpens a sword", "checks the server list", "yawns", "grins",
    "hands out tea", "is lagging", "salutes", "looks around",
]

GREETINGS = ["welcome, {}!", "hi {} o/", "hey {}, good to see you", "{}: evening!"]
PRIVATE_REPLIES = ["hi! {}", "got it: {}", "sure, {}", "heh, {}"]


def decorate(rng, text):
    """Wraps words of text in colour and style codes, now and then."""
    words = text.split(" ")
    for i, word in enumerate(words):
        roll = rng.random()
        if roll < 0.12:
            fg = rng.randrange(16)
            code = "%s%02d" % (COLOUR, fg) if rng.random() < 0.5 else "%s%d" % (COLOUR, fg)
            if rng.random() < 0.3:
                code += ",%02d" % rng.randrange(16)
            words[i] = code + word + COLOUR
        elif roll < 0.18:
            words[i] = BOLD + word + BOLD
        elif roll < 0.21:
            words[i] = UNDERLINE + word + UNDERLINE
        elif roll < 0.24:
            words[i] = ITALIC + word + ITALIC
        elif roll < 0.25:
            words[i] = BOLD + COLOUR + "04" + word + RESET
    return " ".join(words)


class Bot:
    def __init__(self, name, args, rng):
        self.name = name
        self.args = args
        self.rng = rng
        self.client = None
        self.in_channel = False
        self.away_name = None       # the other nick while changed
        self.back_at = None         # when to come back from a part, quit or nick change
        self.back_action = None
        self.retry_at = 0.0
        self.attempt = 0            # taken nicks make the next connect try another
        self.is_op = False          # channel operator in the channel

    @property
    def nick(self):
        return self.client.nick if self.client else self.name

    def log(self, text):
        if self.args.verbose:
            print("%s %s: %s" % (time.strftime("%H:%M:%S"), self.name, text), flush=True)

    def online(self):
        return self.client is not None and self.client.sock is not None

    def connect(self):
        nick = self.name + "_" * (self.attempt % 3)
        self.client = IrcClient(self.args.address, self.args.port, nick=nick,
                                realname="Vandor player", timeout=10)
        try:
            self.client.connect()
            self.client.register()
            self.client.join(self.args.channel)
            self.in_channel = True
            self.attempt = 0
            # The join burst was read while waiting for it: the names show
            # whether we opened the channel (and are its operator).
            self.is_op = any(l.command == "353" and "@" + nick in l.param(-1).split(" ")
                             for l in self.client.history)
            self.log("connected as %s and joined" % nick)
        except (OSError, IrcError) as e:
            self.log("cannot connect: %s" % e)
            self.client.close()
            self.client = None
            self.attempt += 1
            self.retry_at = time.monotonic() + 5 + self.rng.random() * 5

    def lost(self):
        """The link went (our quit, or the server's doing)."""
        self.client = None
        self.in_channel = False
        self.is_op = False
        self.away_name = None
        self.back_at = self.back_action = None
        self.retry_at = max(self.retry_at, time.monotonic() + 5)

    def fileno(self):
        return self.client.sock.fileno()

    def send(self, line):
        try:
            self.client.send(line)
        except OSError:
            self.client.close()

    def say(self, text):
        self.send("PRIVMSG %s :%s" % (self.args.channel, decorate(self.rng, text)))

    # --- scripted actions ---

    def act(self, all_bots):
        if not self.in_channel:
            return
        roll = self.rng.random()
        if roll < 0.55:
            self.say(self.rng.choice(LINES))
        elif roll < 0.75:
            self.send("PRIVMSG %s :\x01ACTION %s\x01" % (self.args.channel, self.rng.choice(ACTIONS)))
        elif roll < 0.83:
            self.send("PART %s :%s" % (self.args.channel, self.rng.choice(["brb", "food", "later", ""])))
            self.in_channel = False
            self.is_op = False
            self.later("rejoin", 10, 40)
        elif roll < 0.91 and self.away_name is None:
            self.away_name = self.name + self.rng.choice(["_afk", "|away", "^"])
            self.send("NICK %s" % self.away_name)
            self.later("nick back", 15, 60)
        elif roll < 0.95:
            others = [b.nick for b in all_bots if b is not self and b.online()]
            if others:
                self.say("%s: %s" % (self.rng.choice(others), self.rng.choice(LINES)))
        else:
            self.send("QUIT :%s" % self.rng.choice(["Connection reset by peer", "gotta go", "bye all"]))
            self.in_channel = False
            self.retry_at = time.monotonic() + self.rng.uniform(20, 60)

    def later(self, what, low, high):
        self.back_action = what
        self.back_at = time.monotonic() + self.rng.uniform(low, high)

    def due(self, now):
        if self.back_at is None or now < self.back_at:
            return
        what, self.back_at, self.back_action = self.back_action, None, None
        if what == "rejoin" and self.online():
            self.send("JOIN %s" % self.args.channel)
            self.in_channel = True
        elif what == "nick back" and self.online():
            self.send("NICK %s" % self.name)
            self.away_name = None

    # --- reacting to what others do ---

    def handle(self, line, bot_names, pending):
        c = self.client
        if line.command == "353" and line.param(2) == self.args.channel:
            if "@" + c.nick in line.param(-1).split(" "):
                self.is_op = True
        elif line.command == "MODE" and line.param(0) == self.args.channel and line.param(2) == c.nick:
            if line.param(1) in ("+o", "-o"):
                self.is_op = line.param(1) == "+o"
        elif line.command == "PART" and line.nick == c.nick:
            self.is_op = False
        elif line.command == "KICK" and line.param(1) == c.nick:
            self.is_op = False
            self.in_channel = False
            self.later("rejoin", 5, 20)
        elif line.command == "JOIN" and line.nick in bot_names and line.nick != c.nick:
            # Operators hand their status on to fellow players, so that
            # someone can always answer !voice and !op.
            if self.is_op and self.rng.random() < 0.7:
                pending.append((time.monotonic() + self.rng.uniform(1, 5), self,
                                "MODE %s +o %s" % (self.args.channel, line.nick), None))
        elif line.command == "NICK" and line.nick == c.nick:
            c.nick = line.param(0)
        elif line.command == "433":
            # The other nick is taken: stay as we are.
            self.away_name = None
            if self.back_action == "nick back":
                self.back_at = self.back_action = None
        elif line.command == "JOIN" and line.nick not in bot_names and line.nick != c.nick:
            if self.rng.random() < 0.5:
                pending.append((time.monotonic() + self.rng.uniform(1, 4), self,
                                self.rng.choice(GREETINGS).format(line.nick), self.args.channel))
        elif line.command == "PRIVMSG" and line.param(0) == c.nick and line.nick not in bot_names:
            text = line.param(-1)
            self.log("private from %s: %r" % (line.nick, text))
            if text.startswith("!topic"):
                self.send("TOPIC %s :%s" % (self.args.channel, decorate(self.rng, self.rng.choice(LINES))))
            elif text.startswith(("!voice", "!op")) and not self.is_op:
                pending.append((time.monotonic() + 1, self, "ask someone with @ in front of the name", line.nick))
            elif text.startswith("!voice"):
                self.send("MODE %s +v %s" % (self.args.channel, line.nick))
            elif text.startswith("!op"):
                self.send("MODE %s +o %s" % (self.args.channel, line.nick))
            else:
                reply = self.rng.choice(PRIVATE_REPLIES).format(text.strip("\x01"))
                pending.append((time.monotonic() + self.rng.uniform(1, 3), self, reply, line.nick))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Scripted chat users for the development network.")
    ap.add_argument("--address", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=6667)
    ap.add_argument("--channel", default="#vandor")
    ap.add_argument("--seed", type=int, default=None, help="random seed (default: from the clock)")
    ap.add_argument("--bots", type=int, default=4, help="how many users (at most %d)" % len(PLAYERS))
    ap.add_argument("--pace", type=float, default=6.0, help="mean seconds between scripted actions")
    ap.add_argument("--actions", type=int, default=0, help="stop after this many actions (0: run forever)")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args(argv)

    rng = random.Random(args.seed)
    bots = [Bot(name, args, random.Random(rng.random())) for name in PLAYERS[:max(1, min(args.bots, len(PLAYERS)))]]
    names = {b.name + tail for b in bots for tail in ("", "_", "__", "_afk", "|away", "^")}

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(True))

    for b in bots:
        b.connect()
        time.sleep(rng.uniform(0.2, 1.0))

    pending = []  # (when, bot, text, target)
    next_action = time.monotonic() + rng.expovariate(1.0 / args.pace)
    done = 0
    while not stopping:
        now = time.monotonic()
        for b in bots:
            if b.client is None and now >= b.retry_at:
                b.connect()
            b.due(now)
        for item in [p for p in pending if p[0] <= now]:
            pending.remove(item)
            _, bot, text, target = item
            if bot.online():
                # A target of None means text is a raw line.
                if target is None:
                    bot.send(text)
                else:
                    # Private answers stay plain, so a tester can match them.
                    bot.send("PRIVMSG %s :%s" % (target, decorate(rng, text) if target.startswith("#") else text))
        if now >= next_action:
            live = [b for b in bots if b.online() and b.in_channel]
            if live:
                rng.choice(live).act(bots)
                done += 1
                if args.actions and done >= args.actions:
                    break
            next_action = now + min(4 * args.pace, rng.expovariate(1.0 / args.pace))

        live = [b for b in bots if b.online()]
        wake = min([next_action, now + 1.0] + [p[0] for p in pending])
        try:
            ready, _, _ = select.select(live, [], [], max(0.0, wake - time.monotonic())) if live else ([], [], [])
        except InterruptedError:
            continue
        if not live:
            time.sleep(max(0.0, min(1.0, wake - time.monotonic())))
        for b in ready:
            b.client.poll()
            for line in b.client.backlog:
                b.handle(line, names, pending)
            b.client.drain()
            if b.client.sock is None:
                b.log("link lost")
                b.lost()

    for b in bots:
        if b.online():
            try:
                b.client.quit("bye", timeout=2)
            except (OSError, IrcError):
                b.client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
