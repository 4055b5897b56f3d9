#pragma once
// Players of a game server who are in the chat too: the program gives the
// game the user's chat nickname as the player's name, so a player whose name
// is the nickname of a user in a joined channel is that user.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/JoinedChannels.h"

// The nickname (bytes) of the first user of a joined channel whose nickname
// shows as `shownPlayerName` (the player list's UTF-8 text); never the
// user's own nick. Nothing when the player is not in the chat.
std::optional<std::string> ChatUserForPlayer(const std::vector<ChannelEntry>& channels,
                                             std::string_view shownPlayerName, std::string_view ownNick);

// The player row's tooltip for a player in the chat as `nick` (bytes).
std::string PlayerInChatTip(std::string_view nick);
