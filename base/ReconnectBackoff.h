#pragma once
// When to try again a link that dropped by itself: soon after a short break,
// then less and less often, so that a server that stays down for long is
// asked every two minutes rather than hammered. The waits are 5, 15, 30 and
// 60 seconds, then 120 seconds for every further attempt.
//
// The owner looks at the clock about once a second and asks Due; only the
// clock's seconds matter, so a test drives it with a fake clock.
#include <ctime>
#include <optional>

class ReconnectBackoff {
public:
    // The wait before the attempt that follows `failed` attempts since the
    // link was last up (0: the first attempt after the drop).
    static std::time_t WaitBefore(unsigned failed);

    // Arms the next attempt from now and counts it; the wait it chose.
    std::time_t Schedule(std::time_t now);
    // True, once, when the armed attempt is due; it is then no longer armed.
    // A clock set back arms the same wait again from now rather than
    // waiting for the old moment for ever.
    bool Due(std::time_t now);
    // Stops waiting. The count stays: a connect by hand that fails again
    // goes on with the next wait.
    void Cancel() { armedAt_.reset(); }
    // The link is up and welcomed: the next drop starts at the first wait.
    void Reset()
    {
        armedAt_.reset();
        failed_ = 0;
    }
    bool Waiting() const { return armedAt_.has_value(); }

private:
    // Past the first waits the count stops growing: it only picks a wait.
    static constexpr unsigned kFirstWaitsCount = 4;
    unsigned failed_ = 0;
    std::optional<std::time_t> armedAt_;
    std::time_t wait_ = 0;
};
