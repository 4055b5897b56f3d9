#include "QueryPacer.h"

QueryPacer::QueryPacer(size_t window, Clock::duration timeout) : window_(window), timeout_(timeout) {}

std::string QueryPacer::Key(const std::string& address, const std::string& port)
{
    return std::to_string(address.size()) + ':' + address + port;
}

bool QueryPacer::Push(const std::string& address, const std::string& port)
{
    if (!waitingKeys_.insert(Key(address, port)).second)
        return false;
    waiting_.push_back({address, port});
    return true;
}

void QueryPacer::Expire(Clock::time_point now)
{
    while (!sendOrder_.empty()) {
        const auto& [key, at] = sendOrder_.front();
        auto it = sentAt_.find(key);
        if (it != sentAt_.end() && it->second == at) {
            if (now - at < timeout_)
                return;
            sentAt_.erase(it);
        }
        sendOrder_.pop_front();
    }
}

std::vector<QueryPacer::Entry> QueryPacer::TakeSendable(Clock::time_point now)
{
    Expire(now);
    std::vector<Entry> out;
    while (!waiting_.empty() && (window_ == 0 || sentAt_.size() < window_)) {
        Entry e = std::move(waiting_.front());
        waiting_.pop_front();
        std::string key = Key(e.address, e.port);
        waitingKeys_.erase(key);
        sentAt_[key] = now;
        sendOrder_.emplace_back(std::move(key), now);
        out.push_back(std::move(e));
    }
    return out;
}

void QueryPacer::GiveBack(std::vector<Entry> entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        std::string key = Key(it->address, it->port);
        sentAt_.erase(key);
        if (waitingKeys_.insert(key).second)
            waiting_.push_front(std::move(*it));
    }
}

void QueryPacer::Answered(const std::string& address, const std::string& port)
{
    sentAt_.erase(Key(address, port));
    // Keep the send order from growing with answered entries.
    while (!sendOrder_.empty() && !sentAt_.count(sendOrder_.front().first))
        sendOrder_.pop_front();
}

std::optional<QueryPacer::Clock::time_point> QueryPacer::NextExpiry() const
{
    if (waiting_.empty() || window_ == 0 || sentAt_.size() < window_)
        return std::nullopt;
    for (const auto& [key, at] : sendOrder_) {
        auto it = sentAt_.find(key);
        if (it != sentAt_.end() && it->second == at)
            return at + timeout_;
    }
    return std::nullopt;
}

void QueryPacer::Clear()
{
    waiting_.clear();
    waitingKeys_.clear();
    sentAt_.clear();
    sendOrder_.clear();
}
