/*
 * Checks the way of a status reply from datagram to directory. Most tests build or cut a datagram,
 * read it with ParseStatusReply and compare the result with a status made by Expected or with
 * rules that must hold for whatever bytes arrive. The last test goes through AcceptStatusReply,
 * which picks the record by sender and named port, takes the ping from that record's query watch
 * and stores the status. Times are passed in as offsets from t0, so nothing has to wait.
 */
#include <gtest/gtest.h>

#include <random>

#include "browser/ServerDirectory.h"
#include "browser/StatusReply.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

using namespace std::chrono_literals;
using fixtures::BuildReply;
using fixtures::ReplyContent;

namespace {

// Makes the status that reading the reply should give. storedPlayers is separate from the players
// in c so that 25 sent can be expected as 20 stored; it must not exceed their number, as it
// indexes them. Ping and IP address stay empty because the datagram alone does not supply them.
ServerStatus Expected(const ReplyContent& c, size_t storedPlayers)
{
    ServerStatus s;
    s.game = "vandor";
    s.version = c.version;
    s.hostName = c.hostName;
    s.hostPort = c.hostPort;
    s.map = c.map;
    s.gameType = c.gameType;
    s.numPlayers = c.numPlayers;
    s.maxPlayers = c.maxPlayers;
    s.gameMode = c.gameMode;
    s.timeLimit = c.timeLimit;
    s.playerScoreLimit = c.playerScoreLimit;
    s.teamScoreLimit = c.teamScoreLimit;
    s.firstBaseComplete = c.firstBaseComplete;
    for (size_t i = 0; i < storedPlayers; ++i) {
        const auto& p = c.players[i];
        // PlayerRecord has team before ping, the reply's players have ping before team. Copying by
        // name keeps the two texts from changing places.
        s.players.push_back({p.name, p.frags, p.secondScore, p.team, p.ping});
    }
    s.playerCount = static_cast<int32_t>(storedPlayers);
    return s;
}

// What may be read from a cut datagram: every field a prefix of the full
// reading (the two fields read up to a marker may take a piece of it), and
// a cut inside "final" may read one more, empty player.
void ExpectSaneCut(const ServerStatus& cut, const ServerStatus& full, size_t n)
{
    auto prefix = [](const std::string& part, const std::string& whole) {
        return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
    };
    const std::string ServerStatus::*fields[] = {
        &ServerStatus::version, &ServerStatus::hostPort, &ServerStatus::map,
        &ServerStatus::gameType, &ServerStatus::numPlayers, &ServerStatus::maxPlayers,
        &ServerStatus::gameMode, &ServerStatus::timeLimit, &ServerStatus::playerScoreLimit,
        &ServerStatus::teamScoreLimit, &ServerStatus::firstBaseComplete,
    };
    for (auto f : fields)
        EXPECT_TRUE(prefix(cut.*f, full.*f)) << "cut at " << n << ": '" << cut.*f << "'";
    // A host name may hold backslashes, so it ends only at the whole marker. A cut inside the
    // marker leaves its beginning, such as "\hostp", at the end of the name.
    EXPECT_TRUE(prefix(cut.hostName, full.hostName + "\\hostport\\")) << n;
    EXPECT_EQ(cut.game, "vandor");
    EXPECT_EQ(cut.players.size(), static_cast<size_t>(cut.playerCount));
    // The extra player from a cut inside "final" is possible only below the limit; a full reading
    // that already has the maximum cannot grow.
    EXPECT_LE(cut.playerCount, std::min(full.playerCount + 1, kMaxPlayerRecords)) << n;
    for (int i = 0; i < cut.playerCount; ++i) {
        const PlayerRecord& p = cut.players[i];
        if (i >= full.playerCount) {
            EXPECT_EQ(p, PlayerRecord{}) << n;
            continue;
        }
        const PlayerRecord& w = full.players[i];
        EXPECT_TRUE(prefix(p.name, w.name + "\\frags_")) << n;
        EXPECT_TRUE(prefix(p.frags, w.frags) && prefix(p.secondScore, w.secondScore) &&
                    prefix(p.ping, w.ping) && prefix(p.team, w.team))
            << n;
    }
}

}  // namespace

