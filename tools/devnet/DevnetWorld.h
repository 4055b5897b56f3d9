#pragma once
// The game servers the development network pretends to run: who they are,
// what their status says, and how it drifts over time.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "DevnetWire.h"

namespace devnet {

struct Player {
    uint16_t name = 0;  // index into the name pool
    int16_t frags = 0;
    int16_t deaths = 0;
    uint16_t ping = 0;
    uint8_t team = 0;
};

struct GameServer {
    int32_t id = 0;
    uint32_t address = 0;
    std::string addressText;
    std::string portText;
    std::string hostName;
    uint8_t version = 0, map = 0, gameType = 0, gameMode = 0;
    uint8_t maxPlayers = 0, timeLimit = 0, fragLimit = 0, teamFragLimit = 0, firstBaseComplete = 0;
    bool silent = false;  // announced, but never answers
    uint16_t delayMs = 0;  // this server's own reply delay
    std::vector<Player> players;
};

// What one step of drift did; the global server tells its clients.
struct WorldEvent {
    enum class Kind { Changed, Removed, Added } kind;
    int32_t id;
};

struct WorldOptions {
    size_t servers = 100;
    uint32_t firstAddress = 0x7F000002;  // 127.0.0.2
    uint64_t seed = 1;
    size_t silent = 0;
    bool silentFirst = false;  // the silent ones are the first listed, not picked at random
    unsigned replyDelayMs = 0;
    // Every reply also waits pathDelayMs +- pathJitterMs (uniform), as over
    // a long path.
    unsigned pathDelayMs = 0;
    unsigned pathJitterMs = 0;
};

class World {
public:
    explicit World(const WorldOptions& options);

    const std::vector<GameServer>& Servers() const { return servers_; }
    const GameServer* FindByAddress(uint32_t address) const;

    // The status reply of a server, appended to out.
    void AppendReply(std::string& out, const GameServer& s) const;

    // One random change: mostly a status change, sometimes a server going
    // away or a new one appearing, keeping the count near the start count.
    WorldEvent Drift();

    // Extra delay of one reply: the server's own delay plus a little noise.
    unsigned ReplyDelayMs(const GameServer& s);

private:
    bool AddServer(bool mayBeSilent);
    void RemoveAt(size_t index);
    void ChangeStatus(GameServer& s);
    Player NewPlayer(const GameServer& s);
    int Roll(int lo, int hi);  // inclusive

    WorldOptions options_;
    std::mt19937_64 rng_;
    std::vector<GameServer> servers_;
    std::unordered_map<uint32_t, size_t> byAddress_;
    std::vector<std::string> names_;
    uint32_t nextAddress_;
    bool addressesLeft_ = true;
    std::vector<uint32_t> freedAddresses_;  // used again only when no new one is left
    int32_t nextId_ = 1;
};

}  // namespace devnet
