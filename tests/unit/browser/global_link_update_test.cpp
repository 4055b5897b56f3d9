/*
 * Applies batches of decoded messages to a server directory and compares the calls made on a
 * recording sink and the directory left behind. The fixture holds the directory, the sink and the
 * bound on servers, and all three persist between the Apply calls of one test. Tests that care
 * about a later batch clear the recorded calls first. The order of calls is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "browser/GlobalLinkUpdate.h"
#include "browser/ServerDirectory.h"

namespace {

// dir must be set before a message is applied, because QueryServer looks the index up through it.
struct RecordingSink : GlobalLinkSink {
    ServerDirectory* dir = nullptr;
    std::vector<std::string> calls;
    // The index is turned into an address at once, since a later removal in the same batch can
    // renumber the servers.
    void QueryServer(int index) override { calls.push_back("query " + dir->Server(index).address); }
    // One call gives one entry, however many rows it lists, so "delete 1 2" differs from two
    // single deletions.
    void DeleteServerRows(const std::vector<int32_t>& rows) override
    {
        std::string s = "delete";
        for (int32_t r : rows)
            s += " " + std::to_string(r);
        calls.push_back(s);
    }
    void DirectoryFull() override { calls.push_back("full"); }
};

GlobalMessage Listed(int32_t id, const std::string& address, const std::string& port = "1")
{
    return {GlobalMessage::Listed, id, address, port};
}
GlobalMessage Changed(int32_t id) { return {GlobalMessage::Changed, id, "", ""}; }
GlobalMessage Removed(int32_t id) { return {GlobalMessage::Removed, id, "", ""}; }

class GlobalLinkUpdateTest : public ::testing::Test {
protected:
    GlobalLinkUpdateTest() { sink.dir = &dir; }
    void Apply(const std::vector<GlobalMessage>& m) { ApplyGlobalMessages(dir, m, sink, maxServers); }
    // Gives each server in directory order as address#row, with -1 for a server that has no row.
    std::vector<std::string> Addresses()
    {
        std::vector<std::string> v;
        for (int i = 0; i < dir.Count(); ++i)
            v.push_back(dir.Server(i).address + "#" + std::to_string(dir.RowOf(i)));
        return v;
    }
    ServerDirectory dir;
    RecordingSink sink;
    size_t maxServers = 1000;
};

}  // namespace

TEST_F(GlobalLinkUpdateTest, AKnownAddressIsQueriedAgainAndKeepsItsIdAndRow)
{
    // The second "a" with port 1 is the first server again, so id 9 is not stored. Port "01" is
    // different text and makes a third server.
    Apply({Listed(1, "a"), Listed(2, "b"), Listed(9, "a"), Listed(3, "a", "01")});
    EXPECT_EQ(dir.Count(), 3);
    EXPECT_EQ(dir.Server(0).id, 1);
    EXPECT_EQ(dir.FindServerById(9), -1);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"query a", "query b", "query a", "query a"}));

    sink.calls.clear();
    Apply({Changed(2), Changed(9), Changed(-1)});
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"query b"}));
}

TEST_F(GlobalLinkUpdateTest, RemovalDeletesTheRowFirstThenRenumbersAndUnknownIdsAreIgnored)
{
    Apply({Listed(1, "a"), Listed(2, "b"), Listed(3, "c"), Listed(4, "d")});
    for (int index : {2, 0, 3})
        dir.AppendServerRow(index);  // c=0, a=1, d=2; b has no row
    sink.calls.clear();

    Apply({Removed(2), Removed(77)});  // never replied: no row to delete
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"a#1", "c#0", "d#2"}));

    // c held row 0, so a moves from row 1 to 0 and d from 2 to 1.
    Apply({Removed(3)});
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"delete 0"}));
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"a#0", "d#1"}));
}

TEST_F(GlobalLinkUpdateTest, RemovalsActOneByOneEvenWithSharedIdsAndTheirRowsAreReportedOnceInTurn)
{
    Apply({Listed(1, "a"), Listed(5, "b"), Listed(5, "c"), Listed(2, "d"), Listed(5, "e"), Listed(3, "f")});
    for (int index : {4, 1, 5, 0, 2, 3})
        dir.AppendServerRow(index);  // e=0 b=1 f=2 a=3 c=4 d=5
    sink.calls.clear();

    // "2 5" twice means b, then c. Each row is numbered as the list stands
    // after the rows before it went: b 1, a 2, c 2, f 1.
    Apply({Removed(5), Removed(1), Removed(5), Listed(6, "g"), Removed(3), Removed(8)});
    // The query for g comes first although three removals precede it in the batch: rows are
    // gathered and reported in one call at the end.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"query g", "delete 1 2 2 1"}));
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"d#1", "e#0", "g#-1"}));
    // Three servers shared id 5; e is the one left, now at index 1.
    EXPECT_EQ(dir.FindServerById(5), 1);
}

TEST_F(GlobalLinkUpdateTest, ServersBeyondTheBoundAreIgnoredAndKnownOnesStillQueried)
{
    maxServers = 2;
    Apply({Listed(1, "a"), Listed(2, "b"), Listed(3, "c"), Listed(4, "a"), Changed(2)});
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"query a", "query b", "full", "query a", "query b"}));
    EXPECT_EQ(dir.Count(), 2);
    // The removal frees its place before the next message of the same batch is handled, so c now
    // fits behind b.
    Apply({Removed(1), Listed(3, "c")});
    EXPECT_EQ(dir.Count(), 2);
    EXPECT_EQ(dir.Server(1).address, "c");
}
