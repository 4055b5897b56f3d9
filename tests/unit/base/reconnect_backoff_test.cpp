// The waits between attempts to bring a dropped link back, on a fake clock.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "base/ReconnectBackoff.h"

namespace {

TEST(ReconnectBackoff, WaitsGrowThenStayAtTwoMinutes)
{
    struct Row {
        unsigned failed;
        std::time_t wait;
    };
    // The failure count picks the wait: 4 failures already reach 120 seconds, and a count of 1000,
    // far beyond the last step, still gets that cap.
    const std::vector<Row> rows{{0, 5}, {1, 15}, {2, 30}, {3, 60}, {4, 120}, {5, 120}, {1000, 120}};
    for (const Row& row : rows)
        EXPECT_EQ(ReconnectBackoff::WaitBefore(row.failed), row.wait) << "after " << row.failed << " failures";
}

// Each attempt that fails schedules the next; each is due exactly when its
// wait has passed, and only once.
TEST(ReconnectBackoff, EachAttemptIsDueOnceAfterItsWait)
{
    ReconnectBackoff backoff;
    std::time_t now = 1000;
    std::vector<std::time_t> waits;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::time_t wait = backoff.Schedule(now);
        waits.push_back(wait);
        EXPECT_TRUE(backoff.Waiting());
        EXPECT_FALSE(backoff.Due(now + wait - 1)) << "attempt " << attempt;
        now += wait;
        EXPECT_TRUE(backoff.Due(now)) << "attempt " << attempt;
        // A true answer from Due uses the wait up, so even a much later time gets false until
        // Schedule is called again.
        EXPECT_FALSE(backoff.Due(now + 1000)) << "due twice, attempt " << attempt;
        EXPECT_FALSE(backoff.Waiting());
    }
    EXPECT_EQ(waits, (std::vector<std::time_t>{5, 15, 30, 60, 120, 120}));
}

// Schedule counts a failure even when its wait is replaced unused: two calls use up 5 and 15, so
// after Cancel the third gives 30. Reset clears the count as well, and the next wait is 5 again.
TEST(ReconnectBackoff, ResetStartsAgainAndCancelKeepsTheCount)
{
    ReconnectBackoff backoff;
    backoff.Schedule(0);
    backoff.Schedule(0);
    backoff.Cancel();
    EXPECT_FALSE(backoff.Waiting());
    EXPECT_FALSE(backoff.Due(10000));
    EXPECT_EQ(backoff.Schedule(0), 30);
    backoff.Reset();
    EXPECT_FALSE(backoff.Waiting());
    EXPECT_EQ(backoff.Schedule(0), 5);
}

TEST(ReconnectBackoff, AClockSetBackWaitsTheWholeWaitFromThen)
{
    ReconnectBackoff backoff;
    backoff.Schedule(5000);
    // The wait was set at 5000 and would have ended at 5005. Seeing the clock at 100 moves its
    // start there, so 104 is early and 105 is due.
    EXPECT_FALSE(backoff.Due(100));
    EXPECT_FALSE(backoff.Due(104));
    EXPECT_TRUE(backoff.Due(105));
}

}  // namespace
