/*
 * Keeps the server records in numbered slots that stay put while indexes and rows shift around
 * them. Public calls turn an index into a slot through order_, and searches turn a slot back into
 * an index. Records with equal keys form chains linked by slot, one chain by address and port and
 * one by id, whose heads answer the searches. Adding or removing a record has to update the
 * chains, the sequence and the rows together, and freed slots are used again under a new
 * generation.
 */
#include "ServerDirectory.h"

#include <algorithm>
#include <optional>

#include "browser/ServerAddress.h"

namespace {

constexpr uint32_t kNone = OrderIndex::kNone;

// The number that a canonical address and port stand for: the address's 32
// bits and the port's 16. Nothing for any other text, so that two texts
// that differ never share a number.
std::optional<uint64_t> NumericKey(std::string_view address, std::string_view port)
{
    // Five digits at most keep the sum below within 99999. A port such as "080" is refused here
    // and keyed as text, so it stays distinct from "80".
    if (port.empty() || port.size() > 5 || (port.size() > 1 && port[0] == '0'))
        return std::nullopt;
    uint32_t number = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    if (number > 65535)
        return std::nullopt;
    const std::optional<uint32_t> ip = ParseDottedQuad(address);
    if (!ip)
        return std::nullopt;
    return static_cast<uint64_t>(*ip) << 16 | number;
}

// Ids are 32 bits, so their key is never the table's free mark.
uint64_t IdKey(int32_t id)
{
    // Going through uint32_t prevents sign extension: id -1 becomes 0xFFFFFFFF, not 64 set bits.
    return static_cast<uint32_t>(id);
}

}  // namespace

ServerDirectory::ServerDirectory() = default;
ServerDirectory::~ServerDirectory() = default;

// The result refers to the shared scratch string, so it holds only until the next call.
std::string& ServerDirectory::AddressKey(std::string_view address, std::string_view port) const
{
    // Length-prefixed, so that no split of the bytes between address and
    // port can produce the same key as another.
    keyScratch_.clear();
    // "ab" with "c" gives "2:abc", while "a" with "bc" gives "1:abc".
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

ServerDirectory::Handle ServerDirectory::HandleOf(int index) const
{
    const uint32_t slot = SlotOf(index);
    // Generation in the top half, slot in the low half: slot 5 in generation 2 gives 0x200000005.
    return static_cast<Handle>(generation_[slot]) << 32 | slot;
}

ServerRecord* ServerDirectory::RecordOf(Handle handle)
{
    const auto slot = static_cast<uint32_t>(handle);
    // After ClearServers a slot may lie past the end of records_, so the range is tested before
    // the generation.
    if (slot >= records_.size() || generation_[slot] != static_cast<uint32_t>(handle >> 32))
        return nullptr;
    return records_[slot].get();
}

const ServerDirectory::Chain* ServerDirectory::FindChain(std::string_view address, std::string_view port) const
{
    // MakeChain and DropChain choose the table by this same test. The three must agree, or a chain
    // would be sought where it was not stored.
    if (const std::optional<uint64_t> n = NumericKey(address, port)) {
        return byNumber_.Find(*n);
    }
    auto it = byAddress_.find(AddressKey(address, port));
    return it == byAddress_.end() ? nullptr : &it->second;
}

ServerDirectory::Chain* ServerDirectory::FindChain(std::string_view address, std::string_view port)
{
    return const_cast<Chain*>(static_cast<const ServerDirectory*>(this)->FindChain(address, port));
}

// The flag is false when the key already has a chain. The given chain is then not stored, and the
// caller links its slot into the one returned.
std::pair<ServerDirectory::Chain*, bool> ServerDirectory::MakeChain(std::string_view address, std::string_view port,
                                                                    Chain chain)
{
    if (const std::optional<uint64_t> n = NumericKey(address, port)) {
        return byNumber_.TryEmplace(*n, chain);
    }
    auto [at, added] = byAddress_.try_emplace(AddressKey(address, port), chain);
    return {&at->second, added};
}

void ServerDirectory::DropChain(std::string_view address, std::string_view port)
{
    if (const std::optional<uint64_t> n = NumericKey(address, port))
        byNumber_.Erase(*n);
    else
        byAddress_.erase(AddressKey(address, port));
}

int ServerDirectory::FindServerByAddress(std::string_view address, std::string_view port) const
{
    // New records join at the tail, so the head is the earliest in the sequence and thus the first
    // match.
    const Chain* chain = FindChain(address, port);
    return chain ? IndexOfSlot(chain->head) : -1;
}

int ServerDirectory::FindServerById(int32_t id) const
{
    const Chain* chain = byId_.Find(IdKey(id));
    return chain ? IndexOfSlot(chain->head) : -1;
}

int ServerDirectory::FindServerByRow(int32_t row) const
{
    if (row == -1) {
        for (int i = 0; i < Count(); ++i)
            if (!rows_.Contains(SlotOf(i)))
                return i;
        return -1;
    }
    // Other negative rows are turned away before the cast below would make them huge unsigned
    // positions.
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
        records_.push_back(nullptr);
        links_.push_back(Links{});
        // ClearServers empties records_ but keeps the generations, so this array may already reach
        // past the new slot. Its old count must then stand, or handles from before the clearing
        // could match again.
        if (generation_.size() < records_.size())
            generation_.push_back(0);
    }
    auto record = std::make_unique<ServerRecord>();
    record->id = id;
    record->address = std::move(address);
    record->port = std::move(port);
    Links& links = links_[slot];
    // A reused slot still holds the links of its former record.
    links = Links{};

    // A key already present keeps its first record; the new one joins the
    // end of the chain.
    auto [chain, added] = MakeChain(record->address, record->port, Chain{slot, slot});
    // With slots 3 and 7 already chained, new slot 9 gets 7 as its predecessor, 7 points on to 9,
    // and the tail becomes 9.
    if (!added) {
        links.prevByAddress = chain->tail;
        links_[chain->tail].nextByAddress = slot;
        chain->tail = slot;
    }
    auto [idChain, idAdded] = byId_.TryEmplace(IdKey(id), Chain{slot, slot});
    if (!idAdded) {
        links.prevById = idChain->tail;
        links_[idChain->tail].nextById = slot;
        idChain->tail = slot;
    }

    records_[slot] = std::move(record);
    // Appending here matches joining at the chain tails: both orders put the newest record last.
    order_.Append(slot);
    return Count() - 1;
}

