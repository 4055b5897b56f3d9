/*
 * Checks which servers a filter lets through and how lists are ordered. Statuses pass through
 * StoredStatus before they reach the matcher or the sort keys, as their text may be UTF-8 or
 * Windows-1252. The later tests cover the cycle of header clicks and the row orders of the player
 * and rule lists, which are vectors of indices into the unsorted rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/DetailOrder.h"
#include "browser/ServerFilter.h"
#include "browser/SortOrder.h"

namespace {

struct Case {
    const char* what;
    ServerStatus status;
    ServerFilter filter;
    bool shown;
};

// Mode and map are fixed so that the text rows can search for them. The numbers are strings
// because a value may be empty.
ServerStatus Server(std::string name, std::string players, std::string maximum, std::string ping = "50",
                    std::string mode = "openplaying")
{
    ServerStatus s;
    s.hostName = std::move(name);
    s.gameType = "Capture";
    s.map = "Glacier";
    s.numPlayers = std::move(players);
    s.maxPlayers = std::move(maximum);
    s.ping = std::move(ping);
    s.gameMode = std::move(mode);
    return s;
}

// The count has to follow the vector, since entries beyond playerCount are not treated as rows.
ServerStatus WithPlayer(ServerStatus s, std::string name)
{
    s.players.push_back({std::move(name), "1", "0", "Red", "30"});
    s.playerCount = static_cast<int32_t>(s.players.size());
    return s;
}

ServerFilter Text(std::string text)
{
    ServerFilter f;
    f.text = std::move(text);
    return f;
}

// A ping of 0 sets no limit: rows that pass 0 still show servers with a ping of 50.
ServerFilter Toggles(bool full, bool empty, bool open, int ping)
{
    ServerFilter f;
    f.hideFull = full;
    f.hideEmpty = empty;
    f.openOnly = open;
    f.pingBelow = ping;
    return f;
}

}  // namespace

// Text matches as a part of the name, mode, world or a player's name, whatever the case. The byte
// E9 in a Windows-1252 name and the typed UTF-8 pair C3 89 both fold to the same small letter, so
// they match. Some literals are split before "ber" because b is a hex digit and would otherwise
// join the escape.
TEST(ServerFilter, WhichServersPass)
{
    // Full means a maximum above 0 and at least that many players: 9 of 8 is full, 5 of 0 is not.
    // The ping limit is exclusive, so 99 passes a limit of 100 and 100 does not; a server without
    // a ping fails once a limit is set.
    const std::vector<Case> cases = {
        {"no filter", Server("", "", ""), {}, true},
        {"name, any case", Server("Frost Arena", "1", "8"), Text("fROST a"), true},
        {"mode", Server("x", "1", "8"), Text("captu"), true},
        {"world", Server("x", "1", "8"), Text("GLACIER"), true},
        {"nowhere", Server("Frost", "1", "8"), Text("desert"), false},
        {"a player's name", WithPlayer(Server("x", "1", "8"), "Nightowl"), Text("OWL"), true},
        {"backslashes kept", Server("a\\b\\c", "1", "8"), Text("\\B\\"), true},
        {"backslash is no escape", Server("a\\b", "1", "8"), Text("ab"), false},
        {"Windows-1252 name, typed in UTF-8", Server("Caf\xE9 \x8Aumava", "1", "8"), Text("CAF\xC3\x89 \xC5\xA1"), true},
        {"UTF-8 name", Server("\xC3\x9C" "ber \xD0\x9C\xD0\xB8\xD1\x80", "1", "8"), Text("\xC3\xBC" "ber \xD0\xBC"), true},
        {"bytes of UTF-8 read as Windows-1252 do not match the letter",
         Server("Caf\xC3\xA9", "1", "8"), Text("caf\xC3\x83"), false},
        {"full hidden", Server("x", "8", "8"), Toggles(true, false, false, 0), false},
        {"more players than the maximum is full", Server("x", "9", "8"), Toggles(true, false, false, 0), false},
        {"maximum 0 is never full", Server("x", "5", "0"), Toggles(true, false, false, 0), true},
        {"one slot free", Server("x", "7", "8"), Toggles(true, false, false, 0), true},
        {"empty hidden", Server("x", "0", "8"), Toggles(false, true, false, 0), false},
        {"no player count is empty", Server("x", "", "8"), Toggles(false, true, false, 0), false},
        {"players shown", Server("x", "1", "8"), Toggles(false, true, false, 0), true},
        {"closed hidden", Server("x", "1", "8", "50", "closedplaying"), Toggles(false, false, true, 0), false},
        {"open only takes the exact mode", Server("x", "1", "8", "50", "OpenPlaying"), Toggles(false, false, true, 0),
         false},
        {"ping below the limit", Server("x", "1", "8", "99"), Toggles(false, false, false, 100), true},
        {"ping at the limit", Server("x", "1", "8", "100"), Toggles(false, false, false, 100), false},
        {"no ping", Server("x", "1", "8", ""), Toggles(false, false, false, 100), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerMatcher(c.filter).Matches(StoredStatus(c.status)), c.shown) << c.what;
}

TEST(ServerFilter, NumbersAndKeys)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 07/" gives 7. A lone minus is no number. The long run of nines ends at a smaller value that
    // still fits int64_t instead of overflowing.
    for (auto [text, number] : {std::pair<const char*, int64_t>{"12", 12}, {" 07/", 7}, {"-3", -3}, {"", kNoNumber},
                                {"x1", kNoNumber}, {"-", kNoNumber}, {"99999999999999999999999", 99999999999999999}}) {
        EXPECT_EQ(LeadingNumber(text), number) << text;
    }
    EXPECT_EQ(FoldedShownText("AbC\xC9 \x8A"), "abc\xC3\xA9 \xC5\xA1");  // not UTF-8: Windows-1252
    // Column 0 sorts by folded text, columns 3 and 4 by number. Column 3 takes the player count, 3
    // here, not the maximum of 8.
    EXPECT_EQ(SortKeyOf(StoredStatus(Server("B\xE9", "3", "8")), 0).text, "b\xC3\xA9");
    EXPECT_EQ(SortKeyOf(StoredStatus(Server("x", "3", "8")), 3).number, 3);
    EXPECT_EQ(SortKeyOf(StoredStatus(Server("x", "3", "8", "120")), 4).number, 120);
}

TEST(ListSort, HeaderClicksGoUpDownAndBack)
{
    ListSort s;
    s = NextSort(s, 2);
    EXPECT_EQ(s, (ListSort{2, SortDirection::Ascending}));
    s = NextSort(s, 2);
    EXPECT_EQ(s, (ListSort{2, SortDirection::Descending}));
    // The third click on a column switches sorting off. Its result is not stored, so the next call
    // starts from column 2 descending and shows that another column begins ascending.
    EXPECT_FALSE(NextSort(s, 2).Active());
    EXPECT_EQ(NextSort(s, 0), (ListSort{0, SortDirection::Ascending}));
}

TEST(DetailOrder, PlayersByScorePingAndNameRulesByKey)
{
    ServerStatus s;
    // Made to have ties: bob and carl share the score 5, Ann and carl the ping 20.
    s.players = {{"bob", "5", "1", "Red", "80"}, {"Ann", "-2", "0", "Blue", "20"}, {"carl", "5", "3", "Red", "20"}};
    s.playerCount = 3;
    using V = std::vector<int>;
    EXPECT_EQ(PlayerRowOrder(s, {}), (V{0, 1, 2}));
    EXPECT_EQ(PlayerRowOrder(s, {PlayerColumnScore, SortDirection::Ascending}), (V{1, 0, 2}));
    // The ascending order reversed, ties included, so carl now comes before bob. The score of -2
    // counts as a number below 5.
    EXPECT_EQ(PlayerRowOrder(s, {PlayerColumnScore, SortDirection::Descending}), (V{2, 0, 1}));
    EXPECT_EQ(PlayerRowOrder(s, {PlayerColumnPing, SortDirection::Ascending}), (V{1, 2, 0}));  // ties in reply order
    EXPECT_EQ(PlayerRowOrder(s, {PlayerColumnName, SortDirection::Ascending}), (V{1, 0, 2}));
    s.playerCount = 2;  // entries past the count are not rows
    // Were carl still counted, index 2 would come first here.
    EXPECT_EQ(PlayerRowOrder(s, {PlayerColumnName, SortDirection::Descending}), (V{0, 1}));

    // The rule rows are there although only players were filled in. RuleRowOrder returns positions
    // in this vector, so the keys must be looked up through it.
    const std::vector<RuleRow> rules = RuleRows(s);
    const V byKey = RuleRowOrder(rules, {0, SortDirection::Ascending});
    // Stops the test before front and back could be called on an empty order.
    ASSERT_EQ(byKey.size(), 14u);
    EXPECT_EQ(rules[static_cast<size_t>(byKey.front())].key, "First Base Complete");
    EXPECT_EQ(rules[static_cast<size_t>(byKey.back())].key, "Version");
}
