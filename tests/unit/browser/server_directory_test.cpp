/*
 * Checks the store behind the server list: records that can be found by id, by address and port
 * text, by list row or by handle. The small tests pin single rules with fixed numbers, while the
 * random test drives the directory and a plain vector side by side and demands equal answers.
 * Index and row are separate numberings. An index is the position in order of adding, a row is
 * handed out by AppendServerRow in order of calls, and both close up when an earlier one goes. A
 * handle stays with its record through such shifts.
 */
#include <gtest/gtest.h>

#include <random>

#include "browser/ServerDirectory.h"

namespace {

// Rows as a list control would hold them after a caller appended rows.
std::vector<int32_t> Rows(const ServerDirectory& d)
{
    std::vector<int32_t> rows;
    // Position i holds the row of record i, or -1 without one, so the expected lists below are
    // read by index and not by row.
    for (int i = 0; i < d.Count(); ++i)
        rows.push_back(d.RowOf(i));
    return rows;
}

}  // namespace

TEST(ServerDirectory, SameAddressAndPortIsOneRecordButTheTextMustMatchExactly)
{
    ServerDirectory d;
    EXPECT_EQ(d.AddServer(7, "10.0.0.1", "19711"), 0);
    // Ports are compared as text: "019711" is the same number as "19711" and still becomes a
    // second record.
    EXPECT_EQ(d.AddServer(8, "10.0.0.1", "019711"), 1);
    EXPECT_EQ(d.AddServer(9, "10.0.0.10", "19711"), 2);
    EXPECT_EQ(d.FindServerByAddress("10.0.0.1", "19711"), 0);
    EXPECT_EQ(d.FindServerByAddress("10.0.0.1", "019711"), 1);
    EXPECT_EQ(d.FindServerByAddress("10.0.0.1", "1971"), -1);
    // Both pairs join to "10.0.0.119711", so a key made by simply joining the two texts would mix
    // them up.
    EXPECT_EQ(d.FindServerByAddress("10.0.0.11", "9711"), -1);  // no split of the bytes matches "10.0.0.1"+"19711"
    EXPECT_EQ(d.FindServerByAddress("10.0.0.1", ""), -1);
    EXPECT_EQ(d.FindServerById(8), 1);
    EXPECT_EQ(d.FindServerById(10), -1);
    EXPECT_EQ(d.Server(2).address, "10.0.0.10");
    // Adding a server gives it no row; it stays at -1 until AppendServerRow is called for it.
    EXPECT_EQ(d.RowOf(2), -1);
    EXPECT_EQ(d.Server(2).status.Decode(), ServerStatus{});
}

TEST(ServerDirectory, SharedIdsFindTheFirstAndTheNextOneAfterItsRemoval)
{
    ServerDirectory d;
    d.AddServer(5, "a", "1");
    d.AddServer(5, "b", "1");
    d.AddServer(5, "c", "1");
    EXPECT_EQ(d.FindServerById(5), 0);
    d.RemoveServer(0);
    // The answer is 0 again but means another record: "b" slid down to index 0 when "a" went.
    EXPECT_EQ(d.FindServerById(5), 0);
    EXPECT_EQ(d.Server(0).address, "b");
    // This takes "c", the last holder of id 5, so the lookup must go on answering with the earlier
    // "b".
    d.RemoveServer(1);
    EXPECT_EQ(d.Server(d.FindServerById(5)).address, "b");
    d.RemoveServer(0);
    EXPECT_EQ(d.FindServerById(5), -1);
}

TEST(ServerDirectory, RemovingARowMovesTheRowsBehindItUpAndLeavesRowlessRecordsAlone)
{
    ServerDirectory d;
    for (int i = 0; i < 7; ++i)
        d.AddServer(i, "10.0.0." + std::to_string(i), "1");
    // Rows in reply order: records 3, 0, 6, 1, 4 get rows 0..4; 2 and 5 none.
    for (int index : {3, 0, 6, 1, 4})
        d.AppendServerRow(index);
    EXPECT_EQ(d.AppendServerRow(3), 0);  // a record keeps its row
    // Record 3 was appended first and has row 0, record 0 second with row 1, record 6 third with
    // row 2, then records 1 and 4 with rows 3 and 4.
    EXPECT_EQ(Rows(d), (std::vector<int32_t>{1, 3, -1, 0, 4, -1, 2}));

    // Rows 3 and 4, held by records 1 and 4, become 2 and 3. Record 6 was the last one, so no
    // index changes here.
    d.RemoveServer(6);  // row 2
    EXPECT_EQ(Rows(d), (std::vector<int32_t>{1, 2, -1, 0, 3, -1}));
    EXPECT_EQ(d.RowCount(), 4);
    EXPECT_EQ(d.FindServerByRow(2), 1);
    EXPECT_EQ(d.FindServerByRow(3), 4);
    EXPECT_EQ(d.FindServerByRow(4), -1);

    d.RemoveServer(2);  // no row: renumbers nothing, indexes shift
    EXPECT_EQ(Rows(d), (std::vector<int32_t>{1, 2, 0, 3, -1}));
    // Row -1 is answered with the first record that has no row: the former record 5, now at index
    // 4.
    EXPECT_EQ(d.FindServerByRow(-1), 4);
    EXPECT_EQ(d.FindServerByAddress("10.0.0.5", "1"), 4);

    // Five records are left with indexes 0 to 4, so -1 and 5 lie just outside at either end and
    // must change nothing.
    d.RemoveServer(-1);
    d.RemoveServer(5);
    EXPECT_EQ(d.Count(), 5);
}

