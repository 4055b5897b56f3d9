#include "base/CivilTime.h"

std::optional<std::tm> SystemLocalTime(std::time_t t)
{
    // The C runtime takes times from 1970 to the end of the year 3000 only;
    // it is not asked about others.
    constexpr std::time_t kLatest = 32535215999;
    std::tm tm{};
    if (t < 0 || t > kLatest || localtime_s(&tm, &t) != 0)
        return std::nullopt;
    return tm;
}
