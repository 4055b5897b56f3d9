#pragma once
// The browser's memory of the announced game servers: an ordered sequence
// of records, searched first match first. Indexes are positions in the
// sequence and shift down when a record before them is removed; a record's
// row is its item in the server list, -1 while it has none, and rows behind
// a removed row move up.
//
// Neither indexes nor rows are stored: two order-statistic indexes (the
// sequence and the rows) compute them when asked, and hash indexes beside
// them answer the searches. Every operation but the clearing ones and
// FindServerByRow(-1) takes logarithmic time at most, so that tens of
// thousands of servers, and a global server removing them in bursts, stay
// cheap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "browser/BlockArray.h"
#include "browser/NumberTable.h"
#include "browser/OrderIndex.h"
#include "browser/QueryWatch.h"
#include "browser/ServerStatus.h"
#include "browser/StoredStatus.h"

struct ServerRecord {
    std::string address;  // dotted IPv4 address as the global server sent it
    std::string port;     // game port, decimal text as sent
    int32_t id = 0;       // the global server's number for this server
    QueryWatch queryWatch;
    StoredStatus status;
};

class ServerDirectory {
public:
    ServerDirectory();
    ~ServerDirectory();
    ServerDirectory(const ServerDirectory&) = delete;
    ServerDirectory& operator=(const ServerDirectory&) = delete;

    int Count() const { return static_cast<int>(order_.Size()); }
    // Number of records that have a row; rows are 0 .. RowCount() - 1.
    int RowCount() const { return static_cast<int>(rows_.Size()); }

    // Precondition: 0 <= index < Count().
    const ServerRecord& Server(int index) const { return *records_[SlotOf(index)]; }
    QueryWatch& QueryWatchOf(int index) { return records_[SlotOf(index)]->queryWatch; }
    // The record's row, or -1. Precondition: 0 <= index < Count().
    int32_t RowOf(int index) const;

    // A number that names the record for as long as it lives and no other
    // record ever after. Precondition: 0 <= index < Count().
    using Handle = uint64_t;
    Handle HandleOf(int index) const;
    // The record it names, or null once that record is gone.
    ServerRecord* RecordOf(Handle handle);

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
    // Replaces the record's status as a whole; the directory keeps it in
    // its stored form.
    void StoreServerStatus(int index, const ServerStatus& status);
    void StoreServerStatus(int index, const StatusViews& status);

    // Gives the record the next row (the end of the list) unless it has
    // one already; returns its row, or -1 for an invalid index.
    int32_t AppendServerRow(int index);

private:
    // The records that share a key, in sequence order (a record joins at
    // the end, as it is the newest), linked through the slots.
    struct Chain {
        uint32_t head;
        uint32_t tail;
    };
    struct Links {
        uint32_t prevById = OrderIndex::kNone, nextById = OrderIndex::kNone;
        uint32_t prevByAddress = OrderIndex::kNone, nextByAddress = OrderIndex::kNone;
    };

    uint32_t SlotOf(int index) const { return order_.SlotAt(static_cast<uint32_t>(index)); }
    int IndexOfSlot(uint32_t slot) const { return static_cast<int>(order_.RankOf(slot)); }
    std::string& AddressKey(std::string_view address, std::string_view port) const;
    // The chain of records with this address and port: found, made (added
    // tells), or dropped.
    Chain* FindChain(std::string_view address, std::string_view port);
    const Chain* FindChain(std::string_view address, std::string_view port) const;
    std::pair<Chain*, bool> MakeChain(std::string_view address, std::string_view port, Chain chain);
    void DropChain(std::string_view address, std::string_view port);
    void RemoveSlot(uint32_t slot);

    // Kept in blocks, so that a directory growing past a hundred thousand
    // records never copies them all in one announcement.
    BlockArray<std::unique_ptr<ServerRecord>> records_;  // slot -> record, null when free
    BlockArray<Links> links_;                             // slot -> its places in the chains
    std::vector<uint32_t> freeSlots_;
    BlockArray<uint32_t> generation_;  // slot -> how often it was freed
    OrderIndex order_;  // the sequence
    OrderIndex rows_;   // the records with a row, in row order

    // Addresses and ports in the one form a socket layer prints them in
    // (dotted quad, decimal port without leading zeros) stand for exactly one
    // number, which is the cheaper key; any other text is keyed as text.
    NumberTable<Chain> byNumber_;
    std::unordered_map<std::string, Chain> byAddress_;
    NumberTable<Chain> byId_;

    mutable std::string keyScratch_;
};