TEST(StatusReply, TheQueryIsTheEightBytesOfStatus)
{
    EXPECT_EQ(kStatusQuery.size(), 8u);
    EXPECT_EQ(std::string(kStatusQuery), "\x5c\x73\x74\x61\x74\x75\x73\x5c");
}

TEST(StatusReply, ReadsEveryFieldByPosition)
{
    struct Case {
        const char* what;
        std::string datagram;
        ServerStatus expected;
    };
    ReplyContent two;
    two.numPlayers = "2";
    two.players = {{"Ann", "5", "2", "40", "Red"}, {"Bob", "3", "4", "55", "Blue"}};

    ReplyContent slashes;
    slashes.version = "1.1";
    // Backslashes at the start, in the middle and at the end of the name: splitting at each of
    // them would shift all later fields.
    slashes.hostName = "\\\\Back\\slash\\ Land\\";
    slashes.hostPort = "7777";
    slashes.map = "Dunes";
    slashes.gameType = "DM";
    slashes.numPlayers = "1";
    slashes.maxPlayers = "8";
    slashes.gameMode = "closedplaying";
    slashes.timeLimit = slashes.playerScoreLimit = slashes.teamScoreLimit = slashes.firstBaseComplete = "0";
    slashes.players = {{"x\\y", "-1", "0", "999", ""}};

    ReplyContent empty;
    empty.version = "2.0";
    empty.hostName = "Empty";

    ReplyContent many;
    // The announced number stays the text "25" even though only 20 players are stored.
    many.numPlayers = "25";
    many.players = fixtures::SomePlayers(25);

    ReplyContent three;
    three.players = fixtures::SomePlayers(3);
    three.final = false;

    ReplyContent zero;
    zero.hostName = "Zero";
    zero.hostPort = "019711";

    const Case cases[] = {
        {"two players", fixtures::kTwoPlayers, Expected(two, 2)},
        {"built like the literal", BuildReply(two), Expected(two, 2)},
        {"backslashes in names", fixtures::kBackslashNames, Expected(slashes, 1)},
        {"no players, no final", fixtures::kNoPlayersNoFinal, Expected(empty, 0)},
        {"25 players store 20", BuildReply(many), Expected(many, 20)},
        {"three players, no final", BuildReply(three), Expected(three, 3)},
        {"leading zero port", fixtures::kLeadingZeroPort, Expected(zero, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStatusReply(c.datagram), c.expected) << c.what;
    // Ties the builder to the literal datagram, so that the tests using built replies rest on the
    // same layout.
    EXPECT_EQ(BuildReply(two), fixtures::kTwoPlayers);
}

TEST(StatusReply, DatagramsCutAnywhereReadWhatTheyHold)
{
    ReplyContent many;
    many.hostName = "Cut \\ here";
    many.players = fixtures::SomePlayers(21);
    ReplyContent few;
    few.players = fixtures::SomePlayers(2);
    const std::string datagrams[] = {fixtures::kTwoPlayers, fixtures::kBackslashNames,
                                     fixtures::kNoPlayersNoFinal, BuildReply(many), BuildReply(few)};
    for (const std::string& t : datagrams) {
        const ServerStatus full = ParseStatusReply(t);
        // The bound is inclusive: the last round reads the whole datagram and must agree with the
        // full reading too.
        for (size_t n = 0; n <= t.size(); ++n)
            ExpectSaneCut(ParseStatusReply(std::string_view(t).substr(0, n)), full, n);
    }
    // The reading of the empty datagram and of the bare head.
    ServerStatus nothing;
    nothing.game = "vandor";
    EXPECT_EQ(ParseStatusReply(""), nothing);
    // The head of 25 bytes is skipped whatever it holds, so these bytes show up in no field.
    EXPECT_EQ(ParseStatusReply(std::string(25, 'x')), nothing);
}

TEST(StatusReply, OnlyTheFirst2048BytesAreRead)
{
    ReplyContent c;
    c.hostName = std::string(3000, 'h');
    const std::string t = BuildReply(c);
    const ServerStatus s = ParseStatusReply(t);
    // 25 bytes of head, "1.2.0", "\hostname\"; then the host name to the end.
    EXPECT_EQ(s.hostName.size(), kMaxStatusReply - 40);
    EXPECT_EQ(s.hostName.find_first_not_of('h'), std::string::npos);
    EXPECT_EQ(s.hostPort, "");
    EXPECT_EQ(ParseStatusReply(t.substr(0, kMaxStatusReply)), s);
}

TEST(StatusReply, ArbitraryBytesNeverBreakTheRules)
{
    std::mt19937 rng(7);
    // Backslashes and the letters of "final" and "frags_" make pieces of markers turn up often;
    // the zero byte and FF check that reading does not depend on printable text.
    const char alphabet[] = {'\\', '\\', '\\', 'a', 'f', 'i', 'n', 'l', '_', 'r', 'g', 's', '\0', '\xff'};
    for (int round = 0; round < 3000; ++round) {
        std::string t(rng() % 2600, ' ');
        for (char& ch : t)
            ch = alphabet[rng() % sizeof alphabet];
        // The alphabet lacks letters of this marker, so chance could not produce it. The ten bytes
        // replace ten others, and the size check makes sure that they are there.
        if (round % 3 == 0 && t.size() > 60)
            t.replace(40, 10, "\\hostport\\");
        const ServerStatus s = ParseStatusReply(t);
        ASSERT_LE(s.playerCount, kMaxPlayerRecords);
        ASSERT_EQ(s.players.size(), static_cast<size_t>(s.playerCount));
        // These fields end at the next backslash and so can never contain one, unlike the host
        // name.
        for (const std::string* f : {&s.version, &s.hostPort, &s.map, &s.gameMode, &s.firstBaseComplete})
            ASSERT_EQ(f->find('\\'), std::string::npos);
        ASSERT_LE(s.hostName.size(), kMaxStatusReply);
    }
}

TEST(StatusReply, AReplyIsStoredForTheSenderAndPortItNamesWithThePingOfItsFirstArrival)
{
    ServerDirectory dir;
    dir.AddServer(1, "127.0.0.2", "19711");
    dir.AddServer(2, "127.0.0.3", "19711");
    const QueryWatch::Clock::time_point t0{};
    dir.QueryWatchOf(0).Start(t0);

    // Unknown sender, and the right sender with another port text.
    EXPECT_EQ(AcceptStatusReply(dir, fixtures::kTwoPlayers, "127.0.0.9", t0 + 5ms), -1);
    dir.AddServer(3, "127.0.0.2", "019711");
    // The sender is compared as exact text: with the trailing space it is not the second server. A
    // refused reply must leave both the watch and the status of the first server untouched.
    EXPECT_EQ(AcceptStatusReply(dir, fixtures::kTwoPlayers, "127.0.0.3 ", t0 + 5ms), -1);
    EXPECT_FALSE(dir.QueryWatchOf(0).IsPaused());
    EXPECT_EQ(dir.Server(0).status.Decode(), ServerStatus{});

    // The first accepted reply pauses the watch that was started at t0, hence a ping of 23.
    EXPECT_EQ(AcceptStatusReply(dir, fixtures::kTwoPlayers, "127.0.0.2", t0 + 23ms), 0);
    ServerStatus s = dir.Server(0).status.Decode();
    EXPECT_EQ(s.ping, "23");
    EXPECT_EQ(s.ipAddress, "127.0.0.2");
    EXPECT_EQ(s.hostName, "Vandor Arena");
    EXPECT_EQ(s.playerCount, 2);

    // A second reply to the same query replaces the status, keeps the ping.
    EXPECT_EQ(AcceptStatusReply(dir, fixtures::kNoPlayersNoFinal, "127.0.0.2", t0 + 80ms), 0);
    EXPECT_EQ(dir.Server(0).status.Field(StatusField::Ping), "23");
    EXPECT_EQ(dir.Server(0).status.Field(StatusField::HostName), "Empty");
    EXPECT_EQ(dir.Server(0).status.PlayerCount(), 0);

    // Same sender as before, but the reply names port "019711", so it goes to the record with that
    // text and not to the one with "19711".
    EXPECT_EQ(AcceptStatusReply(dir, fixtures::kLeadingZeroPort, "127.0.0.2", t0 + 1ms), 2);
}
