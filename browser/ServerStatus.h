#pragma once
// The parsed content of one status reply of a game server. All text is the
// server's bytes, unconverted.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// The same fields as views into bytes held elsewhere (the datagram being
// read), so that a reply goes into the directory without a string of its
// own per field.
struct PlayerViews {
    std::string_view name;
    std::string_view frags;
    std::string_view secondScore;
    std::string_view team;
    std::string_view ping;
};

struct StatusViews {
    std::string_view game;
    std::string_view version;
    std::string_view hostName;
    std::string_view hostPort;
    std::string_view map;
    std::string_view gameType;
    std::string_view gameMode;
    std::string_view ping;
    std::string_view maxPlayers;
    std::string_view timeLimit;
    std::string_view playerScoreLimit;
    std::string_view teamScoreLimit;
    std::string_view firstBaseComplete;
    std::string_view numPlayers;
    std::string_view ipAddress;
    std::array<PlayerViews, kMaxPlayerRecords> players{};
    int32_t playerCount = 0;  // players[0, playerCount) were read
};
