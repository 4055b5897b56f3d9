/*
 * Converts between seconds since 1970 and calendar fields with integer arithmetic, and formats the
 * result. UTC goes straight through CivilFromSeconds. Local time first needs the zone's offset,
 * found by turning the system's broken-down time back into seconds and subtracting t; the shifted
 * seconds then take the same path as UTC.
 */
#include "base/CivilTime.h"

#include <climits>
#include <cstdint>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds towards zero: -1 / 400 is 0, but FloorDiv(-1, 400) is -1.
// This keeps the year or day within an era non-negative, so it can be held unsigned.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's
// algorithms, valid for the whole range used here).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years run from March here, which puts the leap day last; January and February count to the
    // year before.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::optional<std::tm> CivilFromSeconds(std::int64_t seconds)
{
    // Quotient and remainder apart: days * kSecondsPerDay overflows at the
    // ends of the range.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secs = seconds % kSecondsPerDay;
    // For -1 second, day 0 and -1 become day -1 and 86399, which is 23:59:59 on 1969-12-31.
    if (secs < 0) {
        secs += kSecondsPerDay;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based count: January and February belong to the next calendar year.
    y += m <= 2;
    // tm_year is an int counted from 1900, so the check must come before the narrowing cast.
    if (y - 1900 > INT_MAX || y - 1900 < INT_MIN)
        return std::nullopt;

    std::tm tm{};
    tm.tm_year = static_cast<int>(y - 1900);
    tm.tm_mon = static_cast<int>(m - 1);
    tm.tm_mday = static_cast<int>(d);
    tm.tm_hour = static_cast<int>(secs / 3600);
    tm.tm_min = static_cast<int>(secs / 60 % 60);
    tm.tm_sec = static_cast<int>(secs % 60);
    // Adding 7 keeps days before 1970 in range: day -1 gives 3, a Wednesday.
    tm.tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(y, 1, 1));
    return tm;
}

// The zone's offset from UTC at t, in seconds, from the system's own
// broken-down local time.
std::optional<std::int64_t> SystemOffset(std::time_t t, int* isdst)
{
    const std::optional<std::tm> local = SystemLocalTime(t);
    if (!local)
        return std::nullopt;
    // The local fields are read as if they were UTC: where t = 0 shows as 01:00, this is 3600, and
    // so is the offset.
    const std::int64_t localSeconds =
        DaysFromCivil(std::int64_t{local->tm_year} + 1900, static_cast<unsigned>(local->tm_mon + 1),
                      static_cast<unsigned>(local->tm_mday)) * kSecondsPerDay +
        local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
    *isdst = local->tm_isdst;
    return localSeconds - static_cast<std::int64_t>(t);
}

void AppendNumber(std::string& out, std::int64_t value, int width)
{
    // The sign does not count towards the width: -5 at width 2 becomes "-05".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0)
        out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i)
        out += '0';
    out += digits;
}

}  // namespace

std::optional<std::tm> UtcTime(std::time_t t)
{
    return CivilFromSeconds(static_cast<std::int64_t>(t));
}

std::optional<std::tm> LocalTime(std::time_t t)
{
    int isdst = 0;
    std::optional<std::int64_t> offset = SystemOffset(t, &isdst);
    if (!offset) {
        // The nearest time every system's runtime takes: from the third day
        // of 1970 to the year 2999.
        constexpr std::time_t kEarliest = 2 * kSecondsPerDay;
        constexpr std::time_t kLatest = 32503680000;  // 3000-01-01
        const std::time_t nearest = t < kEarliest ? kEarliest : (t > kLatest ? kLatest : t);
        offset = SystemOffset(nearest, &isdst);
        // The flag described the nearest time, not t.
        isdst = 0;
    }
    std::int64_t seconds = 0;
    // If the second try failed too, the offset is 0 and the result equals UTC. A sum beyond 64
    // bits gives nothing.
    if (__builtin_add_overflow(static_cast<std::int64_t>(t), offset.value_or(0), &seconds))
        return std::nullopt;
    std::optional<std::tm> tm = CivilFromSeconds(seconds);
    if (tm)
        tm->tm_isdst = isdst;
    return tm;
}

std::string FormatCivilTime(const char* format, const std::tm& tm)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        // A lone % at the end of the format is copied, so p never steps past the terminator.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        const char conversion = *++p;
        switch (conversion) {
        case 'd': AppendNumber(out, tm.tm_mday, 2); break;
        case 'm': AppendNumber(out, tm.tm_mon + 1, 2); break;
        case 'Y': AppendNumber(out, std::int64_t{tm.tm_year} + 1900, 1); break;
        // Year -1 gives -1 % 100 = -1, then 99, so no sign appears.
        case 'y': AppendNumber(out, ((std::int64_t{tm.tm_year} + 1900) % 100 + 100) % 100, 2); break;
        case 'H': AppendNumber(out, tm.tm_hour, 2); break;
        case 'M': AppendNumber(out, tm.tm_min, 2); break;
        case 'S': AppendNumber(out, tm.tm_sec, 2); break;
        case 'j': AppendNumber(out, tm.tm_yday + 1, 3); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += conversion;
            break;
        }
    }
    return out;
}
