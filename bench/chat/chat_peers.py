#!/usr/bin/env python3
"""A chat flood taken by HexChat and by this program, measured from outside
on the same loopback chat server. Run by bench/browser/bench-peers.sh inside
a network namespace of its own, with a private X display.

The server (in this script) lets one client register, makes it join
"#flood", waits until the client has gone quiet, then writes N channel
messages with colour, bold and underline codes as fast as the socket takes
them, followed by "PING :flood-end". Two times per client, both from the
first flood byte written:
  - to the "PONG :flood-end" read back: every line was read and handled;
  - to the moment the client stops working (its CPU time, polled in /proc):
    every line is also laid out and painted (what the user waits for).
Then, in a steadily busy channel, the CPU each client takes at a fixed
rate of lines (50 and 2,000 lines a second, for STEADY_SECONDS each, 10 s
unless set), in percent of one core over that time.
Both clients run with their own defaults; HexChat keeps the last 500 lines
of a channel ("text_max_lines"), this program keeps them all.

Usage: chat_peers.py BUILD_DIR [LINES [RATES]]   (RATES comma-separated, 0: none)
"""
import os
import random
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import peer_process  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
LINES = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
RATES = [int(r) for r in (sys.argv[3] if len(sys.argv) > 3 else "50,2000").split(",") if int(r) > 0]
STEADY_SECONDS = float(os.environ.get("STEADY_SECONDS", "10"))
HOST, PORT = "127.0.0.1", 6667  # the program's chat port is fixed

WORDS = ("the frag count was insane on that map last night anyone up for a round "
         "rail only no camping please gg wp noob lag spike again server is full "
         "who is hosting tonight I need two more for the clan match").split()
NICKS = ["Mira", "tank42", "grimReaper", "lee", "Sol", "bob_the_builder", "Zed", "xX_ace",
         "Kestrel", "noob99", "Vex", "Orrin", "pumpkn", "Ilsa", "D4nte", "yuki"]


def flood_text(rng):
    """40 to 120 bytes; one word coloured, one bold, one underlined."""
    target = 40 + rng.randrange(81)
    out, w = [], 0
    while len(" ".join(out)) < target:
        word = rng.choice(WORDS)
        if w == 1:
            fg = rng.randrange(16)
            code = "\x03%d,%d" % (fg, rng.randrange(16)) if rng.randrange(2) else "\x03%d" % fg
            word = code + word + "\x03"
        elif w == 3:
            word = "\x02" + word + "\x02"
        elif w == 5:
            word = "\x1f" + word + "\x1f"
        out.append(word)
        w += 1
    return " ".join(out)[:120]


def flood_bytes(n):
    rng = random.Random(7)
    lines = [":%s!u@127.0.0.1 PRIVMSG #flood :%s\r\n" % (rng.choice(NICKS), flood_text(rng)) for _ in range(n)]
    return ("".join(lines) + "PING :flood-end\r\n").encode()


class FloodServer:
    def __init__(self, data):
        self.data = data
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((HOST, PORT))
        self.listener.listen(1)
        self.listener.settimeout(60)
        self.pong_at = None
        self.joined = threading.Event()
        self.done = threading.Event()

    def accept_and_join(self):
        self.conn, _ = self.listener.accept()
        self.conn.settimeout(60)
        buf, nick, cap_answered = b"", None, False
        while nick is None or b"USER " not in buf:
            chunk = self.conn.recv(4096)
            if not chunk:
                raise RuntimeError("the client left before registering")
            buf += chunk
            for line in buf.split(b"\r\n"):
                if line.startswith(b"NICK "):
                    nick = line.split()[1].lstrip(b":").decode()
                elif line.startswith(b"CAP LS") and not cap_answered:
                    # No capabilities: the client goes on registering.
                    self.conn.sendall(b":flood.test CAP * LS :\r\n")
                    cap_answered = True
        me = "%s!u@127.0.0.1" % nick
        self.conn.sendall(("".join([
            ":flood.test 001 %s :Welcome\r\n" % nick,
            ":flood.test 376 %s :End of MOTD\r\n" % nick,
            ":%s JOIN :#flood\r\n" % me,
            ":flood.test 353 %s = #flood :%s talker\r\n" % (nick, nick),
            ":flood.test 366 %s #flood :End of NAMES list\r\n" % nick])).encode())
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while not self.done.is_set():
            try:
                chunk = self.conn.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            buf += chunk
            *lines, buf = buf.split(b"\r\n")
            for line in lines:
                if line.startswith(b"PING "):
                    self.conn.sendall(b":flood.test PONG flood.test " + line[5:] + b"\r\n")
                elif line.startswith(b"PONG") and b"flood-end" in line:
                    self.pong_at = time.monotonic()
                    self.done.set()

    def flood(self):
        t0 = time.monotonic()
        self.conn.sendall(self.data)
        return t0

    def steady(self, lines, rate, seconds):
        """Writes `lines` round and round at `rate` lines a second, in one
        write every 10 ms at most, for `seconds`."""
        t0 = time.monotonic()
        sent, i = 0, 0
        while True:
            now = time.monotonic()
            if now - t0 >= seconds:
                break
            due = int((now - t0) * rate) + 1
            if due > sent:
                chunk = []
                while sent < due:
                    chunk.append(lines[i % len(lines)])
                    i += 1
                    sent += 1
                self.conn.sendall(b"".join(chunk))
            time.sleep(min(0.01, 1.0 / rate))
        return sent

    def close(self):
        self.done.set()
        for s in (getattr(self, "conn", None), self.listener):
            if s:
                s.close()


