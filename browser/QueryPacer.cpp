/*
 * Decides when queued servers may be queried, with a token bucket whose rate follows how many
 * replies come late or only after a retry. Push queues a server, TakeSendable moves it to
 * outstanding_, and an answer, a give-back or the last timeout takes it out again. Reply times
 * fill a histogram that sets the timeout and the round length. The queues may hold stale entries:
 * these are checked against outstanding_ or waitingSet_ when reached, not searched for and
 * removed.
 */
#include "QueryPacer.h"

#include <algorithm>

QueryPacer::QueryPacer() : QueryPacer(Tuning{}) {}

QueryPacer::QueryPacer(const Tuning& tuning)
    : tuning_(tuning), rate_(tuning.initialRate), slowStartBelow_(tuning.maxRate)
{
}

void QueryPacer::SetTuning(const Tuning& tuning)
{
    tuning_ = tuning;
    rate_ = tuning.initialRate;
    slowStartBelow_ = tuning.maxRate;
    decreased_ = false;
    // Makes the next Refill grant a full burst at the new rate. Queued and outstanding servers and
    // the ping histogram are kept.
    refilledAt_.reset();
}

bool QueryPacer::Push(Server server)
{
    // Refuses a server that is already waiting, and the one number the table cannot hold as a key.
    if (server == NumberTable<char>::kFree || !waitingSet_.TryEmplace(server, 0).second)
        return false;
    waiting_.push_back(server);
    return true;
}

void QueryPacer::Refill(Clock::time_point now)
{
    // The most that idle time can save up: at 1000 per second and a burst time of 20 ms, 20
    // tokens, or minBurst if that is more.
    const double burst = std::max(tuning_.minBurst, rate_ * std::chrono::duration<double>(tuning_.burstTime).count());
    if (!refilledAt_)
        tokens_ = burst;
    else if (now > *refilledAt_)
        tokens_ = std::min(burst, tokens_ + rate_ * std::chrono::duration<double>(now - *refilledAt_).count());
    // An earlier now must not move the mark back, or the same interval would be credited twice.
    if (!refilledAt_ || now > *refilledAt_)
        refilledAt_ = now;
}

void QueryPacer::Expire(Clock::time_point now)
{
    const Clock::duration timeout = Timeout();
    while (!sendOrder_.empty()) {
        const auto [server, at] = sendOrder_.front();
        auto it = outstanding_.find(server);
        // Only the entry of the latest send counts; one left by an answered or repeated query just
        // falls out. Entries stand in send order, so the first live one that is not yet due ends
        // the walk.
        if (it != outstanding_.end() && it->second.sentAt == at && !it->second.retryDue) {
            if (now - at < timeout)
                return;
            // attempts includes the first send: if kRetries were 2, the first two timeouts would
            // each bring a retry and the third would give up.
            if (it->second.attempts <= kRetries) {
                it->second.retryDue = true;
                retries_.push_back(server);
                ++retriesDue_;
            } else {
                outstanding_.erase(it);
                ++givenUp_;
            }
        }
        sendOrder_.pop_front();
    }
}

void QueryPacer::Send(Server server, Clock::time_point now, bool retry, std::vector<Server>& out)
{
    Query& q = outstanding_[server];
    // The entry can exist already, for a retry or for a server pushed again while its query was
    // out.
    if (q.retryDue)
        --retriesDue_;
    if (retry) {
        // Kept so that Answered can date the query that went missing.
        q.previousSentAt = q.sentAt;
        ++q.attempts;
    } else {
        q.previousSentAt = now;
        q.attempts = 1;
    }
    q.sentAt = now;
    q.retryDue = false;
    sendOrder_.emplace_back(server, now);
    tokens_ -= 1;
    ++sent_;
    out.push_back(server);
}

std::vector<QueryPacer::Server> QueryPacer::TakeSendable(Clock::time_point now,
                                                         std::optional<Clock::time_point> readUntil)
{
    // The round closes first, so that Refill uses the rate it leaves behind.
    EndRoundTrip(now);
    // With readUntil, a query expires only if its timeout had run out by that moment, even when
    // now is later.
    Expire(readUntil ? std::min(now, *readUntil) : now);
    Refill(now);
    std::vector<Server> out;
    while (tokens_ >= 1) {
        if (!retries_.empty()) {
            const Server server = retries_.front();
            retries_.pop_front();
            auto it = outstanding_.find(server);
            // The server may have been answered or forgotten since its retry was queued; skipping
            // it costs no token.
            if (it != outstanding_.end() && it->second.retryDue)
                Send(server, now, true, out);
        } else if (!waiting_.empty()) {
            const Server server = waiting_.front();
            waiting_.pop_front();
            if (!waitingSet_.Find(server))
                continue;
            waitingSet_.Erase(server);
            Send(server, now, false, out);
        } else {
            break;
        }
    }
    // Work left over means that the rate was the limit. EndRoundTrip raises the rate only after
    // such a round.
    if (Waiting())
        roundLimited_ = true;
    return out;
}

