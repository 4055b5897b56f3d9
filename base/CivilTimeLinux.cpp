/*
 * Gets local time through localtime_r, which fills the caller's own tm.
 */
#include "base/CivilTime.h"

std::optional<std::tm> SystemLocalTime(std::time_t t)
{
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return std::nullopt;
    return tm;
}
