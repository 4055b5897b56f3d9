#pragma once
// Time for chat lines: the clock behind the time stamp of every shown line
// and the formatting of the time parameters of server replies. The clock is
// a value so that tests can fix both the time and the time zone.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct ChatClock {
    std::function<std::time_t()> now;
    // Broken-down local time; nothing when the value cannot be represented.
    std::function<std::optional<std::tm>(std::time_t)> localTime;

    static ChatClock System();
};

// The local time of t in format (FormatCivilTime's conversions); empty when
// t has no local time.
std::string FormatChatTime(const ChatClock& clock, std::time_t t, const char* format);

// The time stamp before every shown line.
inline constexpr const char* kChatTimestampFormat = "[%H:%M:%S] ";

// kChatTimestampFormat of the current time.
std::string ChatTimestampText(const ChatClock& clock);

// A time parameter: the leading decimal digits of the text as seconds since
// 1970 (saturating at the largest time); no digits give 0, an empty text -1.
std::time_t ReadTimeParam(std::string_view text);

// A time parameter shown with format; the text itself when its time has no
// local time (a value far beyond any calendar).
std::string FormatTimeParam(const ChatClock& clock, std::string_view text, const char* format);
