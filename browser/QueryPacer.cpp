/*
 * Moves servers from a waiting queue to a set of outstanding queries, as far as the window allows.
 * Each queue has a companion for lookup by server: waitingSet_ must match waiting_ exactly, while
 * sendOrder_ may keep stale entries, recognised by a send time that differs from the one in
 * sentAt_.
 */
#include "QueryPacer.h"

QueryPacer::QueryPacer(size_t window, Clock::duration timeout) : window_(window), timeout_(timeout) {}

bool QueryPacer::Push(Server server)
{
    if (server == NumberTable<char>::kFree || !waitingSet_.TryEmplace(server, 0).second)
        return false;
    waiting_.push_back(server);
    return true;
}

void QueryPacer::Expire(Clock::time_point now)
{
    while (!sendOrder_.empty()) {
        const auto& [server, at] = sendOrder_.front();
        auto it = sentAt_.find(server);
        // A server sent at 10 s, answered, and sent again at 12 s can have two entries; the one
        // for 10 s no longer matches and is just discarded.
        if (it != sentAt_.end() && it->second == at) {
            // Entries are in send order, so once one is still within the timeout, the later ones
            // are too.
            if (now - at < timeout_)
                return;
            sentAt_.erase(it);
        }
        sendOrder_.pop_front();
    }
}

std::vector<QueryPacer::Server> QueryPacer::TakeSendable(Clock::time_point now)
{
    Expire(now);
    std::vector<Server> out;
    while (!waiting_.empty() && (window_ == 0 || sentAt_.size() < window_)) {
        const Server server = waiting_.front();
        waiting_.pop_front();
        // Out of the set, the server can be pushed again while this query is outstanding.
        waitingSet_.Erase(server);
        sentAt_[server] = now;
        sendOrder_.emplace_back(server, now);
        out.push_back(server);
    }
    return out;
}

void QueryPacer::GiveBack(const std::vector<Server>& servers)
{
    // Going backwards with push_front keeps the order: A, B is put back as B, then A, leaving A in
    // front. A server pushed again meanwhile keeps its present place.
    for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
        sentAt_.erase(*it);
        if (waitingSet_.TryEmplace(*it, 0).second)
            waiting_.push_front(*it);
    }
}

void QueryPacer::Answered(Server server)
{
    sentAt_.erase(server);
    // Keep the send order from growing with answered entries.
    while (!sendOrder_.empty() && !sentAt_.count(sendOrder_.front().first))
        sendOrder_.pop_front();
}

std::optional<QueryPacer::Clock::time_point> QueryPacer::NextExpiry() const
{
    // With room in the window, TakeSendable can send at once, so there is no expiry to wait for.
    if (waiting_.empty() || window_ == 0 || sentAt_.size() < window_)
        return std::nullopt;
    for (const auto& [server, at] : sendOrder_) {
        auto it = sentAt_.find(server);
        if (it != sentAt_.end() && it->second == at)
            return at + timeout_;
    }
    return std::nullopt;
}

void QueryPacer::Clear()
{
    waiting_.clear();
    waitingSet_.Clear();
    sentAt_.clear();
    sendOrder_.clear();
}
