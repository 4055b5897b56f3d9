/*
 * Counts a channel's users and operators and words the two numbers for display.
 */
#include "chat/UserCount.h"

UserCount CountUsers(const ChannelEntry& entry)
{
    UserCount count;
    count.users = entry.users.size();
    // Any one of the three symbols is enough, so a user holding "~@" adds one op, not two.
    for (const ChannelUser& user : entry.users)
        if (user.held.find_first_of("~&@") != std::string::npos)
            ++count.ops;
    return count;
}

std::string UserCountText(UserCount count)
{
    const auto counted = [](std::size_t n, const char* one) {
        return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
    };
    return counted(count.users, "user") + ", " + counted(count.ops, "op");
}
