#!/usr/bin/env python3
"""A small scripted IRC client for end-to-end tests and the development network.

Library use:

    from ircclient import IrcClient
    with IrcClient("127.0.0.1", 6667, nick="ann") as c:
        c.register()
        c.join("#vandor")
        c.privmsg("#vandor", "hello")
        line = c.expect(r"PRIVMSG #vandor :hi", timeout=10)

Text is bytes: every line is read and written as Latin-1, so each byte maps
to one character and back, and colour codes or stray 8-bit bytes pass
unchanged. PINGs from the server are answered while waiting.

Command line: connect, register, then run a script of steps given with
--step (repeatable) or read from standard input with --script -:

    send RAW            write RAW + CR LF (Python escapes such as \\x03 work)
    say TARGET TEXT     PRIVMSG TARGET :TEXT
    act TARGET TEXT     CTCP ACTION
    notice TARGET TEXT  NOTICE TARGET :TEXT
    join CHANNEL        JOIN and wait for the server's confirmation
    part CHANNEL [WHY]  PART
    nick NEW            NICK and wait for the confirmation
    expect REGEX        wait (up to --timeout) for a received line matching REGEX
    absent REGEX SECS   fail if a line matching REGEX arrives within SECS
    sleep SECS          keep reading (and answering PINGs) for SECS
    quit [WHY]          QUIT and wait for the server to close the link

The exit status is 0 when every step succeeded, 1 when a step failed (the
reason goes to standard error), 2 for a connection or usage error.
"""

import argparse
import codecs
import re
import select
import socket
import sys
import time

ENCODING = "latin-1"


class Line:
    """One received line, split like RFC 1459 describes it."""

    def __init__(self, raw):
        self.raw = raw
        self.prefix = ""
        self.params = []
        rest = raw
        if rest.startswith(":"):
            self.prefix, _, rest = rest[1:].partition(" ")
        trailing = None
        if " :" in rest:
            rest, _, trailing = rest.partition(" :")
        elif rest.startswith(":"):
            trailing = rest[1:]
            rest = ""
        words = rest.split()
        self.command = words[0] if words else ""
        self.params = words[1:]
        if trailing is not None:
            self.params.append(trailing)

    @property
    def nick(self):
        """The sender's nickname for a user prefix, else the whole prefix."""
        return self.prefix.split("!", 1)[0]

    def param(self, index, default=""):
        """params[index] (negative counts from the end), or default."""
        if -len(self.params) <= index < len(self.params):
            return self.params[index]
        return default

    def __repr__(self):
        return "Line(%r)" % self.raw


class IrcError(Exception):
    pass


class IrcTimeout(IrcError):
    pass