TEST(ServerDirectory, RemovingSeveralAtOnceEqualsRemovingThemOneByOne)
{
    auto build = [](ServerDirectory& d) {
        for (int i = 0; i < 10; ++i)
            d.AddServer(i % 4, "10.0.0." + std::to_string(i), "1");
        for (int index : {9, 2, 5, 0, 7, 3})
            d.AppendServerRow(index);
    };
    ServerDirectory bulk, single;
    build(bulk);
    build(single);
    // All indexes count as they stood before the call. The repeated 2 removes one record only, and
    // 42 and -3 name none, which leaves the set 0, 2, 7, 8.
    bulk.RemoveServers({7, 2, 0, 2, 42, -3, 8});
    for (int index : {8, 7, 2, 0})  // from the back, so the indexes stay valid
        single.RemoveServer(index);
    ASSERT_EQ(bulk.Count(), single.Count());
    for (int i = 0; i < bulk.Count(); ++i) {
        EXPECT_EQ(bulk.Server(i).address, single.Server(i).address);
        EXPECT_EQ(bulk.RowOf(i), single.RowOf(i));
    }
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(bulk.FindServerById(id), single.FindServerById(id));
    // Records 2, 0 and 7 held three of the six rows, so rows 0 to 2 remain. The loop also asks for
    // -1 and for rows past the end.
    for (int row = -1; row < 7; ++row)
        EXPECT_EQ(bulk.FindServerByRow(row), single.FindServerByRow(row));
}

TEST(ServerDirectory, ResetClearAndStoreKeepWhatTheySay)
{
    ServerDirectory d;
    d.AddServer(1, "a", "1");
    d.AddServer(2, "b", "2");
    d.AppendServerRow(1);
    ServerStatus s;
    s.hostName = "eight";
    s.players.resize(8);
    s.playerCount = 8;
    d.StoreServerStatus(1, s);
    ServerStatus three;
    three.players.resize(3);
    three.playerCount = 3;
    d.StoreServerStatus(1, three);
    EXPECT_EQ(d.Server(1).status.Decode(), three);  // nothing of the older reply survives
    d.StoreServerStatus(2, s);               // invalid: nothing happens

    d.ResetServerRows();
    EXPECT_EQ(Rows(d), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(d.RowCount(), 0);
    // A reset takes away the rows only; the stored status has to survive it.
    EXPECT_EQ(d.Server(1).status.Decode(), three);
    // Row numbers start over after the reset: record 0 now gets row 0, which record 1 held before.
    EXPECT_EQ(d.AppendServerRow(0), 0);

    d.ClearServers();
    EXPECT_EQ(d.Count(), 0);
    // Clearing must empty the lookups along with the records, or they would go on giving indexes
    // of records that are gone.
    EXPECT_EQ(d.FindServerById(1), -1);
    EXPECT_EQ(d.FindServerByAddress("a", "1"), -1);
    EXPECT_EQ(d.FindServerByRow(0), -1);
    EXPECT_EQ(d.AddServer(3, "a", "1"), 0);
}

// The indexes must answer exactly as the plain linear searches would, after
// any mix of operations.
TEST(ServerDirectory, AgreesWithLinearSearchesAfterRandomOperations)
{
    // The position in the vector plays the part of the directory's index; row is -1 for a record
    // without a row.
    struct Plain {
        std::string address, port;
        int32_t id, row;
    };
    std::vector<Plain> model;
    ServerDirectory d;
    // The seed is fixed and the standard lays down the engine's sequence, so a step that fails
    // comes up again in the next run.
    std::mt19937 rng(12345);
    // Gives 0 to n - 1. n must not be 0, as the remainder by zero is undefined, so the callers
    // check for an empty model first.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int step = 0; step < 20000; ++step) {
        const int op = pick(100);
        // Out of 100 draws 45 add, 25 give a row, 20 remove, 3 reset the rows, 1 clears and 6 only
        // query. An empty model forces an add, because the next branches pick an existing index.
        if (op < 45 || model.empty()) {
            // Few distinct values, so that shared ids and addresses occur.
            int32_t id = pick(40);
            std::string address = "10.0.0." + std::to_string(pick(60));
            std::string port = std::to_string(pick(3));
            model.push_back({address, port, id, -1});
            ASSERT_EQ(d.AddServer(id, address, port), static_cast<int>(model.size()) - 1);
        } else if (op < 70) {
            const int i = pick(static_cast<int>(model.size()));
            if (model[i].row == -1) {
                // Rows in use run from 0 without gaps, so their number is the next free row.
                int32_t rows = 0;
                for (const auto& m : model)
                    rows += m.row != -1;
                model[i].row = rows;
            }
            ASSERT_EQ(d.AppendServerRow(i), model[i].row);
        } else if (op < 90) {
            std::vector<int> batch;
            const int k = op < 85 ? 1 : 1 + pick(5);
            for (int j = 0; j < k; ++j)
                batch.push_back(pick(static_cast<int>(model.size())));
            // std::unique drops only neighbours, hence the sort. Going from the back afterwards
            // keeps the smaller indexes valid while the model erases.
            std::sort(batch.begin(), batch.end());
            batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
                const int32_t gone = model[*it].row;
                model.erase(model.begin() + *it);
                if (gone != -1)
                    for (auto& m : model)
                        if (m.row > gone)
                            --m.row;
            }
            if (batch.size() == 1)
                d.RemoveServer(batch[0]);
            else
                d.RemoveServers(batch);
        } else if (op < 93) {
            for (auto& m : model)
                m.row = -1;
            d.ResetServerRows();
        } else if (op < 94) {
            model.clear();
            d.ClearServers();
        } else {
            // Queries only.
        }

        ASSERT_EQ(d.Count(), static_cast<int>(model.size()));
        auto firstWhere = [&](auto pred) {
            for (size_t i = 0; i < model.size(); ++i)
                if (pred(model[i]))
                    return static_cast<int>(i);
            return -1;
        };
        // Ids 40 and 41 and address endings 60 and 61 are never added, so lookups that must fail
        // are asked for as well.
        const int32_t id = pick(42);
        ASSERT_EQ(d.FindServerById(id), firstWhere([&](const Plain& m) { return m.id == id; })) << step;
        const std::string address = "10.0.0." + std::to_string(pick(62));
        const std::string port = std::to_string(pick(3));
        ASSERT_EQ(d.FindServerByAddress(address, port),
                  firstWhere([&](const Plain& m) { return m.address == address && m.port == port; }))
            << step;
        // Runs from -1 to 28, which includes the question for the first record without a row.
        const int32_t row = pick(30) - 1;
        ASSERT_EQ(d.FindServerByRow(row), firstWhere([&](const Plain& m) { return m.row == row; })) << step;
        if (!model.empty()) {
            const int i = pick(static_cast<int>(model.size()));
            ASSERT_EQ(d.Server(i).address, model[i].address);
            ASSERT_EQ(d.RowOf(i), model[i].row);
            ASSERT_EQ(d.Server(i).id, model[i].id);
        }
    }
}

