/*
 * Keeps the filtered and sorted sequence of directory rows up to date as rows come, change and go.
 * Each row has a slot, a number that stays the same while rows move: entries_ holds its key, rows_
 * its place among the rows, and blocks_ the shown slots in the order given by Less. Translating
 * between item and row goes through the slot. A new filter or sort rebuilds everything, while the
 * row calls adjust single slots and must arrive in step with the directory's own changes. While
 * inactive these structures stay empty and item equals row.
 */
#include "ServerListOrder.h"

#include <algorithm>

#include "browser/SavedServers.h"
#include "browser/ServerDirectory.h"

namespace {

// A block splits in two past twice this many items.
constexpr size_t kBlockItems = 512;

}  // namespace

// filter_ is declared before matcher_, so it is already constructed when the matcher copies it.
ServerListOrder::ServerListOrder(const ServerDirectory& directory) : directory_(directory), matcher_(filter_) {}

void ServerListOrder::SetFilter(const ServerFilter& filter)
{
    if (filter == filter_)
        return;
    filter_ = filter;
    // The matcher holds its own copy of the filter, so it has to be replaced before Rebuild tests
    // the rows.
    matcher_ = ServerMatcher(filter_);
    Rebuild();
}

void ServerListOrder::SetSort(ListSort sort)
{
    // Inactive sorts are reduced to one value, so switching between two of them does not cause a
    // rebuild.
    if (!sort.Active())
        sort = {};
    if (sort == sort_)
        return;
    sort_ = sort;
    Rebuild();
}

// nextArrival_, the filter, the sort and active_ survive, so rows added afterwards are still
// tested and placed in the same way.
void ServerListOrder::Reset()
{
    entries_.clear();
    freeSlots_.clear();
    rows_.Clear();
    blocks_.clear();
    shown_ = 0;
    selected_ = OrderIndex::kNone;
}

void ServerListOrder::Rebuild()
{
    // Read before Reset clears the slots. It is carried over as a row because slots are handed out
    // anew; coming from the inactive state there is no selection to carry.
    const int32_t selectedRow = SelectedRow();
    Reset();
    active_ = filter_.Active() || sort_.Active();
    if (!active_)
        return;
    // All rows at once: their keys read, then one sort of the shown ones.
    const int32_t count = directory_.RowCount();
    entries_.resize(static_cast<size_t>(count));
    std::vector<uint32_t> shown;
    for (int32_t row = 0; row < count; ++row) {
        // After Reset the slots start at 0 again, so here slot and row are equal. Later deletions
        // make them drift apart.
        const auto slot = static_cast<uint32_t>(row);
        entries_[slot].arrival = nextArrival_++;
        rows_.Append(slot);
        ReadEntry(slot, row);
        if (entries_[slot].shown)
            shown.push_back(slot);
    }
    std::sort(shown.begin(), shown.end(), [this](uint32_t a, uint32_t b) { return Less(a, b); });
    // Cuts the sorted slots into blocks: 1200 shown rows give blocks of 512, 512 and 176.
    for (size_t i = 0; i < shown.size(); i += kBlockItems)
        blocks_.emplace_back(shown.begin() + static_cast<long>(i),
                             shown.begin() + static_cast<long>(std::min(shown.size(), i + kBlockItems)));
    shown_ = static_cast<uint32_t>(shown.size());
    SelectRow(selectedRow);
}

// Overwrites the key by which a slot is found in blocks_, so a shown slot must be erased from
// there before this runs.
void ServerListOrder::ReadEntry(uint32_t slot, int32_t row)
{
    Entry& e = entries_[slot];
    const int index = directory_.FindServerByRow(row);
    if (index < 0) {
        e.shown = false;
        return;
    }
    const ServerRecord& server = directory_.Server(index);
    const StoredStatus& status = server.status;
    // The matcher does not look at favouritesOnly, so it is tested here. Without saved servers
    // set, such a filter shows nothing.
    e.shown = matcher_.Matches(status) &&
              (!filter_.favouritesOnly || (saved_ && saved_->IsFavourite(server.address, server.port)));
    if (sort_.Active()) {
        ServerSortKey key = SortKeyOf(status, sort_.column);
        e.number = key.number;
        e.text = std::move(key.text);
    }
}

