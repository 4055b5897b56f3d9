#include <gtest/gtest.h>

#include "base/TextBytes.h"

TEST(TextBytes, ValidUtf8IsShownAsIsOtherwiseAsWindows1252)
{
    struct Case {
        std::string in, shown;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},            // UTF-8 é stays
        {"caf\xe9", "caf\xc3\xa9"},                // Latin-1/1252 é becomes UTF-8 é
        {"\x80", "\xe2\x82\xac"},                  // euro sign
        {"\x81", "\xef\xbf\xbd"},                  // undefined in 1252
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},          // overlong form is not UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},  // surrogate is not UTF-8
        {"\xe2\x82", "\xc3\xa2\xe2\x80\x9a"},      // cut sequence
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayUtf8(c.in), c.shown) << c.in;
}