void ServerDirectory::RemoveSlot(uint32_t slot)
{
    const ServerRecord& rec = *records_[slot];
    const Links links = links_[slot];

    // Unlinking 7 from the chain 3, 7, 9 joins 3 and 9 directly. At either end of the chain there
    // is no neighbour to update, so head or tail moves instead.
    Chain* chain = FindChain(rec.address, rec.port);
    if (links.prevByAddress != kNone)
        links_[links.prevByAddress].nextByAddress = links.nextByAddress;
    else
        chain->head = links.nextByAddress;
    if (links.nextByAddress != kNone)
        links_[links.nextByAddress].prevByAddress = links.prevByAddress;
    else
        chain->tail = links.prevByAddress;
    // An empty chain has to go, since the searches take any chain they find to have a valid head.
    if (chain->head == kNone)
        DropChain(rec.address, rec.port);

    Chain* idChain = byId_.Find(IdKey(rec.id));
    if (links.prevById != kNone)
        links_[links.prevById].nextById = links.nextById;
    else
        idChain->head = links.nextById;
    if (links.nextById != kNone)
        links_[links.nextById].prevById = links.prevById;
    else
        idChain->tail = links.prevById;
    if (idChain->head == kNone)
        byId_.Erase(IdKey(rec.id));

    if (rows_.Contains(slot))
        rows_.Erase(slot);
    order_.Erase(slot);
    // rec refers to this record and its keys are needed to drop the chains, so it is freed only
    // after both are done.
    records_[slot].reset();
    // Handles given out for the removed record stop matching from here on, even once the slot is
    // reused.
    ++generation_[slot];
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
    // A duplicate would reach RemoveSlot a second time, when the slot's record is already null.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<uint32_t> slots;
    // Slots are collected before anything is removed, because removals shift indexes but not
    // slots. Taking indexes 1 and 2 from A, B, C, D one after the other would remove B and then D
    // instead of C.
    slots.reserve(indexes.size());
    for (int i : indexes)
        slots.push_back(SlotOf(i));
    for (uint32_t slot : slots)
        RemoveSlot(slot);
}

void ServerDirectory::ClearServers()
{
    // Slots are used again from the first: no handle of now may name a
    // record of then.
    for (size_t slot = 0; slot < generation_.size(); ++slot)
        ++generation_[slot];
    records_.clear();
    links_.clear();
    freeSlots_.clear();
    order_.Clear();
    rows_.Clear();
    byNumber_.Clear();
    byAddress_.clear();
    byId_.Clear();
}

void ServerDirectory::ResetServerRows()
{
    rows_.Clear();
}

void ServerDirectory::StoreServerStatus(int index, const ServerStatus& status)
{
    if (index < 0 || index >= Count())
        return;
    records_[SlotOf(index)]->status = StoredStatus(status);
}

void ServerDirectory::StoreServerStatus(int index, const StatusViews& status)
{
    if (index < 0 || index >= Count())
        return;
    records_[SlotOf(index)]->status = StoredStatus(status);
}

int32_t ServerDirectory::AppendServerRow(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    const uint32_t slot = SlotOf(index);
    if (!rows_.Contains(slot))
        rows_.Append(slot);
    // For a server already listed this is its present row, which may be lower than the one first
    // returned if rows before it were removed.
    return static_cast<int32_t>(rows_.RankOf(slot));
}
