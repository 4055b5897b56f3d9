/*
 * Checks how Unix times become calendar fields and how those fields are formatted. UTC results are
 * compared with fixed texts; local ones depend on the machine's time zone, so they are compared
 * with the system's own conversion.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "base/CivilTime.h"

namespace {

// Gives "none" for a time that has no calendar result, so that such rows fit in the same table.
std::string Utc(std::time_t t)
{
    const std::optional<std::tm> tm = UtcTime(t);
    return tm ? FormatCivilTime("%Y-%m-%d %H:%M:%S", *tm) : "none";
}

TEST(CivilTime, UtcCalendar)
{
    // The dates around leap years matter: 2000 has a 29 February and 2100 does not. The limits of
    // a 64-bit time_t lie far beyond the years that the int tm_year can hold.
    struct Case {
        std::time_t t;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {1700000000, "2023-11-14 22:13:20"},
        {951782400, "2000-02-29 00:00:00"},
        {4107542400, "2100-03-01 00:00:00"},
        {-2208988800, "1900-01-01 00:00:00"},
        {-62135596800, "1-01-01 00:00:00"},
        {253402300799, "9999-12-31 23:59:59"},
        {253402300800, "10000-01-01 00:00:00"},
        {std::numeric_limits<std::time_t>::max(), "none"},
        {std::numeric_limits<std::time_t>::min(), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utc(c.t), c.text) << c.t;
}

TEST(CivilTime, WeekAndYearDays)
{
    const std::tm thursday = *UtcTime(0);
    EXPECT_EQ(thursday.tm_wday, 4);
    EXPECT_EQ(thursday.tm_yday, 0);
    const std::tm wednesday = *UtcTime(-1);
    EXPECT_EQ(wednesday.tm_wday, 3);
    EXPECT_EQ(wednesday.tm_yday, 364);
    // tm_yday counts from zero, so 29 February is 31 + 28 = 59.
    EXPECT_EQ(UtcTime(951782400)->tm_yday, 59);
}

TEST(CivilTime, FormatsOnlyNumericConversions)
{
    const std::tm tm = *UtcTime(1700000000);
    EXPECT_EQ(FormatCivilTime("[%H:%M:%S] ", tm), "[22:13:20] ");
    // %j counts from one: 14 November 2023 is day 304 + 14 = 318.
    EXPECT_EQ(FormatCivilTime("%d/%m/%y %j %%", tm), "14/11/23 318 %");
    EXPECT_EQ(FormatCivilTime("%a %Q end%", tm), "%a %Q end%");
}

TEST(CivilTime, LocalTimeAgreesWithTheSystemAndGoesBefore1970)
{
    // The last two times fall in November and July, so a zone with summer time is checked on both
    // sides of the change.
    for (std::time_t t : {std::time_t{172800}, std::time_t{1700000000}, std::time_t{1719792000}}) {
        const std::optional<std::tm> system = SystemLocalTime(t);
        ASSERT_TRUE(system) << t;
        const std::tm ours = *LocalTime(t);
        EXPECT_EQ(FormatCivilTime("%Y-%m-%d %H:%M:%S", ours), FormatCivilTime("%Y-%m-%d %H:%M:%S", *system)) << t;
        EXPECT_EQ(ours.tm_wday, system->tm_wday) << t;
        EXPECT_EQ(ours.tm_yday, system->tm_yday) << t;
    }
    // A second before the epoch shows the same clock time as a day later,
    // one day earlier.
    const std::tm before = *LocalTime(-1);
    const std::tm dayLater = *LocalTime(86399);
    EXPECT_EQ(FormatCivilTime("%H:%M:%S", before), FormatCivilTime("%H:%M:%S", dayLater));
    // The remainder takes Saturday, 6, on to Sunday, 0.
    EXPECT_EQ((before.tm_wday + 1) % 7, dayLater.tm_wday);
    EXPECT_FALSE(LocalTime(std::numeric_limits<std::time_t>::max()));
}

}  // namespace
