#pragma once
// The server list's items over the directory's rows: while a filter or a
// sort is set, the items are the rows that pass the filter, in the sort's
// order (rows that compare equal, and every row without a sort, in the
// order they arrived); otherwise item and row are the same number.
//
// It follows the directory through the calls the session makes on its view
// (rows appended, changed, deleted), keeping for each row its own copy of
// its sort key and whether it is shown, so that keeping the order never
// reads a server's text again: a changed row costs one removal and one
// insertion in blocks of a few hundred items, and finding an item's place
// a walk over the blocks, which stays well under a millisecond at a
// quarter of a million servers.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/OrderIndex.h"
#include "browser/ServerFilter.h"
#include "browser/SortOrder.h"

class ServerDirectory;
class SavedServers;

class ServerListOrder {
public:
    explicit ServerListOrder(const ServerDirectory& directory);

    // The favourites a filter of favourites only keeps (they must outlive
    // this object). A change of them is told row by row, by RowChanged.
    void ShowFavourites(const SavedServers* saved) { saved_ = saved; }

    // Setting either reads every row of the directory anew.
    void SetFilter(const ServerFilter& filter);
    void SetSort(ListSort sort);
    const ServerFilter& Filter() const { return filter_; }
    ListSort Sort() const { return sort_; }
    // True while a filter or a sort is set.
    bool Active() const { return active_; }

    // The number of items, the directory row of an item (-1 outside the
    // list) and the item of a row (-1 when it is not shown).
    int32_t Size() const;
    int32_t RowAt(int32_t item) const;
    int32_t ItemOf(int32_t row) const;

    // The selected server, followed while it moves; it is dropped when its
    // row goes or leaves the view. Only kept while active.
    void SelectItem(int32_t item);
    void SelectRow(int32_t row);
    int32_t SelectedItem() const;
    int32_t SelectedRow() const;

    // The session's changes to the rows, as BrowserView numbers them;
    // nothing to do while inactive.
    void RowsAppended(int32_t count);
    void RowChanged(int32_t row);
    void RowsDeleted(const std::vector<int32_t>& rows);
    void AllRowsDeleted();

private:
    struct Entry {
        uint64_t arrival = 0;
        int64_t number = 0;
        std::string text;
        bool shown = false;
    };

    void Rebuild();
    void Reset();
    void AddRow(int32_t row);
    // Reads the row's sort key and filter result into its entry.
    void ReadEntry(uint32_t slot, int32_t row);
    bool Less(uint32_t a, uint32_t b) const;

    // The shown slots in order, in blocks.
    void Insert(uint32_t slot);
    void Erase(uint32_t slot);
    // The block holding the slot and the slot's place in it.
    std::pair<size_t, size_t> Locate(uint32_t slot) const;
    int32_t RankOf(uint32_t slot) const;
    uint32_t SlotAtItem(int32_t item) const;

    const ServerDirectory& directory_;
    const SavedServers* saved_ = nullptr;
    ServerFilter filter_;
    ListSort sort_;
    ServerMatcher matcher_;
    bool active_ = false;

    std::vector<Entry> entries_;  // slot -> entry
    std::vector<uint32_t> freeSlots_;
    OrderIndex rows_;  // the slots in row order
    std::vector<std::vector<uint32_t>> blocks_;
    uint32_t shown_ = 0;
    uint64_t nextArrival_ = 0;
    uint32_t selected_ = OrderIndex::kNone;
};
