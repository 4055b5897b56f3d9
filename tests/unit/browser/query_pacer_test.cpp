// The pacer on a simulated path with a fake clock: servers that answer
// after their round trip, queries and replies lost as a script says, late
// replies and dead servers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "browser/QueryPacer.h"

using namespace std::chrono_literals;

namespace {

using Clock = QueryPacer::Clock;

struct Server {
    std::chrono::milliseconds rtt = 10ms;
    // Whether the k-th query (from 1) or its reply is lost; by default none.
    std::function<bool(int k)> lost = [](int) { return false; };
    // The reply to the first query takes this long instead (0: its rtt).
    std::chrono::milliseconds firstReplyAfter = 0ms;
    bool dead = false;
};

struct Outcome {
    int queries = 0;
    std::optional<Clock::duration> answeredAt;
};

class Path {
public:
    explicit Path(std::vector<Server> servers, QueryPacer::Tuning tuning = {})
        : pacer(tuning), servers_(std::move(servers)), out_(servers_.size()), lastSent_(servers_.size())
    {
    }

    // Asks for every server, then runs the clock in steps of 1 ms.
    void Run(Clock::duration limit, std::function<void(Clock::duration)> each = nullptr)
    {
        for (size_t i = 0; i < servers_.size(); ++i)
            pacer.Push(i);
        for (Clock::duration t{}; t <= limit; t += 1ms) {
            const Clock::time_point now = t0 + t;
            while (!replies_.empty() && replies_.begin()->first <= now) {
                const size_t s = replies_.begin()->second;
                replies_.erase(replies_.begin());
                if (pacer.Answered(s, now, now - lastSent_[s]) && !out_[s].answeredAt)
                    out_[s].answeredAt = t;
            }
            for (QueryPacer::Server s : pacer.TakeSendable(now))
                Sent(s, now);
            if (each)
                each(t);
        }
    }

    const Outcome& Of(size_t s) const { return out_[s]; }
    size_t Answered() const
    {
        size_t n = 0;
        for (const Outcome& o : out_)
            n += o.answeredAt.has_value();
        return n;
    }
    int Queries() const
    {
        int n = 0;
        for (const Outcome& o : out_)
            n += o.queries;
        return n;
    }
    Clock::duration LastAnswer() const
    {
        Clock::duration last{};
        for (const Outcome& o : out_)
            if (o.answeredAt)
                last = std::max(last, *o.answeredAt);
        return last;
    }

    QueryPacer pacer;
    const Clock::time_point t0 = Clock::time_point() + 1h;

private:
    void Sent(size_t s, Clock::time_point now)
    {
        const Server& server = servers_[s];
        const int k = ++out_[s].queries;
        lastSent_[s] = now;
        if (server.dead || server.lost(k))
            return;
        const auto after = k == 1 && server.firstReplyAfter > 0ms ? server.firstReplyAfter : server.rtt;
        replies_.emplace(now + after, s);
    }

    std::vector<Server> servers_;
    std::vector<Outcome> out_;
    std::vector<Clock::time_point> lastSent_;
    std::multimap<Clock::time_point, size_t> replies_;
};

// Loses each datagram with probability p, the same way every run.
std::function<bool(int)> RandomLoss(double p, uint32_t seed)
{
    return [p, state = seed * 2654435761u + 1](int) mutable {
        // Both the query and its reply may be lost.
        bool lost = false;
        for (int i = 0; i < 2; ++i) {
            state = state * 1664525u + 1013904223u;
            lost |= (state >> 8) < p * (1u << 24);
        }
        return lost;
    };
}

}  // namespace

