#pragma once
// The status query of a game server: the 8-byte request and the positional
// reader of the backslash-delimited reply. The reader steps over keys by
// their known lengths and looks only for three markers ("\hostport\",
// "\frags_" and "final"); it never reads at or past the end of the
// datagram, whatever the datagram holds.
#include <string>
#include <string_view>

#include "browser/QueryWatch.h"
#include "browser/ServerStatus.h"

class ServerDirectory;

inline constexpr std::string_view kStatusQuery = "\\status\\";

// Replies are read into a buffer of this size; longer datagrams are read as
// their first kMaxStatusReply bytes.
inline constexpr size_t kMaxStatusReply = 2048;

// The status as the reply states it: everything but ping and ipAddress,
// which the receiver fills in.
ServerStatus ParseStatusReply(std::string_view datagram);

// The same, as views into the datagram (or into static text).
StatusViews ReadStatusReply(std::string_view datagram);

// Handles one received datagram: finds the server by the sender's dotted
// address and the reply's hostPort, pauses its watch (as of receivedAt),
// stores the status with the ping and the sender's address. Returns the
// server's index, or -1 when no record matches (the datagram is dropped and
// nothing changes).
int AcceptStatusReply(ServerDirectory& directory, std::string_view datagram,
                      const std::string& sender, QueryWatch::Clock::time_point receivedAt);
