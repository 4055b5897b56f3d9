/*
 * Checks how a server is put into text: the cells and icon of its list row, the cells of a player,
 * the rule rows, and the strict form of dotted addresses. The row functions read a StoredStatus,
 * so the test fills a ServerStatus and packs it afresh for each question, while RuleRows takes the
 * ServerStatus itself.
 */
#include <gtest/gtest.h>

#include "browser/ServerAddress.h"
#include "browser/ServerViewText.h"

TEST(ServerViewText, RowCellsAndTheOpenIcon)
{
    ServerStatus s;
    s.hostName = "Arena";
    s.gameType = "CTF";
    s.map = "Glacier";
    s.numPlayers = "03";
    s.maxPlayers = "16";
    s.ping = "0";
    EXPECT_EQ(ServerRowCell(StoredStatus(s), ServerColumnServer), "Arena");
    EXPECT_EQ(ServerRowCell(StoredStatus(s), ServerColumnMode), "CTF");
    EXPECT_EQ(ServerRowCell(StoredStatus(s), ServerColumnWorld), "Glacier");
    // Both counts are joined as the text they came in, so "03" keeps its zero and an empty status
    // gives a bare "/".
    EXPECT_EQ(ServerRowCell(StoredStatus(s), ServerColumnPlayers), "03/16");
    EXPECT_EQ(ServerRowCell(StoredStatus(s), ServerColumnPing), "0");
    EXPECT_EQ(ServerRowCell(StoredStatus{}, ServerColumnPlayers), "/");

    // Image 0 needs the exact text "openplaying"; a capital letter, a trailing space or an empty
    // mode gives 1.
    for (auto [mode, image] : {std::pair{"openplaying", 0}, {"OpenPlaying", 1}, {"openplaying ", 1}, {"", 1}}) {
        s.gameMode = mode;
        EXPECT_EQ(ServerRowImage(StoredStatus(s)), image) << mode;
    }

    PlayerRecord p{"Ann", "5", "2", "Red", "40"};
    EXPECT_EQ(PlayerRowCell(p, PlayerColumnName), "Ann");
    EXPECT_EQ(PlayerRowCell(p, PlayerColumnScore), "5/2");
    EXPECT_EQ(PlayerRowCell(p, PlayerColumnTeam), "Red");
    EXPECT_EQ(PlayerRowCell(p, PlayerColumnPing), "40");
}

TEST(ServerViewText, FourteenRuleRowsInTheirOrder)
{
    ServerStatus s;
    s.game = "vandor";
    s.hostName = "H";
    s.ipAddress = "127.0.0.2";
    std::vector<std::string> keys, values;
    for (const RuleRow& r : RuleRows(s)) {
        keys.emplace_back(r.key);
        values.push_back(r.value);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"First Base Complete", "Player Score Limit", "Game", "Gametype",
                                              "Version", "Hostname", "Port", "IP Address", "Map", "Max Players",
                                              "Gamemode", "Players", "Team Score Limit", "Time Limit"}));
    // Positions follow the key list above: 2 is Game, 5 Hostname, 7 IP Address. A field that was
    // not set keeps its row with an empty value, as row 0 shows.
    EXPECT_EQ(values[2], "vandor");
    EXPECT_EQ(values[5], "H");
    EXPECT_EQ(values[7], "127.0.0.2");
    EXPECT_EQ(values[0], "");
}

TEST(ServerAddress, OnlyTheDottedFormASenderIsPrintedInIsQueried)
{
    for (const char* good : {"127.0.0.2", "0.0.0.0", "255.255.255.255", "10.20.30.40"})
        EXPECT_TRUE(IsDottedQuadAddress(good)) << good;
    // Short, zero-padded and hexadecimal forms are refused although functions such as inet_aton
    // take them, so an address has a single accepted text.
    for (const char* bad : {"", "127.1", "127.0.0.01", "256.0.0.1", "1.2.3.4.", ".1.2.3", "1..2.3",
                            "1.2.3.4 ", " 1.2.3.4", "master.vandorgame.net", "1.2.3.4.5", "0x7f.0.0.1",
                            "1.2.3.1000", "+1.2.3.4"})
        EXPECT_FALSE(IsDottedQuadAddress(bad)) << bad;
}


TEST(ServerAddress, DottedAddressesRoundTripThroughTheirNumber)
{
    const struct {
        const char* text;
        // The first part is the highest byte: 10, 20, 30, 40 are 0A, 14, 1E, 28 in hexadecimal.
        uint32_t number;
    } cases[] = {{"127.0.0.2", 0x7F000002u}, {"0.0.0.0", 0u}, {"255.255.255.255", 0xFFFFFFFFu}, {"10.20.30.40", 0x0A141E28u}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDottedQuad(c.text), c.number) << c.text;
        EXPECT_EQ(DottedQuad(c.number), c.text);
    }
    // Failure is nullopt and not 0, because 0 is the proper number of 0.0.0.0.
    for (const char* bad : {"127.1", "127.0.0.01", "256.0.0.1", "host.invalid", ""})
        EXPECT_EQ(ParseDottedQuad(bad), std::nullopt) << bad;
}
