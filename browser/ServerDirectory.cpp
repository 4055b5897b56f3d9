#include "ServerDirectory.h"

#include <algorithm>

namespace {

constexpr uint32_t kNone = OrderIndex::kNone;

}  // namespace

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

int32_t ServerDirectory::RowOf(int index) const
{
    const uint32_t slot = SlotOf(index);
    return rows_.Contains(slot) ? static_cast<int32_t>(rows_.RankOf(slot)) : -1;
}

int ServerDirectory::FindServerByAddress(std::string_view address, std::string_view port) const
{
    auto it = byAddress_.find(AddressKey(address, port));
    return it == byAddress_.end() ? -1 : IndexOfSlot(it->second.head);
}

int ServerDirectory::FindServerById(int32_t id) const
{
    auto it = byId_.find(id);
    return it == byId_.end() ? -1 : IndexOfSlot(it->second.head);
}

int ServerDirectory::FindServerByRow(int32_t row) const
{
    if (row == -1) {
        for (int i = 0; i < Count(); ++i)
            if (!rows_.Contains(SlotOf(i)))
                return i;
        return -1;
    }
    if (row < 0)
        return -1;
    const uint32_t slot = rows_.SlotAt(static_cast<uint32_t>(row));
    return slot == kNone ? -1 : IndexOfSlot(slot);
}

int ServerDirectory::AddServer(int32_t id, std::string address, std::string port)
{
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        links_.emplace_back();
    }
    auto record = std::make_unique<ServerRecord>();
    record->id = id;
    record->address = std::move(address);
    record->port = std::move(port);
    Links& links = links_[slot];
    links = Links{};

    // A key already present keeps its first record; the new one joins the
    // end of the chain.
    auto [at, added] = byAddress_.try_emplace(AddressKey(record->address, record->port), Chain{slot, slot});
    if (!added) {
        links.prevByAddress = at->second.tail;
        links_[at->second.tail].nextByAddress = slot;
        at->second.tail = slot;
    }
    auto [idAt, idAdded] = byId_.try_emplace(id, Chain{slot, slot});
    if (!idAdded) {
        links.prevById = idAt->second.tail;
        links_[idAt->second.tail].nextById = slot;
        idAt->second.tail = slot;
    }

    records_[slot] = std::move(record);
    order_.Append(slot);
    return Count() - 1;
}

void ServerDirectory::RemoveSlot(uint32_t slot)
{
    const ServerRecord& rec = *records_[slot];
    const Links links = links_[slot];

    auto at = byAddress_.find(AddressKey(rec.address, rec.port));
    if (links.prevByAddress != kNone)
        links_[links.prevByAddress].nextByAddress = links.nextByAddress;
    else
        at->second.head = links.nextByAddress;
    if (links.nextByAddress != kNone)
        links_[links.nextByAddress].prevByAddress = links.prevByAddress;
    else
        at->second.tail = links.prevByAddress;
    if (at->second.head == kNone)
        byAddress_.erase(at);

    auto idAt = byId_.find(rec.id);
    if (links.prevById != kNone)
        links_[links.prevById].nextById = links.nextById;
    else
        idAt->second.head = links.nextById;
    if (links.nextById != kNone)
        links_[links.nextById].prevById = links.prevById;
    else
        idAt->second.tail = links.prevById;
    if (idAt->second.head == kNone)
        byId_.erase(idAt);

    if (rows_.Contains(slot))
        rows_.Erase(slot);
    order_.Erase(slot);
    records_[slot].reset();
    freeSlots_.push_back(slot);
}

void ServerDirectory::RemoveServer(int index)
{
    if (index >= 0 && index < Count())
        RemoveSlot(SlotOf(index));
}

void ServerDirectory::RemoveServers(std::vector<int> indexes)
{
    const int count = Count();
    std::erase_if(indexes, [count](int i) { return i < 0 || i >= count; });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<uint32_t> slots;
    slots.reserve(indexes.size());
    for (int i : indexes)
        slots.push_back(SlotOf(i));
    for (uint32_t slot : slots)
        RemoveSlot(slot);
}

void ServerDirectory::ClearServers()
{
    records_.clear();
    links_.clear();
    freeSlots_.clear();
    order_.Clear();
    rows_.Clear();
    byAddress_.clear();
    byId_.clear();
}

void ServerDirectory::ResetServerRows()
{
    rows_.Clear();
}

void ServerDirectory::StoreServerStatus(int index, ServerStatus status)
{
    if (index < 0 || index >= Count())
        return;
    records_[SlotOf(index)]->status = std::move(status);
}

int32_t ServerDirectory::AppendServerRow(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    const uint32_t slot = SlotOf(index);
    if (!rows_.Contains(slot))
        rows_.Append(slot);
    return static_cast<int32_t>(rows_.RankOf(slot));
}
