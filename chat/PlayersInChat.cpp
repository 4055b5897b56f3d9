#include "chat/PlayersInChat.h"

#include "base/TextBytes.h"

std::optional<std::string> ChatUserForPlayer(const std::vector<ChannelEntry>& channels,
                                             std::string_view shownPlayerName, std::string_view ownNick)
{
    if (shownPlayerName.empty())
        return std::nullopt;
    // The list shows names as text, so they are compared as shown; the
    // comparison is exact, like every comparison of nicknames.
    for (const ChannelEntry& channel : channels)
        for (const ChannelUser& user : channel.users)
            if (user.nick != ownNick && DisplayUtf8(user.nick) == shownPlayerName)
                return user.nick;
    return std::nullopt;
}

std::string PlayerInChatTip(std::string_view nick)
{
    return DisplayUtf8(nick) + " is in the chat: double click (or Enter) to talk privately";
}
