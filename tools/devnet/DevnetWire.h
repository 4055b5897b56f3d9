#pragma once
// The bytes on the wire, as the game's servers send them: the global
// server's messages (TCP, NUL-terminated) and the status reply (UDP) in its
// fixed key order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devnet {

// 25 bytes before the version; the client skips them unread.
inline constexpr std::string_view kReplyHead = "\\gamename\\vandor\\gamever\\";
static_assert(kReplyHead.size() == 25);

inline constexpr std::string_view kStatusQuery = "\\status\\";
inline constexpr std::string_view kReplyTail = "final\\queryid\\1.1";

// The client reads at most this much of a datagram.
inline constexpr size_t kMaxReplyBytes = 2048;

struct PlayerStatus {
    std::string_view name;  // may contain backslashes, never "\frags_"
    int frags = 0;
    int deaths = 0;
    int ping = 0;
    int team = 0;
};

struct ReplyFields {
    std::string_view version, hostName, hostPort, map, gameType, gameMode;
    int maxPlayers = 0, timeLimit = 0, fragLimit = 0, teamFragLimit = 0, firstBaseComplete = 0;
    int numPlayers = 0;  // the server's own count; blocks that do not fit are left out
    std::vector<PlayerStatus> players;
};

// Appends the reply; returns how many player blocks it holds (those that fit
// into kMaxReplyBytes together with the tail).
size_t AppendStatusReply(std::string& out, const ReplyFields& f);

// Global server messages, terminator included.
void AppendListedMessage(std::string& out, int32_t id, std::string_view address, std::string_view port);
void AppendChangedMessage(std::string& out, int32_t id);
void AppendRemovedMessage(std::string& out, int32_t id);

// IPv4 addresses in host byte order.
std::string AddressText(uint32_t address);
std::optional<uint32_t> ParseAddress(std::string_view text);  // strict dotted decimal
inline bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

// The next game server address after `address`: the last byte runs 1..254,
// so no address ends in .0 or .255. Nothing past 127.255.255.254.
std::optional<uint32_t> NextServerAddress(uint32_t address);

}  // namespace devnet
