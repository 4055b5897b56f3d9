#include "StatusReply.h"

#include "browser/ServerDirectory.h"

#include <iterator>

namespace {

// The cursor over a reply. p may step past the end (the fixed key lengths
// add up regardless of what the datagram holds); every read checks it.
class ReplyReader {
public:
    explicit ReplyReader(std::string_view t) : t_(t) {}

    void Advance(size_t k) { p_ += k; }
    bool AtEnd() const { return p_ >= t_.size(); }

    // True when the bytes at p are exactly this text (all within the
    // datagram).
    bool At(std::string_view text) const
    {
        return p_ <= t_.size() && t_.size() - p_ >= text.size() && t_.compare(p_, text.size(), text) == 0;
    }

    // Appends bytes to field up to the next backslash or the end; p then
    // stands on that backslash (or at the end).
    void ReadValue(std::string& field)
    {
        const size_t start = p_;
        while (p_ < t_.size() && t_[p_] != '\\')
            ++p_;
        if (p_ > start)
            field.append(t_, start, p_ - start);
    }

    void SkipKey()
    {
        while (p_ < t_.size() && t_[p_] != '\\')
            ++p_;
    }

    // Appends bytes to field until the marker is at p or the end is
    // reached; the field may contain backslashes.
    void ReadUpTo(std::string_view marker, std::string& field)
    {
        const size_t start = p_;
        while (!At(marker) && p_ < t_.size())
            ++p_;
        if (p_ > start)
            field.append(t_, start, p_ - start);
    }

private:
    std::string_view t_;
    size_t p_ = 0;
};

}  // namespace

ServerStatus ParseStatusReply(std::string_view datagram)
{
    ReplyReader r(datagram.substr(0, kMaxStatusReply));
    ServerStatus s;
    s.game = "vandor";

    r.Advance(25);
    r.ReadValue(s.version);
    r.Advance(10);
    r.ReadUpTo("\\hostport\\", s.hostName);
    r.Advance(10);
    r.ReadValue(s.hostPort);

    // Each count covers the backslash p stands on, the key and the
    // backslash after it.
    const struct {
        size_t skip;
        std::string ServerStatus::*field;
    } rules[] = {
        {9, &ServerStatus::map},
        {10, &ServerStatus::gameType},
        {12, &ServerStatus::numPlayers},
        {12, &ServerStatus::maxPlayers},
        {10, &ServerStatus::gameMode},
        {11, &ServerStatus::timeLimit},
        {11, &ServerStatus::playerScoreLimit},
        {15, &ServerStatus::teamScoreLimit},
        {19, &ServerStatus::firstBaseComplete},
    };
    for (const auto& rule : rules) {
        r.Advance(rule.skip);
        r.ReadValue(s.*rule.field);
    }
    r.Advance(1);

    // Read into a fixed array first and keep exactly the players read: the
    // stored vector never grows in steps.
    PlayerRecord read[kMaxPlayerRecords];
    for (int i = 0; i < kMaxPlayerRecords; ++i) {
        if (r.AtEnd() || r.At("final"))
            break;
        PlayerRecord& pl = read[i];
        r.SkipKey();
        r.Advance(1);
        r.ReadUpTo("\\frags_", pl.name);
        // The values come as frags, second score, ping, team.
        std::string* values[] = {&pl.frags, &pl.secondScore, &pl.ping, &pl.team};
        for (std::string* value : values) {
            r.Advance(1);
            r.SkipKey();
            r.Advance(1);
            r.ReadValue(*value);
        }
        r.Advance(1);
        s.playerCount = i + 1;
    }
    s.players.assign(std::make_move_iterator(read), std::make_move_iterator(read + s.playerCount));
    return s;
}

int AcceptStatusReply(ServerDirectory& directory, std::string_view datagram,
                      const std::string& sender, QueryWatch::Clock::time_point receivedAt)
{
    ServerStatus status = ParseStatusReply(datagram);
    const int k = directory.FindServerByAddress(sender, status.hostPort);
    if (k == -1)
        return -1;
    QueryWatch& watch = directory.QueryWatchOf(k);
    watch.Pause(receivedAt);
    status.ipAddress = sender;
    status.ping = std::to_string(watch.Time(receivedAt));
    directory.StoreServerStatus(k, status);
    return k;
}
