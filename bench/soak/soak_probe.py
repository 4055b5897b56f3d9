#!/usr/bin/env python3
"""The measuring half of the soak run: a chat proxy in front of the real
chat server, private-message senders, refreshes, and one report a minute.

    soak_probe.py --listen ADDR --server-port PORT --pid-file FILE --minutes M
                  --channels '#a,#b' --nick NICK [--ready FILE]

The proxy listens on ADDR:6667 (where the program expects its chat
server) and relays both ways to the real server on ADDR:PORT. Between
whole lines of the server's stream it sends the program "PING :soak-N",
one at a time, 20 ms after the last answer, and takes the program's
"PONG :soak-N" out of the stream: the time to the answer is how long the
program's event loop kept the chat socket waiting. Once the program is
registered, the proxy joins it to the soak channels on its behalf.

Every minute it prints the program's resident memory, its CPU use over the
minute, the longest loop stall in the minute and overall, and the traffic
so far. The last line sums up the run.
"""

import argparse
import asyncio
import os
import random
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "irc"))
from ircclient import IrcClient, IrcError  # noqa: E402

PROBE_GAP = 0.020
TICK = os.sysconf("SC_CLK_TCK")


class Stats:
    def __init__(self):
        self.stall_minute = 0.0
        self.stall_max = 0.0
        self.probes = 0
        self.lines_to_program = 0
        self.lines_from_program = 0
        self.private_messages = 0
        self.refreshes = 0

    def stall(self, seconds):
        self.probes += 1
        self.stall_minute = max(self.stall_minute, seconds)
        self.stall_max = max(self.stall_max, seconds)


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


class Proxy:
    def __init__(self, args, stats):
        self.args = args
        self.stats = stats
        self.links = 0

    async def handle(self, program_reader, program_writer):
        self.links += 1
        server_reader, server_writer = await asyncio.open_connection(self.args.listen, self.args.server_port)
        state = {"sent": None, "token": None, "registered": False}
        pong_seen = asyncio.Event()
        pong_seen.set()

        async def server_to_program():
            n = 0
            while True:
                line = await server_reader.readline()
                if not line:
                    break
                program_writer.write(line)
                self.stats.lines_to_program += 1
                if not state["registered"] and b" 001 " in line:
                    state["registered"] = True
                    server_writer.write(b"JOIN " + self.args.channels.encode() + b"\r\n")
                # A probe goes out between whole lines only, one at a time.
                if state["registered"] and pong_seen.is_set() and time.monotonic() >= state.get("next", 0):
                    n += 1
                    state["token"] = f"soak-{n}".encode()
                    state["sent"] = time.monotonic()
                    pong_seen.clear()
                    program_writer.write(b"PING :" + state["token"] + b"\r\n")
                await program_writer.drain()

        async def program_to_server():
            while True:
                line = await program_reader.readline()
                if not line:
                    break
                if state["token"] and line.rstrip(b"\r\n") == b"PONG :" + state["token"]:
                    self.stats.stall(time.monotonic() - state["sent"])
                    state["token"] = None
                    state["next"] = time.monotonic() + PROBE_GAP
                    pong_seen.set()
                    continue
                self.stats.lines_from_program += 1
                server_writer.write(line)
                await server_writer.drain()

        async def quiet_prober():
            # When the server is quiet, probes still go out on their own.
            n = 10**9
            while True:
                await asyncio.sleep(PROBE_GAP)
                if state["registered"] and pong_seen.is_set() and time.monotonic() >= state.get("next", 0):
                    n += 1
                    state["token"] = f"soak-{n}".encode()
                    state["sent"] = time.monotonic()
                    pong_seen.clear()
                    program_writer.write(b"PING :" + state["token"] + b"\r\n")
                    await program_writer.drain()

        tasks = [asyncio.create_task(t()) for t in (server_to_program, program_to_server, quiet_prober)]
        await asyncio.wait(tasks, return_when=asyncio.FIRST_COMPLETED)
        for t in tasks:
            t.cancel()
        for w in (program_writer, server_writer):
            w.close()