// Arrival numbers are unique, so two different slots never tie and a binary search finds exactly
// one place. Descending turns round the keys but not the arrival: servers with 8 players that
// arrived 3rd and 7th stay in that order both ways.
bool ServerListOrder::Less(uint32_t a, uint32_t b) const
{
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    if (sort_.Active()) {
        const bool descending = sort_.direction == SortDirection::Descending;
        if (x.number != y.number)
            return descending ? y.number < x.number : x.number < y.number;
        if (const int c = x.text.compare(y.text); c != 0)
            return descending ? c > 0 : c < 0;
    }
    return x.arrival < y.arrival;
}

// The slot's entry must be filled in and the slot must not be in a block yet.
void ServerListOrder::Insert(uint32_t slot)
{
    ++shown_;
    if (blocks_.empty()) {
        blocks_.push_back({slot});
        return;
    }
    // The first block whose last item comes after the slot, else the last.
    size_t b = 0;
    {
        size_t lo = 0, hi = blocks_.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Less(blocks_[mid].back(), slot))
                lo = mid + 1;
            else
                hi = mid;
        }
        // A slot that sorts after everything leaves lo one past the last block; it then goes to
        // the end of that last block.
        b = std::min(lo, blocks_.size() - 1);
    }
    std::vector<uint32_t>& block = blocks_[b];
    block.insert(std::upper_bound(block.begin(), block.end(), slot,
                                  [this](uint32_t s, uint32_t item) { return Less(s, item); }),
                 slot);
    // The 1025th item splits a block into 512 and 513. The back half is copied out first, because
    // inserting into blocks_ can move the blocks and leave the reference `block` dangling.
    if (block.size() > 2 * kBlockItems) {
        std::vector<uint32_t> back(block.begin() + static_cast<long>(kBlockItems), block.end());
        block.resize(kBlockItems);
        blocks_.insert(blocks_.begin() + static_cast<long>(b) + 1, std::move(back));
    }
}

// Searches by key, first over the last items of the blocks and then inside one block. For a slot
// that is not listed, the result is the place where it would go, so callers compare the slot found
// there.
std::pair<size_t, size_t> ServerListOrder::Locate(uint32_t slot) const
{
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Less(blocks_[mid].back(), slot))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return {lo, 0};
    const std::vector<uint32_t>& block = blocks_[lo];
    const auto it =
        std::lower_bound(block.begin(), block.end(), slot, [this](uint32_t item, uint32_t s) { return Less(item, s); });
    return {lo, static_cast<size_t>(it - block.begin())};
}

void ServerListOrder::Erase(uint32_t slot)
{
    const auto [b, i] = Locate(slot);
    if (b >= blocks_.size() || i >= blocks_[b].size() || blocks_[b][i] != slot)
        return;
    --shown_;
    blocks_[b].erase(blocks_[b].begin() + static_cast<long>(i));
    // Both block searches call back() on the blocks, so an empty one must not remain.
    if (blocks_[b].empty())
        blocks_.erase(blocks_.begin() + static_cast<long>(b));
}

// With blocks of 512 and 600 in front, place 5 in the third block is item 512 + 600 + 5 = 1117.
int32_t ServerListOrder::RankOf(uint32_t slot) const
{
    const auto [b, i] = Locate(slot);
    if (b >= blocks_.size() || i >= blocks_[b].size() || blocks_[b][i] != slot)
        return -1;
    size_t rank = i;
    for (size_t k = 0; k < b; ++k)
        rank += blocks_[k].size();
    return static_cast<int32_t>(rank);
}

// The reverse of RankOf: item 1117 less 512 is 605, less 600 is 5, which falls in the third block.
// An item past the end runs out of blocks and gives kNone.
uint32_t ServerListOrder::SlotAtItem(int32_t item) const
{
    if (item < 0)
        return OrderIndex::kNone;
    auto left = static_cast<size_t>(item);
    for (const std::vector<uint32_t>& block : blocks_) {
        if (left < block.size())
            return block[left];
        left -= block.size();
    }
    return OrderIndex::kNone;
}

int32_t ServerListOrder::Size() const
{
    return active_ ? static_cast<int32_t>(shown_) : directory_.RowCount();
}

