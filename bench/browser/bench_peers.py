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
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import peer_process  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
COUNTS = [int(n) for n in (sys.argv[2] if len(sys.argv) > 2 else "10000,50000").split(",")]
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

    def __init__(self, n, listing_delay_ms=0):
        self.procs = []
        for i in range(ANSWERERS):
            args = [os.path.join(BUILD, "tools/devnet/quenlo-devnet"), "--servers", str(n), "--static",
                    "--seed", "1", "--share-queries", "--max-clients", "4"]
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


def main():
    results = []
    for n in COUNTS:
        q_s, q_answered, q_replies = run_qstat(n)
        p_s, p_replies, peak, p_cpu = run_quenlo(n)
        results.append((n, q_s, q_answered, q_replies, p_s, p_replies, peak))
        print("servers %6d: QStat %.2f s (%d answered, %d replies sent); this program %.3f s, %.2f s of CPU"
              " (%d replies sent, peak RSS %d MB): %.1fx faster than QStat" %
              (n, q_s, q_answered, q_replies, p_s, p_cpu, p_replies, peak // 1024, q_s / p_s), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