TEST(ServerDirectory, AHandleNamesItsRecordUntilItGoesAndNeverAnother)
{
    ServerDirectory d;
    d.AddServer(1, "10.0.0.1", "1");
    d.AddServer(2, "10.0.0.2", "1");
    const ServerDirectory::Handle first = d.HandleOf(0), second = d.HandleOf(1);
    EXPECT_NE(first, second);
    d.RemoveServer(0);
    // Index 0 now belongs to the second record, but the old handle must give null and not that
    // record.
    EXPECT_EQ(d.RecordOf(first), nullptr);
    ASSERT_NE(d.RecordOf(second), nullptr);
    EXPECT_EQ(d.RecordOf(second)->id, 2);
    EXPECT_EQ(d.HandleOf(0), second);  // its index moved, its handle did not
    d.AddServer(3, "10.0.0.3", "1");   // takes the freed place
    EXPECT_EQ(d.RecordOf(first), nullptr);
    const ServerDirectory::Handle third = d.HandleOf(1);
    d.ClearServers();
    d.AddServer(4, "10.0.0.4", "1");
    d.AddServer(5, "10.0.0.5", "1");
    // Indexes 0 and 1 are taken again by new records, yet handles from before the clearing must
    // not lead to them.
    for (ServerDirectory::Handle old : {first, second, third})
        EXPECT_EQ(d.RecordOf(old), nullptr);
    EXPECT_EQ(d.RecordOf(d.HandleOf(1))->id, 5);
}

TEST(ServerDirectory, AddressesAndPortsMatchAsTextWhateverFormTheyHave)
{
    // Canonical forms and near-misses of them, each a server of its own.
    const std::vector<std::pair<std::string, std::string>> servers = {
        {"127.0.0.2", "19711"}, {"127.0.0.2", "019711"}, {"127.0.0.02", "19711"}, {"127.0.0.2", "65536"},
        {"127.0.0.2", "0"},     {"127.0.0.2", ""},       {"host", "19711"},       {"127.0.0.2", "1971"},
        {"127.0.0.21", "971"},  {"127.0.0.2", "+19711"},
    };
    ServerDirectory d;
    for (size_t i = 0; i < servers.size(); ++i)
        d.AddServer(static_cast<int32_t>(i), servers[i].first, servers[i].second);
    for (size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(d.FindServerByAddress(servers[i].first, servers[i].second), static_cast<int>(i))
            << servers[i].first << " " << servers[i].second;
    // "019711" slides to index 0, the place of the removed "19711", and must not be found under
    // that port.
    d.RemoveServer(0);
    EXPECT_EQ(d.FindServerByAddress("127.0.0.2", "19711"), -1);
    EXPECT_EQ(d.FindServerByAddress("127.0.0.2", "019711"), 0);
}
