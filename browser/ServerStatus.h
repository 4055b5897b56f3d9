#pragma once
// The parsed content of one status reply of a game server. All text is the
// server's bytes, unconverted.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fields of a player and of a status, each written once as
// X(FieldName, member), in the order the views show a player's fields (the
// reply itself sends ping before team) and the directory stores them
// (StoredStatus). The records below, their views, the field enums and every
// field-by-field copy are made from these two lists.
#define QUENLO_PLAYER_FIELDS(X) \
    X(Name, name)               \
    X(Frags, frags)             \
    X(SecondScore, secondScore) \
    X(Team, team)               \
    X(Ping, ping)

// Ping is set by the receiver from the query's stop watch and IpAddress from
// the reply's sender; the reply itself carries neither.
#define QUENLO_STATUS_FIELDS(X)             \
    X(Game, game)                           \
    X(Version, version)                     \
    X(HostName, hostName)                   \
    X(HostPort, hostPort)                   \
    X(Map, map)                             \
    X(GameType, gameType)                   \
    X(GameMode, gameMode)                   \
    X(Ping, ping)                           \
    X(MaxPlayers, maxPlayers)               \
    X(TimeLimit, timeLimit)                 \
    X(PlayerScoreLimit, playerScoreLimit)   \
    X(TeamScoreLimit, teamScoreLimit)       \
    X(FirstBaseComplete, firstBaseComplete) \
    X(NumPlayers, numPlayers)               \
    X(IpAddress, ipAddress)

#define QUENLO_TEXT_MEMBER(Field, member) std::string member;
#define QUENLO_VIEW_MEMBER(Field, member) std::string_view member;

// One player of a reply.
struct PlayerRecord {
    QUENLO_PLAYER_FIELDS(QUENLO_TEXT_MEMBER)

    bool operator==(const PlayerRecord&) const = default;
};

inline constexpr int kMaxPlayerRecords = 20;

struct ServerStatus {
    QUENLO_STATUS_FIELDS(QUENLO_TEXT_MEMBER)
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
    QUENLO_PLAYER_FIELDS(QUENLO_VIEW_MEMBER)
};

struct StatusViews {
    QUENLO_STATUS_FIELDS(QUENLO_VIEW_MEMBER)
    std::array<PlayerViews, kMaxPlayerRecords> players{};
    int32_t playerCount = 0;  // players[0, playerCount) were read
};

#undef QUENLO_TEXT_MEMBER
#undef QUENLO_VIEW_MEMBER
