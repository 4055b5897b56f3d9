/*
 * Picks each wait from the count of attempts and measures it against the clock value passed in;
 * Schedule arms an attempt and Due disarms it.
 */
#include "base/ReconnectBackoff.h"

#include <array>

std::time_t ReconnectBackoff::WaitBefore(unsigned failed)
{
    static constexpr std::array<std::time_t, 4> kFirstWaits{5, 15, 30, 60};
    return failed < kFirstWaits.size() ? kFirstWaits[failed] : 120;
}

std::time_t ReconnectBackoff::Schedule(std::time_t now)
{
    wait_ = WaitBefore(failed_);
    // Stops at 4, one past the table's last index, where WaitBefore gives 120.
    if (failed_ < kFirstWaitsCount)
        ++failed_;
    armedAt_ = now;
    return wait_;
}

bool ReconnectBackoff::Due(std::time_t now)
{
    if (!armedAt_)
        return false;
    if (now < *armedAt_) {
        armedAt_ = now;
        return false;
    }
    if (now - *armedAt_ < wait_)
        return false;
    armedAt_.reset();
    return true;
}
