#pragma once
// The browser's memory of the announced game servers: an ordered sequence
// of records, searched first match first. Indexes are positions in the
// sequence and shift down when a record before them is removed; a record's
// row is its item in the server list, -1 while it has none.
//
// Searches are linear in meaning but not in cost: hash indexes beside the
// sequence answer them in constant time on average, so tens of thousands of
// servers stay cheap. Removal is linear in the number of records after the
// removed one (it renumbers them); RemoveServers removes many at once in
// one pass.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "browser/QueryWatch.h"
#include "browser/ServerStatus.h"

struct ServerRecord {
    std::string address;  // dotted IPv4 address as the global server sent it
    std::string port;     // game port, decimal text as sent
    int32_t id = 0;       // the global server's number for this server
    int32_t row = -1;     // item in the server list, or -1
    QueryWatch queryWatch;
    ServerStatus status;
};

class ServerDirectory {
public:
    ServerDirectory();
    ~ServerDirectory();
    ServerDirectory(const ServerDirectory&) = delete;
    ServerDirectory& operator=(const ServerDirectory&) = delete;

    int Count() const { return static_cast<int>(records_.size()); }
    // Number of records that have a row; rows are 0 .. RowCount() - 1.
    int RowCount() const { return static_cast<int>(rowSlots_.size()); }

    // Precondition: 0 <= index < Count().
    const ServerRecord& Server(int index) const { return *records_[static_cast<size_t>(index)]; }
    QueryWatch& QueryWatchOf(int index) { return records_[static_cast<size_t>(index)]->queryWatch; }

    // First record whose address and port equal these bytes, else -1.
    int FindServerByAddress(std::string_view address, std::string_view port) const;
    // First record with this id, else -1.
    int FindServerById(int32_t id) const;
    // First record with this row, else -1. Row -1 finds the first record
    // that has no row (a linear search; callers pass existing rows).
    int FindServerByRow(int32_t row) const;

    // Appends a record with no row, an empty status and a fresh watch;
    // returns its index.
    int AddServer(int32_t id, std::string address, std::string port);

    // Erases the record; records whose row is greater than its row move up
    // by one. An invalid index does nothing.
    void RemoveServer(int index);
    // The same for several records at once, as if each were removed in
    // turn: the indexes all refer to the sequence before the call (any
    // order; duplicates and invalid ones are ignored).
    void RemoveServers(std::vector<int> indexes);

    void ClearServers();
    // Every record loses its row; nothing else changes.
    void ResetServerRows();
    // Replaces the record's status as a whole.
    void StoreServerStatus(int index, ServerStatus status);

    // Gives the record the next row (the end of the list) unless it has
    // one already; returns its row, or -1 for an invalid index.
    int32_t AppendServerRow(int index);

private:
    struct FirstOf {
        uint32_t slot;   // the first record with this key
        uint32_t count;  // how many records share the key
    };

    std::string& AddressKey(std::string_view address, std::string_view port) const;
    uint32_t TakeSlot();
    int IndexOfSlot(uint32_t slot) const { return indexOfSlot_[slot]; }
    void FindNewFirst(int32_t id);
    void FindNewFirst(const std::string& key, const ServerRecord& like);

    // index -> record, and two flat arrays beside it so that renumbering
    // after a removal never has to visit the records themselves.
    std::vector<std::unique_ptr<ServerRecord>> records_;
    std::vector<uint32_t> slotOf_;  // index -> slot
    std::vector<int32_t> idOf_;     // index -> id

    // A slot names a record for as long as it lives; the hash indexes hold
    // slots, so a removal only has to fix this one array.
    std::vector<int32_t> indexOfSlot_;  // slot -> index, -1 when free
    std::vector<uint32_t> freeSlots_;

    std::unordered_map<std::string, FirstOf> byAddress_;
    std::unordered_map<int32_t, FirstOf> byId_;
    std::vector<uint32_t> rowSlots_;  // row -> slot; rows are dense

    mutable std::string keyScratch_;
};
