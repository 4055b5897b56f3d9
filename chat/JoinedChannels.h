#pragma once
// The joined channels: one entry per channel page, in order of joining, each
// with the channel's users in the order its user list shows them. Lookups
// compare bytes exactly and take the first match.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/ChatHandles.h"

struct ChannelUser {
    std::string nick;
    UserItemHandle item{};  // the user's line in the page's user list
    std::string prefix;     // "@", "~", "&", "%", "+" or empty
};

struct ChannelEntry {
    PageHandle page{};
    std::string name;
    std::vector<ChannelUser> users;
};

std::optional<std::size_t> FindChannel(const std::vector<ChannelEntry>& channels, std::string_view name);
std::optional<std::size_t> FindChannelByPage(const std::vector<ChannelEntry>& channels, PageHandle page);
std::optional<std::size_t> FindUser(const ChannelEntry& entry, std::string_view nick);
std::optional<std::size_t> FindUserByItem(const ChannelEntry& entry, UserItemHandle item);