void QueryPacer::GiveBack(const std::vector<Server>& servers)
{
    // Walked backwards because each goes to the front: A, B, C are again sent in that order, ahead
    // of the others. Their attempts start over.
    for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
        auto q = outstanding_.find(*it);
        if (q != outstanding_.end()) {
            if (q->second.retryDue)
                --retriesDue_;
            outstanding_.erase(q);
        }
        tokens_ += 1;
        // Clear may have zeroed the count in the meantime; it must not wrap.
        if (sent_)
            --sent_;
        if (waitingSet_.TryEmplace(*it, 0).second)
            waiting_.push_front(*it);
    }
}

bool QueryPacer::Answered(Server server, Clock::time_point now, std::optional<Clock::duration> ping)
{
    auto it = outstanding_.find(server);
    if (it == outstanding_.end())
        return false;
    const Query& q = it->second;
    if (ping && *ping >= Clock::duration::zero()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*ping).count();
        // The last bucket also takes all longer pings.
        ++pings_[static_cast<size_t>(std::min<long long>(ms, kPingBuckets - 1))];
        ++pingCount_;
    }
    // Asked again, or late: a reply went missing or waited somewhere. Only
    // queries sent since the rate was last halved say anything about it.
    const bool missing = q.attempts > 1 || q.retryDue;
    // Sent at 0 ms, rate halved at 300, asked again at 600, answered at 650: the miss dates from
    // 0, before the halving, and is not counted.
    const Clock::time_point missedAt = q.attempts > 1 ? q.previousSentAt : q.sentAt;
    if (!missing)
        ++roundFirstAnswers_;
    else if (!decreased_ || missedAt >= lastDecrease_)
        ++roundRetryAnswers_;
    if (q.retryDue)
        --retriesDue_;
    outstanding_.erase(it);
    // Keep the send order from growing with answered entries.
    while (!sendOrder_.empty()) {
        auto front = outstanding_.find(sendOrder_.front().first);
        if (front != outstanding_.end() && front->second.sentAt == sendOrder_.front().second &&
            !front->second.retryDue)
            break;
        sendOrder_.pop_front();
    }
    EndRoundTrip(now);
    return true;
}

// Leaves the entries in waiting_, retries_ and sendOrder_, which are dropped when their turn
// comes.
void QueryPacer::Forget(Server server)
{
    waitingSet_.Erase(server);
    auto it = outstanding_.find(server);
    if (it == outstanding_.end())
        return;
    if (it->second.retryDue)
        --retriesDue_;
    outstanding_.erase(it);
}

// Refunds the token as GiveBack does, but does not queue the server again.
void QueryPacer::NotSent(Server server)
{
    if (outstanding_.count(server)) {
        tokens_ += 1;
        if (sent_)
            --sent_;
    }
    Forget(server);
}

void QueryPacer::ReportCongestion(Clock::time_point now)
{
    // Drops soon after a halving were caused by the rate before it.
    if (!decreased_ || now - lastDecrease_ >= RoundTrip())
        Decrease(now);
}

void QueryPacer::Decrease(Clock::time_point now)
{
    rate_ = std::max(tuning_.minRate, rate_ / 2);
    // From here on the rate is no longer below this mark, so it grows by a quarter per round
    // instead of doubling.
    slowStartBelow_ = rate_;
    lastDecrease_ = now;
    decreased_ = true;
    const double burst = std::max(tuning_.minBurst, rate_ * std::chrono::duration<double>(tuning_.burstTime).count());
    // Tokens saved at the old rate must not go out as one large burst.
    tokens_ = std::min(tokens_, burst);
    roundStart_ = now;
    roundFirstAnswers_ = roundRetryAnswers_ = 0;
    roundLimited_ = false;
}

