// The lookup's outcome comes back through the owner's queue, and only for
// the lookup that still counts. Dotted addresses only: nothing is asked of
// a name server.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "base/HostAddress.h"
#include "base/HostLookup.h"

namespace {

// The owner's thread's queue: the worker posts, the test runs.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;

    HostLookup::Post Poster()
    {
        return [this](std::function<void()> f) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(std::move(f));
        };
    }
    // Runs posted calls until `until` holds or 5 s passed, then any
    // posted within `more` after that.
    void Run(const std::function<bool()>& until, std::chrono::milliseconds more = std::chrono::milliseconds(100))
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::optional<std::chrono::steady_clock::time_point> end;
        while (std::chrono::steady_clock::now() < (end ? *end : deadline)) {
            if (!end && until())
                end = std::chrono::steady_clock::now() + more;
            std::function<void()> f;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!calls.empty()) {
                    f = std::move(calls.front());
                    calls.pop_front();
                }
            }
            if (f)
                f();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

}  // namespace

TEST(HostLookup, DeliversOnTheOwnersQueueOnlyWhatStillCounts)
{
    Queue q;
    std::vector<std::string> got;
    auto note = [&got](const char* tag) {
        return [&got, tag](HostLookup::Outcome o, uint32_t a) {
            got.push_back(std::string(tag) + (o == HostLookup::Outcome::Found ? " found " + std::to_string(a) : " failed"));
        };
    };
    {
        HostLookup lookup(q.Poster());
        lookup.Start("127.0.0.9", note("first"));
        EXPECT_TRUE(lookup.Running());
        q.Run([&] { return got.size() == 1; });
        EXPECT_FALSE(lookup.Running());
        // Replaced before its outcome was delivered: only the second counts.
        lookup.Start("127.0.0.10", note("replaced"));
        lookup.Start("127.0.0.11", note("second"));
        q.Run([&] { return got.size() == 2; });
        // Cancelled: nothing.
        lookup.Start("127.0.0.12", note("cancelled"));
        lookup.Cancel();
        EXPECT_FALSE(lookup.Running());
        q.Run([] { return true; }, std::chrono::milliseconds(200));
        // The owner goes before the outcome is delivered.
        lookup.Start("127.0.0.13", note("gone"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    q.Run([] { return true; }, std::chrono::milliseconds(200));
    EXPECT_EQ(got, (std::vector<std::string>{"first found 2130706441", "second found 2130706443"}));
}

TEST(HostLookup, NumericAddressesNeedNoLookup)
{
    EXPECT_EQ(NumericIPv4("127.0.0.1"), 0x7F000001u);
    EXPECT_EQ(NumericIPv4("10.1.2.3"), 0x0A010203u);
    for (const char* s : {"", "localhost", "127.1", "1.2.3.256", "master.example.net", "1.2.3.4 "})
        EXPECT_EQ(NumericIPv4(s), std::nullopt) << s;
}
