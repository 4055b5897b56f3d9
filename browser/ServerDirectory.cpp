#include "ServerDirectory.h"

#include <algorithm>

ServerDirectory::ServerDirectory() = default;
ServerDirectory::~ServerDirectory() = default;

std::string& ServerDirectory::AddressKey(std::string_view address, std::string_view port) const
{
    // Length-prefixed, so that no split of the bytes between address and
    // port can produce the same key as another.
    keyScratch_.clear();
    keyScratch_ += std::to_string(address.size());
    keyScratch_ += ':';
    keyScratch_ += address;
    keyScratch_ += port;
    return keyScratch_;
}

int ServerDirectory::FindServerByAddress(std::string_view address, std::string_view port) const
{
    auto it = byAddress_.find(AddressKey(address, port));
    return it == byAddress_.end() ? -1 : IndexOfSlot(it->second.slot);
}

int ServerDirectory::FindServerById(int32_t id) const
{
    auto it = byId_.find(id);
    return it == byId_.end() ? -1 : IndexOfSlot(it->second.slot);
}

int ServerDirectory::FindServerByRow(int32_t row) const
{
    if (row == -1) {
        for (size_t i = 0; i < records_.size(); ++i)
            if (records_[i]->row == -1)
                return static_cast<int>(i);
        return -1;
    }
    if (row < 0 || static_cast<size_t>(row) >= rowSlots_.size())
        return -1;
    return IndexOfSlot(rowSlots_[static_cast<size_t>(row)]);
}

uint32_t ServerDirectory::TakeSlot()
{
    if (!freeSlots_.empty()) {
        uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    indexOfSlot_.push_back(-1);
    return static_cast<uint32_t>(indexOfSlot_.size() - 1);
}

int ServerDirectory::AddServer(int32_t id, std::string address, std::string port)
{
    const uint32_t slot = TakeSlot();
    const int index = Count();

    auto record = std::make_unique<ServerRecord>();
    record->id = id;
    record->address = std::move(address);
    record->port = std::move(port);

    // A key already present keeps pointing at its first record.
    auto [at, added] = byAddress_.try_emplace(AddressKey(record->address, record->port), FirstOf{slot, 1});
    if (!added)
        ++at->second.count;
    auto [idAt, idAdded] = byId_.try_emplace(id, FirstOf{slot, 1});
    if (!idAdded)
        ++idAt->second.count;

    records_.push_back(std::move(record));
    slotOf_.push_back(slot);
    idOf_.push_back(id);
    indexOfSlot_[slot] = index;
    return index;
}

void ServerDirectory::RemoveServer(int index)
{
    RemoveServers({index});
}

void ServerDirectory::FindNewFirst(int32_t id)
{
    auto it = byId_.find(id);
    for (size_t i = 0; i < idOf_.size(); ++i) {
        if (idOf_[i] == id) {
            it->second.slot = slotOf_[i];
            return;
        }
    }
}

void ServerDirectory::FindNewFirst(const std::string& key, const ServerRecord& like)
{
    auto it = byAddress_.find(key);
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->address == like.address && records_[i]->port == like.port) {
            it->second.slot = slotOf_[i];
            return;
        }
    }
}

void ServerDirectory::RemoveServers(std::vector<int> indexes)
{
    const int count = Count();
    std::erase_if(indexes, [count](int i) { return i < 0 || i >= count; });
    if (indexes.empty())
        return;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());

    // Rows: drop the removed ones, then everything behind the first of them
    // moves up to its new position.
    std::vector<char> rowGone(rowSlots_.size(), 0);
    size_t firstRowGone = rowSlots_.size();
    for (int i : indexes) {
        int32_t row = records_[static_cast<size_t>(i)]->row;
        if (row >= 0) {
            rowGone[static_cast<size_t>(row)] = 1;
            firstRowGone = std::min(firstRowGone, static_cast<size_t>(row));
        }
    }
    if (firstRowGone < rowSlots_.size()) {
        size_t out = firstRowGone;
        for (size_t row = firstRowGone; row < rowSlots_.size(); ++row) {
            if (rowGone[row])
                continue;
            const uint32_t slot = rowSlots_[row];
            rowSlots_[out] = slot;
            records_[static_cast<size_t>(IndexOfSlot(slot))]->row = static_cast<int32_t>(out);
            ++out;
        }
        rowSlots_.resize(out);
    }

    // Hash indexes: a key that other records share gets its new first
    // record once the sequence is compacted.
    std::vector<int32_t> idsToRescan;
    std::vector<std::pair<std::string, const ServerRecord*>> keysToRescan;
    std::vector<std::unique_ptr<ServerRecord>> removed;
    removed.reserve(indexes.size());
    for (int i : indexes) {
        const ServerRecord& rec = *records_[static_cast<size_t>(i)];
        const uint32_t slot = slotOf_[static_cast<size_t>(i)];

        auto at = byAddress_.find(AddressKey(rec.address, rec.port));
        if (--at->second.count == 0)
            byAddress_.erase(at);
        else if (at->second.slot == slot)
            keysToRescan.emplace_back(keyScratch_, &rec);

        auto idAt = byId_.find(rec.id);
        if (--idAt->second.count == 0)
            byId_.erase(idAt);
        else if (idAt->second.slot == slot)
            idsToRescan.push_back(rec.id);

        indexOfSlot_[slot] = -1;
        freeSlots_.push_back(slot);
    }

    // One pass over the sequence and its two flat companions.
    size_t next = 0;  // next entry of indexes
    size_t out = static_cast<size_t>(indexes.front());
    for (size_t i = out; i < records_.size(); ++i) {
        if (next < indexes.size() && static_cast<size_t>(indexes[next]) == i) {
            removed.push_back(std::move(records_[i]));
            ++next;
            continue;
        }
        records_[out] = std::move(records_[i]);
        slotOf_[out] = slotOf_[i];
        idOf_[out] = idOf_[i];
        indexOfSlot_[slotOf_[out]] = static_cast<int32_t>(out);
        ++out;
    }
    records_.resize(out);
    slotOf_.resize(out);
    idOf_.resize(out);

    // Keys shared by several records are the global server's oddity, not
    // the normal case: a linear search for their new first one is fine.
    for (int32_t id : idsToRescan)
        if (byId_.count(id))
            FindNewFirst(id);
    for (const auto& [key, rec] : keysToRescan)
        if (byAddress_.count(key))
            FindNewFirst(key, *rec);
}

void ServerDirectory::ClearServers()
{
    records_.clear();
    slotOf_.clear();
    idOf_.clear();
    indexOfSlot_.clear();
    freeSlots_.clear();
    byAddress_.clear();
    byId_.clear();
    rowSlots_.clear();
}

void ServerDirectory::ResetServerRows()
{
    for (uint32_t slot : rowSlots_)
        records_[static_cast<size_t>(IndexOfSlot(slot))]->row = -1;
    rowSlots_.clear();
}

void ServerDirectory::StoreServerStatus(int index, ServerStatus status)
{
    if (index < 0 || index >= Count())
        return;
    records_[static_cast<size_t>(index)]->status = std::move(status);
}

int32_t ServerDirectory::AppendServerRow(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    ServerRecord& rec = *records_[static_cast<size_t>(index)];
    if (rec.row == -1) {
        rec.row = RowCount();
        rowSlots_.push_back(slotOf_[static_cast<size_t>(index)]);
    }
    return rec.row;
}
