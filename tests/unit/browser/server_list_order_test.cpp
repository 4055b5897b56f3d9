/*
 * Checks the order, filter and selection of a server list against a directory whose rows come,
 * change and go. Listing drives both objects together: each change goes to the directory first,
 * and the order is then told which rows were touched. Shown reads the result through the order,
 * while Expected works it out afresh from the directory with a plain filter and a stable sort. The
 * fixed tests compare with written names, and the random test compares Shown with Expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "browser/ServerDirectory.h"
#include "browser/ServerListOrder.h"
#include "browser/ServerViewText.h"

namespace {

// A directory and the order over it, changed the way the session changes
// them: a reply stores a status and appends or rewrites the server's row, a
// removal takes the server and its row.
struct Listing {
    ServerDirectory directory;
    // Built from the directory, so it must stay declared after it: members are constructed in the
    // order of declaration.
    ServerListOrder order{directory};
    int nextId = 0;

    int Add(const std::string& name, int players, int ping)
    {
        const int index = directory.AddServer(nextId, "10.0.0." + std::to_string(nextId % 250), std::to_string(nextId));
        ++nextId;
        Reply(index, name, players, ping);
        return index;
    }
    void Reply(int index, const std::string& name, int players, int ping)
    {
        ServerStatus s;
        s.hostName = name;
        s.numPlayers = std::to_string(players);
        s.maxPlayers = "8";
        s.ping = std::to_string(ping);
        directory.StoreServerStatus(index, s);
        // Must be read before AppendServerRow, which gives a server without a row its first one;
        // afterwards both cases would look alike.
        const bool hadRow = directory.RowOf(index) != -1;
        const int32_t row = directory.AppendServerRow(index);
        if (hadRow)
            order.RowChanged(row);
        else
            order.RowsAppended(directory.RowCount());
    }
    // Taken by value, because the list is sorted and stripped of duplicates here.
    void Remove(std::vector<int> indexes)
    {
        // Rows as BrowserView numbers them: each after the ones before went.
        std::sort(indexes.begin(), indexes.end());
        // A server named twice must yield one row, and unique only drops neighbours, hence the
        // sort before it: 5, 2, 5 becomes 2, 5.
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        std::vector<int32_t> rows;
        for (size_t k = indexes.size(); k-- > 0;) {
            // Rows are looked up while the directory still holds the servers; after RemoveServers
            // these indexes would no longer name them.
            const int32_t row = directory.RowOf(indexes[k]);
            if (row != -1)
                rows.push_back(row);
        }
        // Sorting through reverse iterators puts the highest row first, so no deletion shifts a
        // row still to be deleted: rows 2, 7, 4 are reported as 7, 4, 2.
        std::sort(rows.rbegin(), rows.rend());
        directory.RemoveServers(indexes);
        order.RowsDeleted(rows);
    }
    int Index(const std::string& name) const
    {
        // The first match in index order wins, so this suits only names that are unique in the
        // listing.
        for (int i = 0; i < directory.Count(); ++i)
            if (directory.Server(i).status.Field(StatusField::HostName) == name)
                return i;
        return -1;
    }
    // The names the list shows, item by item.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (int32_t item = 0; item < order.Size(); ++item) {
            const int index = directory.FindServerByRow(order.RowAt(item));
            // A row without a server shows as a question mark, a name no test adds, so the
            // comparison fails instead of reading index -1.
            names.emplace_back(index < 0 ? "?" : directory.Server(index).status.Field(StatusField::HostName));
            // ItemOf must undo RowAt for each item shown. EXPECT is needed here, as ASSERT cannot
            // be used in a function that returns a value.
            EXPECT_EQ(order.ItemOf(order.RowAt(item)), item);
        }
        return names;
    }
    // What the list must show: every row that passes, stably sorted.
    std::vector<std::string> Expected() const
    {
        // Collected in row order, which is the order an inactive sort shows and the one that equal
        // keys keep.
        std::vector<int> indexes;
        for (int32_t row = 0; row < directory.RowCount(); ++row)
            indexes.push_back(directory.FindServerByRow(row));
        const ServerMatcher matcher(order.Filter());
        std::erase_if(indexes, [&](int i) { return !matcher.Matches(directory.Server(i).status); });
        const ListSort sort = order.Sort();
        if (sort.Active())
            std::stable_sort(indexes.begin(), indexes.end(), [&](int a, int b) {
                const ServerSortKey x = SortKeyOf(directory.Server(a).status, sort.column);
                const ServerSortKey y = SortKeyOf(directory.Server(b).status, sort.column);
                // The number decides first and the text only between equal numbers. Descending
                // swaps the operands instead of reversing the result, so equal rows keep row order
                // both ways: of two servers with 3 players, the one in the lower row comes first.
                const auto kx = std::tie(x.number, x.text), ky = std::tie(y.number, y.text);
                return sort.direction == SortDirection::Ascending ? kx < ky : ky < kx;
            });
        std::vector<std::string> names;
        for (int i : indexes)
            names.emplace_back(directory.Server(i).status.Field(StatusField::HostName));
        return names;
    }
};

using Names = std::vector<std::string>;

// With an empty text only the full servers drop out, such as one with 8 of 8 players.
ServerFilter HideFullOrMatch(std::string text)
{
    ServerFilter f;
    f.hideFull = true;
    f.text = std::move(text);
    return f;
}

}  // namespace

TEST(ServerListOrder, InactiveItIsTheRows)
{
    Listing l;
    l.Add("b", 1, 10);
    l.Add("a", 2, 20);
    EXPECT_FALSE(l.order.Active());
    EXPECT_EQ(l.order.Size(), 2);
    EXPECT_EQ(l.order.RowAt(1), 1);
    // Just past the last item there is no row, which is told by -1.
    EXPECT_EQ(l.order.RowAt(2), -1);
    EXPECT_EQ(l.order.ItemOf(0), 0);
}

TEST(ServerListOrder, UpdatesAndRemovalsMoveRowsInAndOutOfAFilteredSortedView)
{
    Listing l;
    l.Add("delta", 3, 40);
    l.Add("Alpha", 8, 10);  // full
    l.Add("charlie", 1, 30);
    l.Add("bravo", 2, 20);
    l.order.SetSort({ServerColumnServer, SortDirection::Ascending});
    EXPECT_EQ(l.Shown(), (Names{"Alpha", "bravo", "charlie", "delta"}));
    // Item 2 is charlie. From here on the selection has to follow that server through a filter, a
    // rename, removals and a new sort.
    l.order.SelectItem(2);
    ASSERT_EQ(l.order.SelectedRow(), l.directory.RowOf(l.Index("charlie")));

    l.order.SetFilter(HideFullOrMatch(""));
    EXPECT_EQ(l.Shown(), (Names{"bravo", "charlie", "delta"}));
    EXPECT_EQ(l.order.SelectedItem(), 1);  // the selection stays on its server

    l.Reply(l.Index("Alpha"), "Alpha", 7, 10);  // a slot freed: it enters the view
    EXPECT_EQ(l.Shown(), (Names{"Alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(l.order.SelectedItem(), 2);
    l.Reply(l.Index("bravo"), "bravo", 8, 20);  // filled up: it leaves
    EXPECT_EQ(l.Shown(), (Names{"Alpha", "charlie", "delta"}));
    l.Reply(l.Index("charlie"), "echo", 1, 30);  // renamed: it moves, still selected
    EXPECT_EQ(l.Shown(), (Names{"Alpha", "delta", "echo"}));
    EXPECT_EQ(l.order.SelectedItem(), 2);
    l.Add("beta", 0, 5);  // a new server goes to its place
    EXPECT_EQ(l.Shown(), (Names{"Alpha", "beta", "delta", "echo"}));

    l.Remove({l.Index("Alpha"), l.Index("bravo")});  // one shown, one hidden
    EXPECT_EQ(l.Shown(), (Names{"beta", "delta", "echo"}));
    // The selected echo stood at item 3. Removing Alpha moves it to 2, while bravo was hidden and
    // so shifts nothing.
    EXPECT_EQ(l.order.SelectedItem(), 2);
    EXPECT_EQ(l.order.SelectedRow(), l.directory.RowOf(l.Index("echo")));

    l.order.SetSort({ServerColumnPing, SortDirection::Descending});
    // The pings are 40, 30 and 5.
    EXPECT_EQ(l.Shown(), (Names{"delta", "echo", "beta"}));
    EXPECT_EQ(l.order.SelectedItem(), 1);  // kept across a new sort
    l.Reply(l.Index("echo"), "echo", 8, 30);  // the selected server is hidden: no selection
    EXPECT_EQ(l.order.SelectedItem(), -1);
    EXPECT_EQ(l.order.SelectedRow(), -1);

    l.order.SetFilter({});
    l.order.SetSort({});
    EXPECT_FALSE(l.order.Active());
    // Without filter and sort the hidden echo counts again, so the size equals the number of rows.
    EXPECT_EQ(l.order.Size(), l.directory.RowCount());
}

TEST(ServerListOrder, FollowsAnyScriptOfChanges)
{
    // A fixed seed repeats the same draws on each run, so a reported step can be reached again.
    std::mt19937 random(21);
    const std::vector<ListSort> sorts = {{ServerColumnServer, SortDirection::Ascending},
                                         {ServerColumnPlayers, SortDirection::Descending},
                                         {ServerColumnPing, SortDirection::Ascending},
                                         {}};
    Listing l;
    l.order.SetSort(sorts[0]);
    l.order.SetFilter(HideFullOrMatch(""));
    for (int step = 0; step < 6000; ++step) {
        // Six draws in ten add a server, two send a new reply, one removes up to three and one may
        // change the sort. That is a gain of about 0.3 servers a step, or some 1200 by step 4000,
        // of which about one in nine is full and hidden.
        const int what = static_cast<int>(random() % 10);
        // Only 200 names exist, some differing just in case, so equal keys are common and the
        // order among them is tested too.
        const auto name = [&] { return std::string(1, "aAbB"[random() % 4]) + std::to_string(random() % 50); };
        // An empty directory forces an add, because the other branches take a remainder by
        // Count().
        if (what < 6 || l.directory.Count() == 0) {
            l.Add(name(), static_cast<int>(random() % 9), static_cast<int>(random() % 8));
        } else if (what < 8) {
            if (step == 4000)
                l.order.SetFilter(HideFullOrMatch("a"));
            l.Reply(static_cast<int>(random() % static_cast<unsigned>(l.directory.Count())), name(),
                    static_cast<int>(random() % 9), static_cast<int>(random() % 8));
        } else if (what < 9) {
            std::vector<int> gone;
            for (int k = 0; k < 3; ++k)
                gone.push_back(static_cast<int>(random() % static_cast<unsigned>(l.directory.Count())));
            l.Remove(gone);
        } else if (random() % 40 == 0) {
            // Rarely, so that blocks of items fill up and split between sorts.
            l.order.SetSort(sorts[random() % sorts.size()]);
        }
        // Comparing rebuilds the whole list, so it runs at each step only while the list is short.
        // Step 3999 is not a multiple of 20 and is named so that the list whose size is checked
        // below has been compared too.
        if (step < 500 || step % 20 == 0 || step == 3999) {
            ASSERT_EQ(l.Shown(), l.Expected()) << "step " << step;
        }
        if (step == 3999) {
            EXPECT_GT(l.order.Size(), 1000);
        }
    }
}
