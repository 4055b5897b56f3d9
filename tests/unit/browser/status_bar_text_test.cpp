/*
 * Compares the status bar's texts with fixed wordings, covering digit grouping, singular and
 * plural, link states and query progress.
 */
#include <gtest/gtest.h>

#include "browser/StatusBarText.h"

TEST(StatusBarText, Texts)
{
    // The edge cases are the point: a minus sign takes no comma after it, the time shows only for
    // a lost link, and progress is empty once all are queried, as with 0 of 0.
    const struct {
        std::string got, want;
    } cases[] = {
        {GroupedNumber(0), "0"},
        {GroupedNumber(999), "999"},
        {GroupedNumber(1234), "1,234"},
        {GroupedNumber(200000), "200,000"},
        {GroupedNumber(-1234567), "-1,234,567"},
        {ServerCountText(1234, 87, true), "1,234 servers, 87 shown"},
        {ServerCountText(1234, 1234, false), "1,234 servers"},
        {ServerCountText(1, 0, true), "1 server, 0 shown"},
        {LinkText("Global server", LinkDisplay::Connecting, ""), "Global server: connecting"},
        {LinkText("Chat", LinkDisplay::Connected, "04:40"), "Chat: connected"},
        {LinkText("Chat", LinkDisplay::Disconnected, "04:41"), "Chat: disconnected at 04:41"},
        {LinkText("Chat", LinkDisplay::Disconnected, ""), "Chat: disconnected"},
        {QueryProgressText(840, 1234), "queried 840 of 1,234"},
        {QueryProgressText(1234, 1234), ""},
        {QueryProgressText(0, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}
