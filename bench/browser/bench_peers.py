#!/usr/bin/env python3
"""The browser beside QStat, measured from outside on the same loopback
servers: quenlo-devnet announces N game servers and answers their status
queries (in several processes sharing the query port, so that the
answering side is not the limit); QStat (quakestat, the gps type: the same
8-byte query) and the real program (build/quenlo, with a nickname so that
it starts with its main window only) each query all of them. Run by
bench-peers.sh inside a network namespace of its own, with a private X
display.

QStat's time: from its start to its exit. The program's time: from the
moment the global server starts sending the listing (some seconds after the
program connected, once its start-up is over) to the moment the program
stops working (its last row painted, every timer run), found by polling its
CPU time in /proc (bench/common/peer_process.py). Both count the servers
that answered.

Then the cases of a player's network, each side by side with QStat in one
run (third argument, comma-separated; "none" skips them): "loss2" and
"loss5", 2% and 5% of the datagrams lost (queries and replies alike, by an
nftables rule on the input hook of the bench's own namespace); "delay", a
round trip of 50 ms +- 10 ms (every reply delayed so by quenlo-devnet),
with the stock buffer below;
"dead", 3,000 dead servers listed before 10 live ones (with the stock
buffer below); "capped", the
receive buffer a stock system grants (212,992 bytes; an LD_PRELOAD shim on
setsockopt, receive_buffer_cap); "NAME:COUNT" runs a case with COUNT
servers only. nftables counts, at the input hook, the
queries (before the loss) and the servers whose first reply got through:
the program's shown servers are those, its time to the last row the moment
the count last grew (polled every 20 ms), QStat's as above; and the
replies the system dropped at the clients' sockets (/proc/net/udp).
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import peer_process  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
COUNTS = [int(n) for n in (sys.argv[2] if len(sys.argv) > 2 else "10000,50000").split(",") if n and n != "0"]
CASES = [c for c in (sys.argv[3] if len(sys.argv) > 3 else "loss2,loss5,delay,dead,capped").split(",")
         if c and c != "none"]
SHIM = os.path.join(BUILD, "bench/browser/libreceive_buffer_cap.so")
ANSWERERS = 4         # devnet processes answering the status queries
STARTUP_MS = 4000      # the program's start-up, before the listing is sent


def addresses(n):
    # quenlo-devnet's order: 127.0.0.2 upwards, never .0 or .255.
    out, a = [], 0x7F000002
    while len(out) < n:
        if a & 0xFF not in (0, 255):
            out.append("%d.%d.%d.%d" % (a >> 24, a >> 16 & 255, a >> 8 & 255, a & 255))
        a += 1
    return out


class Devnet:
    """ANSWERERS devnet processes holding the same static world and sharing
    the query port; the first one is also the global server."""

    def __init__(self, n, listing_delay_ms=0, extra=()):
        self.procs = []
        for i in range(ANSWERERS):
            args = [os.path.join(BUILD, "tools/devnet/quenlo-devnet"), "--servers", str(n), "--static",
                    "--seed", "1", "--share-queries", "--max-clients", "4"] + list(extra)
            if i == 0:
                args += ["--log-times", "--listing-delay-ms", str(listing_delay_ms)]
            else:
                args += ["--global-port", "0"]
            p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            line = p.stdout.readline()
            if "ready" not in line:
                sys.exit("quenlo-devnet did not start: " + line + p.stderr.read())
            self.procs.append(p)
        self.stderr = self.procs[0].stderr

    def stop(self):
        """Stops them all; the replies they sent together."""
        total = 0
        for p in self.procs:
            p.send_signal(signal.SIGINT)
        for p in self.procs:
            err = p.communicate(timeout=30)[1]
            m = re.search(r"stopping: (\d+) replies sent", err)
            total += int(m.group(1)) if m else 0
        return total


def run_qstat(n):
    devnet = Devnet(n)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        for a in addresses(n):
            f.write("GPS %s:8911\n" % a)
        hosts = f.name
    t0 = time.monotonic()
    out = subprocess.run(["quakestat", "-maxsim", "100", "-nh", "-raw", ",", "-f", hosts],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    seconds = time.monotonic() - t0
    os.unlink(hosts)
    answered = sum(1 for line in out.splitlines() if line and "TIMEOUT" not in line and "DOWN" not in line)
    replies = devnet.stop()
    return seconds, answered, replies


def run_quenlo(n):
    # The listing waits until the program has started and gone quiet, so
    # that its start-up is not counted.
    devnet = Devnet(n, STARTUP_MS)
    work = tempfile.mkdtemp(prefix="quenlo-bench-")
    peer_process.write_user_data(work, "quenbench")
    env = peer_process.quiet_desktop_env(dict(os.environ, QUENLO_SERVER_HOST="127.0.0.1"), work)
    program = subprocess.Popen([os.path.abspath(os.path.join(BUILD, "quenlo"))], cwd=work, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The listing starts when the global server logs it.
    start = None
    deadline = time.monotonic() + 30 + STARTUP_MS / 1000
    log = []
    while start is None and time.monotonic() < deadline:
        line = devnet.stderr.readline()
        log.append(line)
        m = re.match(r"quenlo-devnet: \[(\d+\.\d+)\] client .*: listing", line)
        if m:
            start = float(m.group(1))
    if start is None:
        program.kill()
        sys.exit("the program did not connect:\n" + "".join(log))
    peak = [0]

    def note_rss():
        peak[0] = max(peak[0], peer_process.rss_kb(program.pid))

    quiet_at, cpu = peer_process.wait_quiet(program.pid, 120, note_rss)
    seconds = quiet_at - start
    peer_process.stop(program)
    replies = devnet.stop()
    subprocess.run(["rm", "-rf", work])
    return seconds, replies, peak[0], cpu



# --- the cases of a player's network ---------------------------------------

def nft(script):
    subprocess.run(["nft", "-f", "-"], input=script, text=True, check=True, stdout=subprocess.DEVNULL)


def set_path(loss_per_mille):
    """The bench's nftables table: counters of the queries and of the
    servers whose first reply got through, and the loss."""
    lose = ""
    if loss_per_mille:
        lose = ("    udp dport 8911 numgen random mod 1000 < %d drop\n"
                "    udp sport 8911 numgen random mod 1000 < %d drop\n") % (loss_per_mille, loss_per_mille)
    nft("flush ruleset\n"
        "table ip qbench {\n"
        "  set answered { type ipv4_addr; size 1048576; flags dynamic; }\n"
        "  counter queries { }\n"
        "  counter firsts { }\n"
        "  chain input {\n"
        "    type filter hook input priority 0; policy accept;\n"
        "    udp dport 8911 counter name \"queries\"\n" + lose +
        "    udp sport 8911 ip saddr != @answered add @answered { ip saddr } counter name \"firsts\"\n"
        "  }\n"
        "}\n")


def counter(name):
    out = subprocess.run(["nft", "list", "counter", "ip", "qbench", name], stdout=subprocess.PIPE,
                         text=True, check=True).stdout
    m = re.search(r"packets (\d+)", out)
    return int(m.group(1)) if m else 0


def client_drops_and_buffers():
    """Drops and receive buffers of the UDP sockets other than the servers'
    (local port 8911)."""
    drops = 0
    with open("/proc/net/udp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[1].endswith(":22CF"):
                continue
            drops += int(fields[-1])
    out = subprocess.run(["ss", "-u", "-a", "-n", "-m"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
    buffers = set()
    for socket_line, memory in zip(out, out[1:]):
        m = re.search(r"rb(\d+)", memory)
        fields = socket_line.split()
        if m and len(fields) >= 5 and not fields[3].endswith(":8911"):
            buffers.add(int(m.group(1)))
    buffers = sorted(buffers)
    return drops, buffers


def case_qstat(n, live, extra, preload):
    devnet = Devnet(n, 0, extra)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        for a in addresses(n):
            f.write("GPS %s:8911\n" % a)
        hosts = f.name
    nft("reset counters table ip qbench\nflush set ip qbench answered\n")
    env = dict(os.environ, LD_PRELOAD=os.path.abspath(SHIM)) if preload else None
    t0 = time.monotonic()
    out = subprocess.run(["quakestat", "-maxsim", "100", "-nh", "-raw", ",", "-f", hosts],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env).stdout
    seconds = time.monotonic() - t0
    os.unlink(hosts)
    answered = sum(1 for line in out.splitlines() if line and "TIMEOUT" not in line and "DOWN" not in line)
    queries = counter("queries")
    devnet.stop()
    return seconds, answered, queries


def case_quenlo(n, live, extra, preload):
    devnet = Devnet(n, STARTUP_MS, extra)
    nft("reset counters table ip qbench\nflush set ip qbench answered\n")
    work = tempfile.mkdtemp(prefix="quenlo-bench-")
    peer_process.write_user_data(work, "quenbench")
    env = peer_process.quiet_desktop_env(dict(os.environ, QUENLO_SERVER_HOST="127.0.0.1"), work)
    if preload:
        env["LD_PRELOAD"] = os.path.abspath(SHIM)
    program = subprocess.Popen([os.path.abspath(os.path.join(BUILD, "quenlo"))], cwd=work, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = None
    deadline = time.monotonic() + 30 + STARTUP_MS / 1000
    while start is None and time.monotonic() < deadline:
        # A program that never connects must not hold the bench up.
        if not select.select([devnet.stderr], [], [], 1.0)[0]:
            continue
        m = re.match(r"quenlo-devnet: \[(\d+\.\d+)\] client .*: listing", devnet.stderr.readline())
        if m:
            start = float(m.group(1))
    if start is None:
        program.kill()
        devnet.stop()
        print("%s: the program did not connect" % n, flush=True)
        return 0, 0, 0, 0, []
    # The count of servers with a reply grows until the last row; three
    # tries of a server take some seconds at most.
    shown, last = 0, time.monotonic()
    while time.monotonic() - last < 6 and time.monotonic() - start < 180:
        time.sleep(0.02)
        now_shown = counter("firsts")
        if now_shown > shown:
            shown, last = now_shown, time.monotonic()
        if shown >= live:
            break
    # The retries of the servers that did not answer end within seconds.
    time.sleep(3.5)
    queries = counter("queries")
    drops, buffers = client_drops_and_buffers()
    peer_process.stop(program)
    devnet.stop()
    subprocess.run(["rm", "-rf", work])
    return last - start, shown, queries, drops, buffers


def run_case(name, n):
    extra, loss, preload, live = [], 0, False, n
    if name == "loss2":
        loss = 20
    elif name == "loss5":
        loss = 50
    elif name == "delay":
        # On a stock system's receive buffer, where a window of queries
        # sized by the buffer was the whole limit.
        extra, preload = ["--path-delay-ms", "50", "--path-jitter-ms", "10"], True
    elif name == "dead":
        # On a stock system's receive buffer, where a window of queries
        # sized by the buffer held the live ones up longest.
        n, live, preload = 3010, 10, True
        extra = ["--silent", "3000", "--silent-first"]
    elif name == "capped":
        preload = True
    else:
        sys.exit("unknown case " + name)
    set_path(loss)
    q_s, q_shown, q_queries = case_qstat(n, live, extra, preload)
    p_s, p_shown, p_queries, p_drops, p_buffers = case_quenlo(n, live, extra, preload)
    print("%-6s %6d servers (%d live): QStat %d shown in %.2f s, %.2f queries a server; this program %d shown,"
          " last row after %.2f s, %.2f queries a server, %d replies dropped at its socket%s: %.1fx faster" %
          (name, n, live, q_shown, q_s, q_queries / n, p_shown, p_s, p_queries / n, p_drops,
           " (receive buffers %s)" % ",".join(map(str, p_buffers)) if preload else "", q_s / max(p_s, 1e-3)),
          flush=True)


def main():
    results = []
    for n in COUNTS:
        q_s, q_answered, q_replies = run_qstat(n)
        p_s, p_replies, peak, p_cpu = run_quenlo(n)
        results.append((n, q_s, q_answered, q_replies, p_s, p_replies, peak))
        print("servers %6d: QStat %.2f s (%d answered, %d replies sent); this program %.3f s, %.2f s of CPU"
              " (%d replies sent, peak RSS %d MB): %.1fx faster than QStat" %
              (n, q_s, q_answered, q_replies, p_s, p_cpu, p_replies, peak // 1024, q_s / p_s), flush=True)
    sizes = {"delay": [10000, 50000], "dead": [3010]}
    for case in CASES:
        # "delay:50000" runs a case with one server count only.
        name, _, count = case.partition(":")
        for n in [int(count)] if count else sizes.get(name, [10000]):
            run_case(name, n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
