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

    // The bytes up to the next backslash or the end; p then stands on that
    // backslash (or at the end).
    std::string_view ReadValue()
    {
        if (p_ >= t_.size())
            return {};
        const size_t start = p_;
        const size_t found = t_.find('\\', p_);
        p_ = found == std::string_view::npos ? t_.size() : found;
        return t_.substr(start, p_ - start);
    }

    void SkipKey() { ReadValue(); }

    // The bytes until the marker is at p or the end is reached; the field
    // may contain backslashes.
    std::string_view ReadUpTo(std::string_view marker)
    {
        if (p_ >= t_.size())
            return {};
        const size_t start = p_;
        const size_t found = t_.find(marker, p_);
        p_ = found == std::string_view::npos ? t_.size() : found;
        return t_.substr(start, p_ - start);
    }

private:
    std::string_view t_;
    size_t p_ = 0;
};

}  // namespace

StatusViews ReadStatusReply(std::string_view datagram)
{
    ReplyReader r(datagram.substr(0, kMaxStatusReply));
    StatusViews s;
    s.game = "vandor";

    r.Advance(25);
    s.version = r.ReadValue();
    r.Advance(10);
    s.hostName = r.ReadUpTo("\\hostport\\");
    r.Advance(10);
    s.hostPort = r.ReadValue();

    // Each count covers the backslash p stands on, the key and the
    // backslash after it.
    const struct {
        size_t skip;
        std::string_view StatusViews::*field;
    } rules[] = {
        {9, &StatusViews::map},
        {10, &StatusViews::gameType},
        {12, &StatusViews::numPlayers},
        {12, &StatusViews::maxPlayers},
        {10, &StatusViews::gameMode},
        {11, &StatusViews::timeLimit},
        {11, &StatusViews::playerScoreLimit},
        {15, &StatusViews::teamScoreLimit},
        {19, &StatusViews::firstBaseComplete},
    };
    for (const auto& rule : rules) {
        r.Advance(rule.skip);
        s.*rule.field = r.ReadValue();
    }
    r.Advance(1);

    for (int i = 0; i < kMaxPlayerRecords; ++i) {
        if (r.AtEnd() || r.At("final"))
            break;
        PlayerViews& pl = s.players[static_cast<size_t>(i)];
        r.SkipKey();
        r.Advance(1);
        pl.name = r.ReadUpTo("\\frags_");
        // The values come as frags, second score, ping, team.
        std::string_view* values[] = {&pl.frags, &pl.secondScore, &pl.ping, &pl.team};
        for (std::string_view* value : values) {
            r.Advance(1);
            r.SkipKey();
            r.Advance(1);
            *value = r.ReadValue();
        }
        r.Advance(1);
        s.playerCount = i + 1;
    }
    return s;
}

ServerStatus ParseStatusReply(std::string_view datagram)
{
    const StatusViews v = ReadStatusReply(datagram);
    ServerStatus s;
#define QUENLO_COPY_STATUS(Field, member) s.member = v.member;
    QUENLO_STATUS_FIELDS(QUENLO_COPY_STATUS)
#undef QUENLO_COPY_STATUS
    s.playerCount = v.playerCount;
    s.players.resize(static_cast<size_t>(v.playerCount));
    for (size_t i = 0; i < s.players.size(); ++i) {
        const PlayerViews& p = v.players[i];
#define QUENLO_COPY_PLAYER(Field, member) s.players[i].member = p.member;
        QUENLO_PLAYER_FIELDS(QUENLO_COPY_PLAYER)
#undef QUENLO_COPY_PLAYER
    }
    return s;
}

int AcceptStatusReply(ServerDirectory& directory, std::string_view datagram,
                      const std::string& sender, QueryWatch::Clock::time_point receivedAt)
{
    StatusViews status = ReadStatusReply(datagram);
    const int k = directory.FindServerByAddress(sender, status.hostPort);
    if (k == -1)
        return -1;
    QueryWatch& watch = directory.QueryWatchOf(k);
    watch.Pause(receivedAt);
    const std::string ping = std::to_string(watch.Time(receivedAt));
    status.ipAddress = sender;
    status.ping = ping;
    directory.StoreServerStatus(k, status);
    return k;
}
