/*
 * Checks comparisons that ignore case for ASCII letters and leave other bytes as they are.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "base/AsciiCase.h"

namespace {

struct FoldCase {
    std::string_view a, b;
    bool equal;
};

TEST(AsciiCase, OnlyAsciiLettersFoldOntoEachOther)
{
    // In the unequal rows of the same length the bytes differ by 0x20, just as A and a do, so
    // folding that bit without a range check would fail here.
    const FoldCase cases[] = {
        {"Nick", "nICK", true},
        {"[]\\^", "{}|~", false},        // IRC's own case mapping is not ASCII's
        {"\xC0", "\xE0", false},         // Windows-1252 À and à
        {"\xC3\x84", "\xC3\xA4", false}, // UTF-8 Ä and ä
        {"@", "`", false},               // just below A and a
        {"Z[", "z[", true},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const FoldCase& c : cases) {
        // Both orders are tried, so folding just one side would show.
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(AsciiCase, StartsWithComparesThePrefixLengthOnly)
{
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("HTTP://x", "http://"));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("/Me waves", "/me "));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("/mewaves", "/me "));
    // A text shorter than the prefix cannot match.
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("ww", "www."));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("anything", ""));
}

}  // namespace