class IrcClient:
    def __init__(self, address="127.0.0.1", port=6667, nick="tester", user=None,
                 realname="Quenlo test client", timeout=10.0, log=None):
        self.address = address
        self.port = port
        self.nick = nick
        self.user = user or nick
        self.realname = realname
        self.timeout = timeout
        self.log = log  # a file to echo traffic to, or None
        self.sock = None
        self.pending = b""
        self.backlog = []   # received lines not yet consumed by expect()
        self.history = []   # every received line, in order
        self.closed = False

    # --- connection ---

    def connect(self):
        self.sock = socket.create_connection((self.address, self.port), timeout=self.timeout)
        self.sock.setblocking(False)
        return self

    def close(self):
        if self.sock is not None:
            try:
                self.sock.close()
            finally:
                self.sock = None
                self.closed = True

    def __enter__(self):
        if self.sock is None:
            self.connect()
        return self

    def __exit__(self, *exc):
        self.close()

    # --- writing ---

    def send_raw(self, data):
        if isinstance(data, str):
            data = data.encode(ENCODING)
        if self.log:
            self.log.write(">> %r\n" % data)
            self.log.flush()
        self.sock.setblocking(True)
        try:
            self.sock.sendall(data)
        finally:
            self.sock.setblocking(False)

    def send(self, line):
        """Writes one line; CR LF is added."""
        if isinstance(line, bytes):
            line = line.decode(ENCODING)
        self.send_raw(line + "\r\n")

    def privmsg(self, target, text):
        self.send("PRIVMSG %s :%s" % (target, text))

    def action(self, target, text):
        self.send("PRIVMSG %s :\x01ACTION %s\x01" % (target, text))

    def notice(self, target, text):
        self.send("NOTICE %s :%s" % (target, text))

    # --- reading ---

    def _fill(self, deadline):
        """Reads what is there (waiting until deadline); False once the link is closed."""
        if self.sock is None:
            return False
        wait = max(0.0, deadline - time.monotonic())
        ready, _, _ = select.select([self.sock], [], [], wait)
        if not ready:
            return True
        try:
            data = self.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return True
        except OSError:
            data = b""
        if not data:
            self.close()
            return False
        self.pending += data
        while b"\r\n" in self.pending:
            raw, self.pending = self.pending.split(b"\r\n", 1)
            text = raw.decode(ENCODING)
            line = Line(text)
            if self.log:
                self.log.write("<< %r\n" % raw)
                self.log.flush()
            self.history.append(line)
            if line.command == "PING" and not line.prefix:
                self.send("PONG :%s" % line.param(-1))
            self.backlog.append(line)
        return True

    def read_line(self, timeout=None):
        """The next received line, or None when none came within timeout."""
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while not self.backlog:
            if time.monotonic() >= deadline or not self._fill(deadline):
                break
        return self.backlog.pop(0) if self.backlog else None

    def expect(self, match, timeout=None):
        """Waits for a line for which match (a regex on the raw text, or a
        predicate on Line) holds; lines before it are consumed. Raises
        IrcTimeout when none came in time."""
        test = _matcher(match)
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while True:
            while self.backlog:
                line = self.backlog.pop(0)
                if test(line):
                    return line
            if time.monotonic() >= deadline:
                raise IrcTimeout("no line matching %r within the time limit" % (match,))
            if not self._fill(deadline):
                raise IrcError("link closed while waiting for %r" % (match,))

    def absent(self, match, seconds):
        """Reads for seconds; raises IrcError if a matching line arrives."""
        test = _matcher(match)
        deadline = time.monotonic() + seconds
        while True:
            while self.backlog:
                line = self.backlog.pop(0)
                if test(line):
                    raise IrcError("unexpected line %r" % line.raw)
            if time.monotonic() >= deadline or not self._fill(deadline):
                return

    def poll(self):
        """Reads what has arrived, without waiting; False once the link is closed."""
        return self._fill(time.monotonic())

    def idle(self, seconds):
        """Keeps reading (and answering PINGs) for seconds; lines stay in the backlog."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self._fill(deadline):
            pass

    def drain(self):
        """Forgets the lines received so far."""
        self.backlog.clear()

    # --- conversations ---

    def register(self, nick=None, timeout=None):
        """NICK + USER; waits for 001. Returns the nick the server confirmed."""
        if self.sock is None:
            self.connect()
        if nick:
            self.nick = nick
        self.send("NICK %s" % self.nick)
        self.send("USER %s 0 * :%s" % (self.user, self.realname))
        line = self.expect(lambda l: l.command in ("001", "432", "433", "ERROR"), timeout)
        if line.command != "001":
            raise IrcError("registration refused: %s" % line.raw)
        self.nick = line.param(0, self.nick)
        return self.nick

    def join(self, channel, wait=True, timeout=None):
        self.send("JOIN %s" % channel)
        if wait:
            self.expect(lambda l: l.command == "JOIN" and l.nick == self.nick
                        and channel in (l.param(0), l.param(-1)), timeout)
            # The names list ends the join burst.
            self.expect(lambda l: l.command == "366", timeout)

    def part(self, channel, reason=None, wait=True, timeout=None):
        self.send("PART %s" % channel + (" :%s" % reason if reason else ""))
        if wait:
            self.expect(lambda l: l.command == "PART" and l.nick == self.nick, timeout)

    def change_nick(self, new, wait=True, timeout=None):
        self.send("NICK %s" % new)
        if wait:
            line = self.expect(lambda l: (l.command == "NICK" and l.nick == self.nick)
                               or l.command in ("432", "433"), timeout)
            if line.command != "NICK":
                raise IrcError("nick change refused: %s" % line.raw)
        self.nick = new

    def quit(self, reason="bye", timeout=None):
        self.send("QUIT :%s" % reason)
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while self._fill(deadline) and time.monotonic() < deadline:
            pass
        self.close()


def _matcher(match):
    if callable(match):
        return match
    pattern = re.compile(match)
    return lambda line: pattern.search(line.raw) is not None


def unescape(text):
    """Python escapes (\\x03, \\x02, \\x01) in a command-line argument."""
    return codecs.decode(text.encode(ENCODING), "unicode_escape")


def run_step(client, step, timeout):
    word, _, rest = step.strip().partition(" ")
    if word == "" or word.startswith("#"):
        return
    if word not in ("expect", "absent"):  # regexes keep their own escapes
        rest = unescape(rest)
    if word == "send":
        client.send(rest)
    elif word in ("say", "act", "notice"):
        target, _, text = rest.partition(" ")
        {"say": client.privmsg, "act": client.action, "notice": client.notice}[word](target, text)
    elif word == "join":
        client.join(rest, timeout=timeout)
    elif word == "part":
        channel, _, reason = rest.partition(" ")
        client.part(channel, reason or None, timeout=timeout)
    elif word == "nick":
        client.change_nick(rest, timeout=timeout)
    elif word == "expect":
        line = client.expect(rest, timeout)
        print(line.raw, flush=True)
    elif word == "absent":
        pattern, _, seconds = rest.rpartition(" ")
        client.absent(pattern, float(seconds))
    elif word == "sleep":
        client.idle(float(rest))
    elif word == "quit":
        client.quit(rest or "bye", timeout)
    else:
        raise IrcError("unknown step %r" % step)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Scripted IRC client (see the module help for steps).")
    ap.add_argument("--address", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=6667)
    ap.add_argument("--nick", default="tester")
    ap.add_argument("--timeout", type=float, default=10.0, help="seconds per waiting step")
    ap.add_argument("--step", action="append", default=[], help="one script step (repeatable)")
    ap.add_argument("--script", help="file of steps, one per line ('-' for standard input)")
    ap.add_argument("--no-register", action="store_true", help="connect only")
    ap.add_argument("--verbose", action="store_true", help="echo the traffic to standard error")
    args = ap.parse_args(argv)

    steps = list(args.step)
    if args.script:
        source = sys.stdin if args.script == "-" else open(args.script, encoding="utf-8")
        steps += [l.rstrip("\n") for l in source]
    client = IrcClient(args.address, args.port, nick=args.nick, timeout=args.timeout,
                       log=sys.stderr if args.verbose else None)
    try:
        client.connect()
        if not args.no_register:
            client.register()
    except (OSError, IrcError) as e:
        print("ircclient: %s" % e, file=sys.stderr)
        return 2
    try:
        for step in steps:
            run_step(client, step, args.timeout)
    except IrcError as e:
        print("ircclient: step failed: %s" % e, file=sys.stderr)
        for line in client.history[-10:]:
            print("  recent: %r" % line.raw, file=sys.stderr)
        return 1
    finally:
        client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