def private_sender(args, stats, stop):
    """Three users who write to the program now and then, and change nick."""
    rng = random.Random(7)
    stop.wait(5)  # the program registers first
    clients = []
    for name in ("Pia", "Rurik", "Sel"):
        c = IrcClient(args.listen, args.server_port, nick=name)
        c.register()
        clients.append([c, name, False])
    while not stop.is_set():
        entry = rng.choice(clients)
        c, name, renamed = entry
        try:
            if rng.random() < 0.05:
                # Nick changes: the program's private window follows them.
                entry[2] = not renamed
                c.send(f"NICK {name + '_' if entry[2] else name}")
            else:
                c.send(f"PRIVMSG {args.nick} :soak message {stats.private_messages} \x02bold\x02 \x0304red")
                stats.private_messages += 1
            for other, _, _ in clients:
                other.poll()
                other.drain()
                other.history.clear()
        except (IrcError, OSError):
            pass
        stop.wait(rng.uniform(0.5, 3.0))


def refresher(args, stats, stop):
    """F5 in the main window now and then: the server list is fetched again."""
    while not stop.wait(45):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(args.pid),
                                "--name", "^Quenlo Server Browser$"], capture_output=True, text=True)
        windows = found.stdout.split()
        if windows:
            subprocess.run(["xdotool", "windowactivate", "--sync", windows[0], "key", "F5"], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            stats.refreshes += 1


async def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--listen", required=True)
    ap.add_argument("--server-port", type=int, required=True)
    ap.add_argument("--pid-file", required=True, help="where the program's pid appears once it runs")
    ap.add_argument("--minutes", type=float, required=True)
    ap.add_argument("--channels", required=True)
    ap.add_argument("--nick", required=True)
    ap.add_argument("--ready", help="file to create once the proxy listens")
    args = ap.parse_args()

    stats = Stats()
    proxy = Proxy(args, stats)
    server = await asyncio.start_server(proxy.handle, args.listen, 6667)
    if args.ready:
        open(args.ready, "w").close()

    while not os.path.exists(args.pid_file) or not open(args.pid_file).read().strip():
        await asyncio.sleep(0.1)
    args.pid = int(open(args.pid_file).read())

    import threading
    stop = threading.Event()
    loop = asyncio.get_running_loop()
    side = [loop.run_in_executor(None, f, args, stats, stop) for f in (private_sender, refresher)]

    start = time.monotonic()
    cpu0 = cpu_seconds(args.pid)
    rss_first = None
    rss_values = []
    minute = 0
    print("minute  rss_MB  cpu_%  stall_ms(minute)  stall_ms(max)  probes  lines_in  privmsgs  refreshes", flush=True)
    while minute < args.minutes:
        await asyncio.sleep(max(0.0, start + 60 * (minute + 1) - time.monotonic()))
        minute += 1
        try:
            rss = rss_kb(args.pid) / 1024
            cpu1 = cpu_seconds(args.pid)
        except FileNotFoundError:
            print("the program ended", flush=True)
            break
        rss_values.append(rss)
        rss_first = rss_first or rss
        print(f"{minute:6d}  {rss:6.1f}  {100 * (cpu1 - cpu0) / 60:5.1f}  {1000 * stats.stall_minute:16.1f}"
              f"  {1000 * stats.stall_max:13.1f}  {stats.probes:6d}  {stats.lines_to_program:8d}"
              f"  {stats.private_messages:8d}  {stats.refreshes:9d}", flush=True)
        cpu0 = cpu1
        stats.stall_minute = 0.0
    stop.set()
    server.close()
    if rss_values:
        print(f"summary: {minute} minutes, rss first {rss_values[0]:.1f} MB, last {rss_values[-1]:.1f} MB, "
              f"max {max(rss_values):.1f} MB; longest loop stall {1000 * stats.stall_max:.1f} ms over "
              f"{stats.probes} probes; {stats.lines_to_program} lines to the program, {stats.private_messages} "
              f"private messages, {stats.refreshes} refreshes; chat links {proxy.links}", flush=True)
    os._exit(0)


if __name__ == "__main__":
    asyncio.run(main())