void QueryPacer::EndRoundTrip(Clock::time_point now)
{
    if (!roundStarted_) {
        roundStarted_ = true;
        roundStart_ = now;
        return;
    }
    if (now - roundStart_ < RoundTrip())
        return;
    const uint32_t answers = roundFirstAnswers_ + roundRetryAnswers_;
    // With a lossShare of 0.25 and 20 answers, 5 late ones are not enough and 6 are. The minimum
    // of 3 keeps a stray loss in a small round from halving the rate.
    const bool losing = roundRetryAnswers_ >= 3 && roundRetryAnswers_ > tuning_.lossShare * answers;
    if (losing) {
        if (!decreased_ || now - lastDecrease_ >= RoundTrip()) {
            Decrease(now);
            return;
        }
    } else if (roundLimited_) {
        // After a halving from 800 to 400, limited rounds without loss give 500, then 625, up to
        // maxRate.
        rate_ = std::min(tuning_.maxRate, rate_ < slowStartBelow_ ? rate_ * 2 : rate_ * 1.25);
    }
    roundStart_ = now;
    roundFirstAnswers_ = roundRetryAnswers_ = 0;
    roundLimited_ = false;
}

std::optional<QueryPacer::Clock::time_point> QueryPacer::NextWake(Clock::time_point now) const
{
    std::optional<Clock::time_point> wake;
    if (Waiting()) {
        // With 0.25 tokens at 100 per second, the missing 0.75 takes 7.5 ms from the last refill.
        if (tokens_ >= 1 || !refilledAt_)
            wake = now;
        else
            wake = *refilledAt_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>((1 - tokens_) / rate_));
    }
    // One timeout applies to all, so the oldest live query expires first and the search can stop
    // there.
    for (const auto& [server, at] : sendOrder_) {
        auto it = outstanding_.find(server);
        if (it != outstanding_.end() && it->second.sentAt == at && !it->second.retryDue) {
            const Clock::time_point expiry = at + Timeout();
            if (!wake || expiry < *wake)
                wake = expiry;
            break;
        }
    }
    return wake;
}

QueryPacer::Clock::duration QueryPacer::PingQuantile(double q) const
{
    // Needs at least one ping, or the subtraction wraps. For 21 pings and q = 0.5 the rank is 10,
    // the eleventh smallest.
    const uint64_t rank = static_cast<uint64_t>(q * static_cast<double>(pingCount_ - 1));
    uint64_t seen = 0;
    for (size_t ms = 0; ms < kPingBuckets; ++ms) {
        seen += pings_[ms];
        if (seen > rank)
            return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(kPingBuckets - 1);
}

QueryPacer::Clock::duration QueryPacer::Timeout() const
{
    // Too few pings for a useful quantile.
    if (pingCount_ < 8)
        return tuning_.firstTimeout;
    // One walk over the buckets per sixteenth more pings.
    if (pingsAtCache_ == 0 || pingCount_ - pingsAtCache_ > pingsAtCache_ / 16) {
        p95Cache_ = PingQuantile(0.95);
        medianCache_ = PingQuantile(0.5);
        pingsAtCache_ = pingCount_;
    }
    // The bucket's upper edge: a ping of 0.9 ms is in bucket 0.
    const Clock::duration p95 = p95Cache_ + std::chrono::milliseconds(1);
    // A p95 in bucket 99 counts as 100 ms and gives 300 ms, before the limits apply.
    return std::clamp<Clock::duration>(3 * p95, tuning_.minTimeout, tuning_.maxTimeout);
}

QueryPacer::Clock::duration QueryPacer::RoundTrip() const
{
    if (pingCount_ < 8)
        return tuning_.firstRound;
    Timeout();  // refreshes the cached quantiles
    return std::clamp<Clock::duration>(medianCache_ + std::chrono::milliseconds(1), tuning_.minRound,
                                       tuning_.maxRound);
}

// Keeps the rate, the tokens and the time of the last halving, so the next run goes on at the pace
// already found.
void QueryPacer::Clear()
{
    waiting_.clear();
    waitingSet_.Clear();
    retries_.clear();
    retriesDue_ = 0;
    outstanding_.clear();
    sendOrder_.clear();
    pings_.fill(0);
    pingCount_ = pingsAtCache_ = 0;
    sent_ = givenUp_ = 0;
    roundStarted_ = false;
    roundFirstAnswers_ = roundRetryAnswers_ = 0;
    roundLimited_ = false;
}
