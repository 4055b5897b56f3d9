#include "chat/JoinedChannels.h"

std::optional<std::size_t> FindChannel(const std::vector<ChannelEntry>& channels, std::string_view name)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindChannelByPage(const std::vector<ChannelEntry>& channels, PageHandle page)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].page == page)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindUser(const ChannelEntry& entry, std::string_view nick)
{
    for (std::size_t i = 0; i < entry.users.size(); ++i)
        if (entry.users[i].nick == nick)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindUserByItem(const ChannelEntry& entry, UserItemHandle item)
{
    for (std::size_t i = 0; i < entry.users.size(); ++i)
        if (entry.users[i].item == item)
            return i;
    return std::nullopt;
}
