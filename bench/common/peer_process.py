"""How the peer benchmarks prepare a program and watch it from outside:
its CPU time in nanoseconds (every thread, from /proc/PID/task/*/schedstat),
its resident set, the moment it went quiet; user data with a nickname for
this program, and a desktop setting that keeps idle programs quiet."""
import glob
import os
import signal
import struct
import subprocess
import time

QUIET_S = 0.5        # this long without busy work: the process is quiet
POLL_S = 0.002
BUSY_SHARE = 0.25    # a poll interval with more CPU than this share counts as work


def cpu_ns(pid):
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def wait_quiet(pid, limit_s, on_poll=None):
    """Polls until the process did no busy work for QUIET_S (or limit_s
    passed); returns the end of the last busy poll interval and the CPU
    seconds used up to it. A timer's tick here and there (under a quarter
    of a poll interval) is not work the user waits for; the coarse clock of
    /proc/PID/stat would count one as ten milliseconds at a random later
    moment."""
    start = last_busy = time.monotonic()
    last_cpu = first_cpu = busy_cpu = cpu_ns(pid)
    while True:
        time.sleep(POLL_S)
        now, cpu = time.monotonic(), cpu_ns(pid)
        if on_poll:
            on_poll()
        if cpu - last_cpu > BUSY_SHARE * POLL_S * 1e9:
            last_busy, busy_cpu = now, cpu
        last_cpu = cpu
        if now - last_busy >= QUIET_S or now - start >= limit_s:
            return last_busy, (busy_cpu - first_cpu) / 1e9


def quiet_desktop_env(env, folder):
    """env for a GTK program whose text cursors do not blink: a blink repaints
    an input line about every half second, work that has nothing to do with
    what is measured but would keep the process from looking quiet."""
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "gtk-3.0"), exist_ok=True)
    with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
        f.write("[Settings]\ngtk-cursor-blink = false\n")
    with open(os.path.join(folder, ".gtkrc-2.0"), "w") as f:
        f.write("gtk-cursor-blink = 0\n")
    return dict(env, XDG_CONFIG_HOME=config)


def write_user_data(folder, nick):
    """This program's user data in folder (base/UserSettings.h): the
    nickname, empty game path and parameters, then "Find path
    automatically" on, logging off; so that it starts with its main window
    only, not the first start's Options dialog."""
    text = lambda b: struct.pack("<I", len(b)) + b
    with open(os.path.join(folder, "quenlo_client_userdata"), "wb") as f:
        f.write(text(nick.encode()) + text(b"") + text(b"") + bytes([0, 1, 0, 0, 0]) + struct.pack("<i", 1)
                + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))


def stop(process):
    """Asks the process to end, and ends it if it does not within 10 s."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
