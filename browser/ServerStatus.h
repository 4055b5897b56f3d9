#pragma once
// The parsed content of one status reply of a game server. All text is the
// server's bytes, unconverted.
#include <cstdint>
#include <string>
#include <vector>

// One player of a reply, in the order the views show the fields (the reply
// itself sends ping before team).
struct PlayerRecord {
    std::string name;
    std::string frags;
    std::string secondScore;
    std::string team;
    std::string ping;

    bool operator==(const PlayerRecord&) const = default;
};

inline constexpr int kMaxPlayerRecords = 20;

struct ServerStatus {
    std::string game;
    std::string version;
    std::string hostName;
    std::string hostPort;
    std::string map;
    std::string gameType;
    std::string gameMode;
    std::string ping;  // set by the receiver from the query's stop watch
    std::string maxPlayers;
    std::string timeLimit;
    std::string playerScoreLimit;
    std::string teamScoreLimit;
    std::string firstBaseComplete;
    std::string numPlayers;
    std::string ipAddress;
    // Exactly playerCount entries (0..20), in reply order. The slots past
    // playerCount are empty by definition, so they are not stored: a
    // directory of tens of thousands of servers would otherwise carry 100
    // empty strings per server.
    std::vector<PlayerRecord> players;
    int32_t playerCount = 0;

    bool operator==(const ServerStatus&) const = default;
};
