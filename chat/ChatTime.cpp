/*
 * Turns clock times and the digit strings of server replies into text, through a ChatClock passed
 * in by the caller, so nothing but System touches the real clock.
 */
#include "chat/ChatTime.h"

#include <limits>

#include "base/CivilTime.h"

ChatClock ChatClock::System()
{
    ChatClock clock;
    clock.now = [] { return std::time(nullptr); };
    clock.localTime = LocalTime;
    return clock;
}

std::string FormatChatTime(const ChatClock& clock, std::time_t t, const char* format)
{
    const std::optional<std::tm> tm = clock.localTime(t);
    if (!tm)
        return {};
    return FormatCivilTime(format, *tm);
}

std::string ChatTimestampText(const ChatClock& clock)
{
    return FormatChatTime(clock, clock.now(), kChatTimestampFormat);
}

std::time_t ReadTimeParam(std::string_view text)
{
    if (text.empty())
        return -1;
    constexpr std::time_t kMax = std::numeric_limits<std::time_t>::max();
    std::time_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // Tested before the multiplication, which could otherwise overflow. If the largest time
        // were 127, value 12 with digit 7 passes (120 / 10 = 12), while digit 8 gives 119 / 10 =
        // 11 and returns 127.
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

std::string FormatTimeParam(const ChatClock& clock, std::string_view text, const char* format)
{
    const std::time_t t = ReadTimeParam(text);
    // FormatChatTime would give an empty string here, and the reader would lose the value.
    if (!clock.localTime(t))
        return std::string(text);
    return FormatChatTime(clock, t, format);
}
