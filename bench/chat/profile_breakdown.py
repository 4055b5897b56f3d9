#!/usr/bin/env python3
"""Where the GUI thread's time goes during a flood, from a perf profile.

    perf record -k CLOCK_MONOTONIC -e cpu-clock -F 4000 --call-graph dwarf,16384 \
        -o flood.data bench_chat_flood 1000000 --window
    perf script -i flood.data --time START,END -F tid,time,ip,sym,dso > flood.txt
    profile_breakdown.py flood.txt

START,END is the "flood window" the bench prints. Only the busiest thread
(the GUI thread) is counted. Each sample goes to the first matching entry
point on its stack (in the order below), then to the deepest matching part
within it.
"""
import collections
import re
import sys

# (area, entry-point pattern, [(part, pattern), ...]). Within the program's
# own handlers a sample goes to the deepest frame that matches a part; in
# the loop, to the first part (in this order) that matches any frame.
AREAS = [
    ("chat input handler", r"VandorClientFrm::OnChatSocketEvent", [
        ("socket read (wx + kernel)", r"wxSocket|__libc_recv|^recv"),
        ("ChatBuffer", r"ChatBuffer::"),
        ("ChatMessage split", r"SplitChatLine|AppendWords"),
        ("time stamp", r"ChatTimestamp|ChatClock|FormatChatTime|strftime|localtime"),
        ("FormatCodes", r"ReadFormatCodes"),
        ("ChatLineStore", r"ChatLineStore::"),
        ("ChatCtrl::AppendChatText (rest)", r"ChatCtrl::"),
        ("dispatch (ChatSession, WxChatView, ChannelPage, strings)", r"."),
    ]),
    ("scroll to end (CallAfter)", r"ChatCtrl::RequestScrollToEnd", [
        ("line layout", r"LayoutChatLine|ChatFonts"),
        ("scroll bar (GTK)", r"UpdateScrollbar|SetScrollbar"),
        ("rest", r"."),
    ]),
    ("view paint", r"ChatCtrl::OnPaint", [
        ("line layout", r"LayoutChatLine|ChatFonts::Advance"),
        ("drawing text (cairo/pango)", r"DrawRow"),
        ("rest", r"."),
    ]),
    ("view idle (scroll bar)", r"ChatCtrl::OnIdle", [("all", r".")]),
    ("other windows' wx paint", r"GTKSendPaintEvents", [("all", r".")]),
    ("bench's 1 ms timer", r"wxTimerImpl::SendEvent", [("all", r".")]),
    ("wx/GTK loop", r".", [
        ("wx idle events to every window (UpdateUI)", r"SendIdleEvents|UpdateWindowUI|OnInternalIdle|ProcessIdle"),
        ("wx pending-event queue", r"ProcessPendingEvents|wxAppConsoleBase::"),
        ("wx socket notification", r"wxSocket|wxFDIO|GSocket"),
        ("X (XPending, xcb)", r"xcb|_XEventsQueued|_XReply|XPending|XFlush|libX11"),
        ("GTK/GDK drawing", r"cairo|pixman|gtk_widget_draw|gtk_container_propagate_draw|gdk_window_process|gdk_frame_clock"),
        ("GLib main loop and poll", r"g_main|poll|g_source"),
        ("rest", r"."),
    ]),
]
PRIORITY_AREAS = {"wx/GTK loop"}


def read_samples(path):
    samples, cur = [], None
    for line in open(path, errors="replace"):
        if not line.strip():
            if cur:
                samples.append(cur)
            cur = None
            continue
        m = re.match(r"\s*(\d+)\s+[\d.]+:", line)
        if m and not line.startswith("\t"):
            cur = (m.group(1), [])
            continue
        if cur is not None:
            parts = line.strip().split(" ", 1)
            cur[1].append(parts[1] if len(parts) > 1 else "?")
    if cur:
        samples.append(cur)
    busiest = collections.Counter(t for t, _ in samples).most_common(1)[0][0]
    return [frames for t, frames in samples if t == busiest]


def main():
    samples = read_samples(sys.argv[1])
    areas = collections.Counter()
    parts = collections.Counter()
    for frames in samples:
        for area, entry, subparts in AREAS:
            at = next((i for i, f in enumerate(frames) if re.search(entry, f)), None)
            if at is None:
                continue
            areas[area] += 1
            # The last part of an area takes whatever the others leave.
            if area in PRIORITY_AREAS:
                part = next((p for p, pat in subparts[:-1] if any(re.search(pat, f) for f in frames)),
                            subparts[-1][0])
            else:
                part = next((p for f in frames[: at + 1] for p, pat in subparts[:-1] if re.search(pat, f)),
                            subparts[-1][0])
            parts[(area, part)] += 1
            break
    total = len(samples)
    print(f"{total} samples of the GUI thread")
    for area, _, subparts in AREAS:
        if not areas[area]:
            continue
        print(f"{100 * areas[area] / total:5.1f}%  {area}")
        for p, _ in subparts:
            if parts[(area, p)]:
                print(f"        {100 * parts[(area, p)] / total:5.1f}%  {p}")


if __name__ == "__main__":
    main()
