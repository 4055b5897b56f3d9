#include "QueryWatch.h"

QueryWatch::QueryWatch(Clock::time_point now) : start_(now) {}

void QueryWatch::Start(Clock::time_point now)
{
    start_ = now;
    paused_ = false;
    pausedElapsed_ = {};
}

void QueryWatch::Pause(Clock::time_point now)
{
    if (paused_)
        return;
    paused_ = true;
    pausedElapsed_ = now - start_;
}

long QueryWatch::Time(Clock::time_point now) const
{
    const Clock::duration elapsed = paused_ ? pausedElapsed_ : now - start_;
    // A time point given from before the start (only possible with
    // injected clocks) must not turn into a negative ping.
    if (elapsed < Clock::duration::zero())
        return 0;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
