#pragma once
// The count shown above a channel's user list: its users, and of them the
// ones holding operator rank or higher ("@", "&" or "~").
#include <cstddef>
#include <string>

#include "chat/JoinedChannels.h"

struct UserCount {
    std::size_t users = 0;
    std::size_t ops = 0;
};

UserCount CountUsers(const ChannelEntry& entry);
// "9 users, 3 ops", "1 user, 0 ops".
std::string UserCountText(UserCount count);