def measure_steady(start_client, lines, rates):
    """Percent of one core per rate, over STEADY_SECONDS of lines at it."""
    server = FloodServer(b"")
    client, cleanup = start_client()
    try:
        server.accept_and_join()
        time.sleep(2)
        peer_process.wait_quiet(client.pid, 20)
        out = []
        for rate in rates:
            # A second at the rate first: the view is full and scrolling.
            server.steady(lines, rate, 1.0)
            c0, t0 = peer_process.cpu_ns(client.pid), time.monotonic()
            server.steady(lines, rate, STEADY_SECONDS)
            c1, t1 = peer_process.cpu_ns(client.pid), time.monotonic()
            out.append(100.0 * (c1 - c0) / 1e9 / (t1 - t0))
            peer_process.wait_quiet(client.pid, 60)
        return out
    finally:
        server.close()
        peer_process.stop(client)
        cleanup()


def steady_lines():
    rng = random.Random(11)
    return [(":%s!u@127.0.0.1 PRIVMSG #flood :%s\r\n" % (rng.choice(NICKS), flood_text(rng))).encode()
            for _ in range(1000)]


def measure(start_client, data):
    server = FloodServer(data)
    client, cleanup = start_client()
    try:
        server.accept_and_join()
        # Start-up and the join settle before the flood.
        time.sleep(2)
        peer_process.wait_quiet(client.pid, 20)
        rss_before = peer_process.rss_kb(client.pid)
        t0 = server.flood()
        server.done.wait(300)
        quiet_at, _ = peer_process.wait_quiet(client.pid, 300)
        rss_after = peer_process.rss_kb(client.pid)
        if server.pong_at is None:
            return None
        return server.pong_at - t0, quiet_at - t0, (rss_after - rss_before) // 1024
    finally:
        server.close()
        peer_process.stop(client)
        cleanup()


def hexchat_client():
    # HexChat refuses to run as root (a dialog waits for an answer), so it
    # runs as nobody, with its configuration folder as home.
    cfg = tempfile.mkdtemp(prefix="hexchat-bench-")
    os.chmod(cfg, 0o755)
    with open(os.path.join(cfg, "hexchat.conf"), "w") as f:
        f.write("irc_nick1 = hexbench\nirc_nick2 = hexbench_\nirc_nick3 = hexbench__\n"
                "irc_user_name = hexbench\nirc_real_name = hexbench\n"
                "gui_slist_skip = 1\nirc_logging = 0\nidentd = 0\ngui_join_dialog = 0\n"
                "gui_tray = 0\nirc_conf_mode = 1\n")
    env = peer_process.quiet_desktop_env(dict(os.environ, HOME=cfg), cfg)
    as_nobody = []
    if os.geteuid() == 0:
        subprocess.run(["chown", "-R", "nobody:nogroup", cfg], check=True)
        as_nobody = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    p = subprocess.Popen(as_nobody + ["hexchat", "-d", cfg, "-n", "irc://%s:%d/" % (HOST, PORT)],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, lambda: subprocess.run(["rm", "-rf", cfg])


def quenlo_client():
    work = tempfile.mkdtemp(prefix="quenlo-bench-")
    peer_process.write_user_data(work, "quenbench")
    env = peer_process.quiet_desktop_env(dict(os.environ, QUENLO_SERVER_HOST=HOST), work)
    p = subprocess.Popen([os.path.abspath(os.path.join(BUILD, "quenlo"))], cwd=work, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, lambda: subprocess.run(["rm", "-rf", work])


def main():
    clients = (("HexChat", hexchat_client), ("this program", quenlo_client))
    if RATES:
        cpu = {}
        for name, start in clients:
            cpu[name] = measure_steady(start, steady_lines(), RATES)
        for i, rate in enumerate(RATES):
            h, q = cpu["HexChat"][i], cpu["this program"][i]
            print("steady channel %d lines/s: HexChat %.1f%% of a core, this program %.1f%% (%.2fx)"
                  % (rate, h, q, q / h if h else float("inf")), flush=True)
    if LINES == 0:
        return 0
    data = flood_bytes(LINES)
    results = {}
    for name, start in clients:
        r = measure(start, data)
        if r is None:
            print("chat flood %d lines: %s did not answer the closing PING" % (LINES, name), flush=True)
            return 1
        results[name] = r
        read_s, quiet_s, grown = r
        print("chat flood %d lines: %-12s read %.2f s (%.0f lines/s), quiet %.2f s (%.0f lines/s), resident set +%d MB"
              % (LINES, name, read_s, LINES / read_s, quiet_s, LINES / quiet_s, grown), flush=True)
    h, q = results["HexChat"], results["this program"]
    print("chat flood %d lines: this program %.1fx faster than HexChat to read, %.1fx to settle"
          % (LINES, h[0] / q[0], h[1] / q[1]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
