/*
 * Formats a moment as local clock time; the overload without arguments passes the current time to
 * the other.
 */
#include "chatui/ChatTimestamp.h"

std::string ChatTimestamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "[%H:%M:%S] ", &local);
    return std::string(buf, n);
}

std::string ChatTimestamp()
{
    return ChatTimestamp(std::time(nullptr));
}
