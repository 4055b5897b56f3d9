#pragma once
// Running the real wx event loop inside a benchmark, and running each
// measurement in a fresh process of its own.
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/common/BenchClock.h"
#include "tests/common/ChildProcess.h"

namespace bench {

struct LoopResult {
    bool done = false;
    Clock::time_point end;         // when done() was first seen to hold
    Clock::duration longestGap{};  // the longest time the loop was kept busy
};

// Runs the real event loop until done() holds or the time is up. A 1 ms
// timer checks the condition and notes the longest gap between its ticks:
// how long the loop was kept from repainting the window and reading input.
inline LoopResult RunLoopUntil(const std::function<bool()>& done, Clock::duration timeout)
{
    LoopResult r;
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    wxTimer timer;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        r.longestGap = std::max(r.longestGap, now - last);
        last = now;
        if (done()) {
            r.done = true;
            r.end = now;
            loop.Exit();
        } else if (now - start > timeout) {
            loop.Exit();
        }
    });
    timer.Start(1);
    loop.Run();
    timer.Stop();
    return r;
}

// Runs this program again with the given arguments and waits for it, so
// that one measurement's memory and caches never colour the next. Nonzero
// when it could not be started or did not succeed.
inline int RunFreshProcess(std::initializer_list<const char*> args)
{
    testkit::ChildProcess run("/proc/self/exe", std::vector<std::string>(args.begin(), args.end()));
    return run.Started() && run.Wait(24 * 3600 * 1000) == 0 ? 0 : 1;
}

}  // namespace bench