TEST(QueryPacer, RetryRule)
{
    // Twenty servers answering in 10 ms set the time-out to its least,
    // 250 ms; the last server is the one the case is about.
    struct Case {
        const char* name;
        Server subject;
        int queries;
        std::optional<Clock::duration> answeredAt;  // within 3 ms
    };
    const std::vector<Case> cases = {
        {"a server that answers is asked once", {}, 1, 10ms},
        {"a lost reply is asked again at the time-out", {10ms, [](int k) { return k == 1; }}, 2, 260ms},
        {"twice lost, answered the third time", {10ms, [](int k) { return k <= 2; }}, 3, 510ms},
        {"lost three times: given up after the second retry", {10ms, [](int) { return true; }}, 3, std::nullopt},
        {"a dead server is asked three times", {10ms, nullptr, 0ms, true}, 3, std::nullopt},
        {"a late reply after the retry is taken, and not asked again", {10ms, nullptr, 400ms}, 2, 260ms},
        {"a reply late but before the retry is taken", {10ms, nullptr, 200ms}, 1, 200ms},
        {"a reply between the time-out and the retry's reply ends the retries",
         {100ms, [](int k) { return k == 2; }, 300ms}, 2, 300ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Server> servers(20);
        Server subject = c.subject;
        if (!subject.lost)
            subject.lost = [](int) { return false; };
        servers.push_back(subject);
        Path path(servers);
        path.Run(2500ms);
        const Outcome& o = path.Of(20);
        EXPECT_EQ(o.queries, c.queries);
        ASSERT_EQ(o.answeredAt.has_value(), c.answeredAt.has_value());
        if (c.answeredAt) {
            EXPECT_GE(*o.answeredAt, *c.answeredAt);
            EXPECT_LE(*o.answeredAt, *c.answeredAt + 3ms);
        }
        EXPECT_EQ(path.pacer.Outstanding(), 0u);
        EXPECT_EQ(path.pacer.Waiting(), 0u);
        EXPECT_EQ(path.pacer.GivenUp(), c.answeredAt ? 0u : 1u);
        EXPECT_EQ(path.Queries(), 20 + c.queries);
    }
}

TEST(QueryPacer, TimeoutFollowsThePingsOfTheRound)
{
    struct Case {
        int pings;
        std::chrono::milliseconds ping;
        Clock::duration timeout;
    };
    for (const Case& c : std::vector<Case>{{0, 0ms, 1000ms},
                                           {7, 300ms, 1000ms},  // too few to go by
                                           {8, 5ms, 250ms},
                                           {100, 99ms, 300ms},
                                           {100, 400ms, 1203ms},
                                           {100, 1500ms, 2000ms}}) {
        SCOPED_TRACE(c.pings);
        QueryPacer::Tuning fast;
        fast.initialRate = 100000;
        QueryPacer p(fast);
        const Clock::time_point t0{};
        for (int i = 0; i < c.pings; ++i)
            p.Push(i);
        p.TakeSendable(t0);
        // Everything goes out at once: the bucket starts full.
        for (int i = 0; i < c.pings; ++i)
            EXPECT_TRUE(p.Answered(i, t0 + c.ping, c.ping));
        EXPECT_EQ(p.Timeout(), c.timeout);
        p.Clear();  // a new round knows no pings
        EXPECT_EQ(p.Timeout(), 1000ms);
    }
    // The 95th percentile, not the worst: 5 slow servers of 100 do not count.
    QueryPacer::Tuning fast;
    fast.initialRate = 100000;
    QueryPacer p(fast);
    for (int i = 0; i < 100; ++i)
        p.Push(i);
    p.TakeSendable({});
    for (int i = 0; i < 100; ++i)
        p.Answered(i, {}, i < 95 ? 100ms : 1900ms);
    EXPECT_EQ(p.Timeout(), 303ms);
}

TEST(QueryPacer, WaitingQueriesGoOutAtTheRateAndTheirRetriesFirst)
{
    QueryPacer::Tuning t;
    t.initialRate = 1000;  // a query a millisecond, 16 at once
    QueryPacer p(t);
    const Clock::time_point t0{};
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(p.Push(i));
    EXPECT_FALSE(p.Push(5));  // waits already
    EXPECT_EQ(p.TakeSendable(t0).size(), 16u);
    EXPECT_EQ(p.NextWake(t0), t0 + 1ms);
    EXPECT_EQ(p.TakeSendable(t0 + 10ms).size(), 10u);
    // Not sent after all: back at the front, with their tokens.
    p.GiveBack({24, 25});
    EXPECT_EQ(p.TakeSendable(t0 + 10ms), (std::vector<QueryPacer::Server>{24, 25}));
    EXPECT_EQ(p.Sent(), 26u);
    // A server that went is forgotten, waiting or outstanding.
    p.Forget(26);
    p.Forget(0);
    EXPECT_EQ(p.Waiting(), 73u);
    EXPECT_EQ(p.Outstanding(), 25u);
    // Nothing answered: at the time-out the oldest are asked again first.
    std::vector<QueryPacer::Server> next = p.TakeSendable(t0 + 1000ms);
    ASSERT_EQ(next.size(), 16u);
    EXPECT_EQ(next[0], 1u);
    EXPECT_EQ(next[14], 15u);
    EXPECT_EQ(next[15], 27u);  // the rest waits for tokens
    // Asking for an outstanding server sends a new query.
    EXPECT_TRUE(p.Push(1));
}

TEST(QueryPacer, RateHalvesOnDropsAndGrowsWhileQueriesWait)
{
    QueryPacer p;
    const Clock::time_point t0{};
    for (int i = 0; i < 100000; ++i)
        p.Push(i);
    const double first = p.Rate();
    p.TakeSendable(t0);
    p.TakeSendable(t0 + 20ms);  // a round trip with queries waiting
    EXPECT_EQ(p.Rate(), 2 * first);
    p.ReportCongestion(t0 + 21ms);
    EXPECT_EQ(p.Rate(), first);
    p.ReportCongestion(t0 + 22ms);  // the same round trip: once
    EXPECT_EQ(p.Rate(), first);
    p.TakeSendable(t0 + 30ms);
    EXPECT_EQ(p.Rate(), first);
    p.TakeSendable(t0 + 41ms);
    EXPECT_EQ(p.Rate(), 1.25 * first);  // slower growth after a loss
    for (int i = 0; i < 30; ++i)
        p.ReportCongestion(t0 + 50ms + i * 20ms);
    EXPECT_EQ(p.Rate(), QueryPacer::Tuning{}.minRate);
}

TEST(QueryPacer, WithoutLossEveryServerIsAskedOnce)
{
    // 10,000 servers 50 ms +- 10 ms away.
    std::vector<Server> servers(10000);
    for (size_t i = 0; i < servers.size(); ++i)
        servers[i].rtt = std::chrono::milliseconds(40 + static_cast<int>(i * 7919 % 21));
    Path path(servers);
    path.Run(3000ms);
    EXPECT_EQ(path.Answered(), servers.size());
    EXPECT_EQ(path.Queries(), 10000);
    EXPECT_LT(path.LastAnswer(), 1000ms);
}

TEST(QueryPacer, DeadServersListedFirstHoldUpNothing)
{
    std::vector<Server> servers(3010);
    for (size_t i = 0; i < 3000; ++i)
        servers[i].dead = true;
    Path path(servers);
    path.Run(3000ms);
    for (size_t i = 3000; i < servers.size(); ++i) {
        ASSERT_TRUE(path.Of(i).answeredAt);
        EXPECT_LT(*path.Of(i).answeredAt, 500ms);
    }
    EXPECT_EQ(path.Queries(), 3 * 3000 + 10);
    EXPECT_EQ(path.pacer.GivenUp(), 3000u);
}

TEST(QueryPacer, UnderRandomLossAlmostAllAnswerSoon)
{
    struct Case {
        double loss;
        double maxQueriesPerServer;
    };
    // Each datagram lost with this probability, so a query goes unanswered
    // with about twice it, and three in a row with eight times its cube: at
    // 5%, some nine servers in 10,000.
    for (const Case& c : std::vector<Case>{{0.02, 1.08}, {0.05, 1.15}, {0.10, 1.3}}) {
        SCOPED_TRACE(c.loss);
        std::vector<Server> servers(10000);
        for (size_t i = 0; i < servers.size(); ++i) {
            servers[i].rtt = std::chrono::milliseconds(40 + static_cast<int>(i * 7919 % 21));
            servers[i].lost = RandomLoss(c.loss, static_cast<uint32_t>(i));
        }
        Path path(servers);
        path.Run(3000ms);
        EXPECT_GE(path.Answered(), c.loss <= 0.02 ? 9995u : c.loss <= 0.05 ? 9980u : 9900u);
        EXPECT_LE(path.Queries(), c.maxQueriesPerServer * 10000);
        EXPECT_LT(path.LastAnswer(), 2000ms);
    }
}

TEST(QueryPacer, AReplyWaitingToBeHandledKeepsItsQueryFromTimingOut)
{
    QueryPacer p;
    const Clock::time_point t0{};
    p.Push(1);
    p.Push(2);
    ASSERT_EQ(p.TakeSendable(t0).size(), 2u);
    // The replies read so far arrived by t0 + 400 ms: nothing has timed out
    // by what is known.
    EXPECT_TRUE(p.TakeSendable(t0 + 1500ms, t0 + 400ms).empty());
    EXPECT_TRUE(p.Answered(1, t0 + 1500ms));
    // Everything read is handled: server 2's time has run out.
    EXPECT_EQ(p.TakeSendable(t0 + 1500ms), (std::vector<QueryPacer::Server>{2}));
}
