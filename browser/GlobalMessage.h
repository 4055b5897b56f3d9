#pragma once
// Messages of the global server: a type digit and a payload, each message
// ended by a NUL byte (the stream splitting is GlobalStreamBuffer's job).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GlobalMessage {
    enum Type { Listed = 0, Changed = 1, Removed = 2 };
    Type type = Listed;
    int32_t id = -1;
    std::string address;  // Listed only
    std::string port;     // Listed only

    bool operator==(const GlobalMessage&) const = default;
};

// A number read the way the C library's strtol reads base 10: leading white
// space and one sign are accepted, reading stops at the first non-digit,
// no digits read as 0. Empty text reads as -1. Values beyond 32 bits are
// clamped, as strtol does with a 32-bit long.
int32_t ReadGlobalNumber(std::string_view text);

// The type of a message, read from its first byte alone: -1 for an empty
// message, 0 for a first byte that is not a digit.
int ReadGlobalMessageType(std::string_view message);

// The longest address and port text a server-listed message may carry. A
// real one is at most 15 and 5 bytes; a longer address could never match a
// reply's sender, and a record that can never be queried or shown is not
// worth the memory a hostile global server would make us spend on it.
inline constexpr size_t kMaxListedField = 255;

// One message without its NUL. Nothing for messages that are to be ignored:
// empty ones, unknown types, and server-listed messages whose payload lacks
// one of the two 0xAC separators (their address and port would be cut) or
// whose address or port is longer than kMaxListedField.
std::optional<GlobalMessage> DecodeGlobalMessage(std::string_view message);
