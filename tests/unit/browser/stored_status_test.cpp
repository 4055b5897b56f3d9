/*
 * Checks that StoredStatus, the packed form of a ServerStatus, gives back exactly what went in,
 * both decoded as a whole and asked field by field. Full makes a filled status, which the cases
 * vary with empty, odd and very long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/StatusReply.h"
#include "browser/StoredStatus.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

namespace {

ServerStatus Full(size_t players, std::string hostName)
{
    ServerStatus s;
    s.game = "vandor";
    s.version = "1.1";
    s.hostName = std::move(hostName);
    s.hostPort = "19711";
    s.map = "Glacier";
    s.gameType = "CTF";
    s.gameMode = "openplaying";
    s.ping = "12";
    s.maxPlayers = "16";
    s.timeLimit = "20";
    s.playerScoreLimit = "0";
    s.teamScoreLimit = "5";
    s.firstBaseComplete = "1";
    s.numPlayers = std::to_string(players);
    s.ipAddress = "127.0.0.2";
    // Players with an even number get an empty team, so empty texts lie between filled ones.
    for (size_t i = 0; i < players; ++i)
        s.players.push_back({"P" + std::to_string(i), std::to_string(i), "-1", i % 2 ? "Red" : "", "40"});
    s.playerCount = static_cast<int32_t>(players);
    return s;
}

}  // namespace

TEST(StoredStatus, EveryFieldReadsBackAsItsOwnBytes)
{
    // The length of 6 is given because the text holds a zero byte, at which a plain C string would
    // end after three characters.
    ServerStatus odd = Full(2, std::string("a\\b\0c\xff", 6));
    // A name of one zero byte is not an empty name and must come back with length 1.
    odd.players[1].name = std::string("\0", 1);
    ServerStatus counts = Full(3, "H");
    counts.playerCount = 7;  // kept as given, apart from the players stored
    // All texts are empty and only the count is set, so a status must not count as empty by its
    // text alone.
    ServerStatus onlyCount;
    onlyCount.playerCount = 1;
    const ServerStatus cases[] = {
        ServerStatus{}, Full(0, "Empty"), Full(4, "Four"), Full(kMaxPlayerRecords, "Full"), odd, counts, onlyCount,
        Full(3, std::string(70000, 'x')),  // more text than two-byte offsets reach
    };
    for (const ServerStatus& s : cases) {
        const StoredStatus stored(s);
        EXPECT_EQ(stored.Decode(), s) << s.hostName.size();
        EXPECT_EQ(stored.Field(StatusField::HostName), s.hostName);
        EXPECT_EQ(stored.Field(StatusField::IpAddress), s.ipAddress);
        EXPECT_EQ(stored.PlayerCount(), s.playerCount);
        // Stops the test on a mismatch, because the loop below uses this count to index the
        // original players.
        ASSERT_EQ(stored.StoredPlayers(), static_cast<int>(s.players.size()));
        for (int i = 0; i < stored.StoredPlayers(); ++i) {
            const PlayerRecord& p = s.players[static_cast<size_t>(i)];
            EXPECT_EQ(stored.Player(i, PlayerField::Name), p.name);
            EXPECT_EQ(stored.Player(i, PlayerField::Team), p.team);
            EXPECT_EQ(stored.Player(i, PlayerField::Ping), p.ping);
        }
    }
}

TEST(StoredStatus, AParsedReplyRoundTrips)
{
    fixtures::ReplyContent c;
    c.players = fixtures::SomePlayers(5);
    ServerStatus s = ParseStatusReply(fixtures::BuildReply(c));
    // Filled in by hand, as reading the datagram leaves ping and IP address empty.
    s.ping = "7";
    s.ipAddress = "127.0.0.3";
    EXPECT_EQ(StoredStatus(s).Decode(), s);
}
