#pragma once
// When status queries go out, and when a query is asked again.
//
// Pacing. Queries go out at a rate, as a token bucket: what a path takes is
// not known in advance (a home router's queue, a shaper, a receive buffer
// the system keeps small), so the rate starts modest and doubles every
// round trip while no reply goes missing, and halves when replies are seen
// to be lost: a server that answered only when asked again (its earlier
// query or reply was lost, or came after its time-out), or replies dropped
// or piling up at the query socket (ReportCongestion). Losses as low as a
// bad link's few percent do not halve it (they are recovered by asking
// again); more do. After the first halving it grows by a quarter a round
// trip. Unanswered queries hold nothing up: a dead server costs one token
// per query and a timer entry, never a place others wait for.
//
// Asking again. A query not answered within the time-out (three times the
// 95th percentile of the pings of this round, within 250 ms and 2 s; 1 s
// while fewer than 8 pings are known) is asked again, at most kRetries
// times, ahead of queries not sent yet; then the server counts as not
// answering and is forgotten until it is asked for again. A reply that
// comes late is taken all the same (Answered), and a server that answered
// is not asked again in that round: a retry still waiting is dropped.
//
// Asking for a server whose query has not gone out yet changes nothing
// (it is asked after the latest request anyway), which also keeps a chatty
// global server from turning into a flood of queries. Asking for one whose
// query is outstanding sends a new query, with its retries afresh.
//
// Servers are named by a number of the caller's (the directory's handle);
// the all-ones number names none, and is never asked.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "browser/NumberTable.h"

class QueryPacer {
public:
    using Clock = std::chrono::steady_clock;
    using Server = uint64_t;

    static constexpr int kRetries = 2;

    struct Tuning {
        double initialRate = 8000;      // queries a second
        double minRate = 500;
        double maxRate = 250000;
        // The bucket holds this much of the rate (at least minBurst): what
        // goes out at once after the loop was busy elsewhere.
        Clock::duration burstTime = std::chrono::milliseconds(8);
        double minBurst = 16;
        Clock::duration firstTimeout = std::chrono::milliseconds(1000);
        Clock::duration minTimeout = std::chrono::milliseconds(250);
        Clock::duration maxTimeout = std::chrono::milliseconds(2000);
        // The round trip the rate is adjusted by: the median ping, within
        // these bounds (the first one until pings are known).
        Clock::duration firstRound = std::chrono::milliseconds(20);
        Clock::duration minRound = std::chrono::milliseconds(10);
        Clock::duration maxRound = std::chrono::milliseconds(250);
        // A round trip whose answers were more than this share answers to
        // queries asked again counts as losing replies.
        double lossShare = 0.1;
    };

    QueryPacer();
    explicit QueryPacer(const Tuning& tuning);

    // Starts again from the tuning's first rate (a measuring aid).
    void SetTuning(const Tuning& tuning);
    const Tuning& GetTuning() const { return tuning_; }

    // Returns false when the server was already waiting.
    bool Push(Server server);

    // The queries that may go out at `now`, retries first, then the others
    // oldest first; they are outstanding from then on. Queries whose time
    // ran out are put up for retry or given up first; with replies received
    // but not handled yet, time runs out only up to `readUntil` (the oldest
    // of them arrived then, and it may be the answer).
    std::vector<Server> TakeSendable(Clock::time_point now,
                                     std::optional<Clock::time_point> readUntil = std::nullopt);

    // Puts back queries that could not be sent after all, at the front;
    // their tokens are returned.
    void GiveBack(const std::vector<Server>& servers);

    // The server's reply was handled at `now`, with this ping (none when it
    // is not known). Returns true when a query to it was outstanding.
    bool Answered(Server server, Clock::time_point now, std::optional<Clock::duration> ping = std::nullopt);

    // The server is gone: forgets it.
    void Forget(Server server);
    // A query just taken did not go out after all (its server went, or the
    // send failed for good): forgets the server and returns its token.
    void NotSent(Server server);

    // Replies were dropped at the query socket, or pile up unhandled.
    void ReportCongestion(Clock::time_point now);

    // When to call TakeSendable next: when the next token comes while
    // queries wait, or when the oldest outstanding query times out.
    std::optional<Clock::time_point> NextWake(Clock::time_point now) const;

    // A new round: forgets waiting and outstanding queries and this round's
    // pings; the rate learnt stays (the path is the same).
    void Clear();

    size_t Waiting() const { return waitingSet_.Size() + retriesDue_; }
    size_t Outstanding() const { return outstanding_.size(); }
    double Rate() const { return rate_; }
    Clock::duration Timeout() const;
    // Queries sent, and servers given up, since the last Clear.
    uint64_t Sent() const { return sent_; }
    uint64_t GivenUp() const { return givenUp_; }

private:
    struct Query {
        Clock::time_point sentAt;
        Clock::time_point previousSentAt;  // of the attempt before, if any
        uint8_t attempts = 0;              // sent so far
        bool retryDue = false;
    };

    void Refill(Clock::time_point now);
    void Expire(Clock::time_point now);
    void EndRoundTrip(Clock::time_point now);
    void Decrease(Clock::time_point now);
    void Send(Server server, Clock::time_point now, bool retry, std::vector<Server>& out);
    Clock::duration RoundTrip() const;
    Clock::duration PingQuantile(double q) const;

    Tuning tuning_;

    // Fresh requests in order (entries no longer in waitingSet_ are
    // skipped), and retries in the order their time ran out.
    std::deque<Server> waiting_;
    NumberTable<char> waitingSet_;
    std::deque<Server> retries_;
    size_t retriesDue_ = 0;

    std::unordered_map<Server, Query> outstanding_;
    // Sends in time order, for the time-outs (stale entries are skipped).
    std::deque<std::pair<Server, Clock::time_point>> sendOrder_;

    // The token bucket.
    double rate_;
    double tokens_ = 0;
    std::optional<Clock::time_point> refilledAt_;
    double slowStartBelow_;  // the rate doubles below it, grows by a quarter above

    // The round trip being watched.
    Clock::time_point roundStart_{};
    bool roundStarted_ = false;
    uint32_t roundFirstAnswers_ = 0;
    uint32_t roundRetryAnswers_ = 0;
    bool roundLimited_ = false;  // queries waited for tokens
    Clock::time_point lastDecrease_{};
    bool decreased_ = false;

    // Pings of this round, in whole milliseconds up to the last bucket.
    static constexpr size_t kPingBuckets = 2048;
    std::array<uint32_t, kPingBuckets> pings_{};
    uint64_t pingCount_ = 0;
    mutable uint64_t pingsAtCache_ = 0;
    mutable Clock::duration p95Cache_{};
    mutable Clock::duration medianCache_{};

    uint64_t sent_ = 0;
    uint64_t givenUp_ = 0;
};