int32_t ServerListOrder::RowAt(int32_t item) const
{
    if (!active_)
        return item >= 0 && item < directory_.RowCount() ? item : -1;
    const uint32_t slot = SlotAtItem(item);
    return slot == OrderIndex::kNone ? -1 : static_cast<int32_t>(rows_.RankOf(slot));
}

int32_t ServerListOrder::ItemOf(int32_t row) const
{
    if (!active_)
        return row >= 0 && row < directory_.RowCount() ? row : -1;
    const uint32_t slot = row >= 0 ? rows_.SlotAt(static_cast<uint32_t>(row)) : OrderIndex::kNone;
    return slot == OrderIndex::kNone || !entries_[slot].shown ? -1 : RankOf(slot);
}

// Stored as a slot, so the selection needs no update when other rows are inserted, removed or
// re-sorted around it.
void ServerListOrder::SelectItem(int32_t item)
{
    selected_ = active_ ? SlotAtItem(item) : OrderIndex::kNone;
}

void ServerListOrder::SelectRow(int32_t row)
{
    const uint32_t slot = active_ && row >= 0 ? rows_.SlotAt(static_cast<uint32_t>(row)) : OrderIndex::kNone;
    selected_ = slot != OrderIndex::kNone && entries_[slot].shown ? slot : OrderIndex::kNone;
}

int32_t ServerListOrder::SelectedItem() const
{
    return selected_ == OrderIndex::kNone ? -1 : RankOf(selected_);
}

int32_t ServerListOrder::SelectedRow() const
{
    return selected_ == OrderIndex::kNone ? -1 : static_cast<int32_t>(rows_.RankOf(selected_));
}

// The slot is appended at the end of rows_, so `row` must be the next row number, or rows_ and the
// directory would disagree. A reused slot gets a fresh arrival number and so counts as the newest.
void ServerListOrder::AddRow(int32_t row)
{
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        entries_[slot] = Entry{};
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot].arrival = nextArrival_++;
    rows_.Append(slot);
    ReadEntry(slot, row);
    if (entries_[slot].shown)
        Insert(slot);
}

// `count` is the new total, not the number added: with 10 rows known, 13 adds rows 10, 11 and 12.
// Repeating the same total does nothing.
void ServerListOrder::RowsAppended(int32_t count)
{
    if (!active_)
        return;
    for (auto row = static_cast<int32_t>(rows_.Size()); row < count; ++row)
        AddRow(row);
}

void ServerListOrder::RowChanged(int32_t row)
{
    if (!active_ || row < 0)
        return;
    const uint32_t slot = rows_.SlotAt(static_cast<uint32_t>(row));
    if (slot == OrderIndex::kNone)
        return;
    // Erase finds the slot by its old key, so it has to run before ReadEntry replaces that key.
    // The slot and its arrival number stay, so a selected server remains selected at its new
    // place.
    if (entries_[slot].shown)
        Erase(slot);
    ReadEntry(slot, row);
    if (entries_[slot].shown)
        Insert(slot);
    else if (selected_ == slot)
        selected_ = OrderIndex::kNone;
}

void ServerListOrder::RowsDeleted(const std::vector<int32_t>& rows)
{
    if (!active_)
        return;
    // Each number counts the rows left by the deletions before it, since rows_ shrinks inside the
    // loop: rows 3, 3 remove what were rows 3 and 4.
    for (int32_t row : rows) {
        const uint32_t slot = row >= 0 ? rows_.SlotAt(static_cast<uint32_t>(row)) : OrderIndex::kNone;
        if (slot == OrderIndex::kNone)
            continue;
        if (entries_[slot].shown)
            Erase(slot);
        // The slot is about to be freed; a selection left on it would jump to whichever server
        // gets the slot next.
        if (selected_ == slot)
            selected_ = OrderIndex::kNone;
        rows_.Erase(slot);
        // Cleared after Erase, which still needed the key to find the slot.
        entries_[slot] = Entry{};
        freeSlots_.push_back(slot);
    }
}

// The order stays active, so the next RowsAppended starts filling it again from row 0.
void ServerListOrder::AllRowsDeleted()
{
    if (active_)
        Reset();
}
