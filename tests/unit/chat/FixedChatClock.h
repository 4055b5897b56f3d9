#pragma once
// A chat clock that always tells the same moment, in UTC, so that time
// stamps in expected lines are fixed texts.
#include <ctime>

#include "base/CivilTime.h"
#include "chat/ChatTime.h"

inline constexpr std::time_t kNow = 1700000000;           // 14-11-2023 22:13:20 UTC
inline constexpr const char* kStamp = "[22:13:20] ";

inline ChatClock FixedClock()
{
    ChatClock clock;
    clock.now = [] { return kNow; };
    clock.localTime = UtcTime;
    return clock;
}
