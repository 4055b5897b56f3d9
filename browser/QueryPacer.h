#pragma once
// When status queries go out. Every reply takes room in the query socket's
// receive buffer until it is read, and a burst of replies larger than the
// buffer is lost: so at most `window` queries are outstanding at a time. A
// query stops being outstanding when its reply is handled, or after
// `timeout` (the server may be gone; a reply that comes later is still
// taken, it just no longer holds a place). The other queries wait, in the
// order they were asked for.
//
// A server waits at most once: asking again for a server whose query has
// not gone out yet changes nothing (it is asked after the latest request
// anyway), which also keeps a chatty global server from turning into a
// flood of queries.
//
// Servers are named by a number of the caller's (the directory's handle);
// the all-ones number names none, and is never asked.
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

    // A window of 0 means no limit.
    QueryPacer(size_t window, Clock::duration timeout);

    void SetWindow(size_t window) { window_ = window; }
    size_t Window() const { return window_; }

    // Returns false when the server was already waiting.
    bool Push(Server server);

    // The waiting queries that may go out at `now`, oldest first; they are
    // outstanding from then on. Queries that were outstanding longer than
    // the timeout make room first.
    std::vector<Server> TakeSendable(Clock::time_point now);

    // Puts back queries that could not be sent after all, at the front.
    void GiveBack(const std::vector<Server>& servers);

    // The server's reply was handled.
    void Answered(Server server);

    // When the oldest outstanding query times out, if queries are waiting
    // for room (nothing to wait for otherwise).
    std::optional<Clock::time_point> NextExpiry() const;

    // Forgets waiting and outstanding queries.
    void Clear();

    size_t Waiting() const { return waiting_.size(); }
    size_t Outstanding() const { return sentAt_.size(); }

private:
    void Expire(Clock::time_point now);

    size_t window_;
    Clock::duration timeout_;

    std::deque<Server> waiting_;
    NumberTable<char> waitingSet_;  // the servers in waiting_

    // Outstanding queries, and in the order they went out (entries of
    // answered or re-sent queries are skipped when they come up).
    std::unordered_map<Server, Clock::time_point> sentAt_;
    std::deque<std::pair<Server, Clock::time_point>> sendOrder_;
};
