/*
 * Finds web addresses in chat text and checks where each begins and ends, then how an address is
 * completed before it is opened. Found turns the offsets from FindWebAddresses into strings, so
 * the table can list plain text. Two very long inputs check that trimming brackets from the end
 * takes linear time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatui/WebAddress.h"

namespace {

// The offsets count bytes in text and end is exclusive, so the difference is the length.
std::vector<std::string> Found(const std::string& text)
{
    std::vector<std::string> out;
    for (const WebAddress& a : FindWebAddresses(text))
        out.push_back(text.substr(a.begin, a.end - a.begin));
    return out;
}

using V = std::vector<std::string>;

TEST(WebAddress, Table)
{
    const struct {
        std::string text;
        V found;
    } cases[] = {
        {"see http://example.com/a?b=1 now", {"http://example.com/a?b=1"}},
        {"https://x.org.", {"https://x.org"}},
        {"ftp://files.net/f.zip, and", {"ftp://files.net/f.zip"}},
        {"go to www.vandor.net!", {"www.vandor.net"}},
        {"WWW.Caps.com and HTTP://UP.COM", {"WWW.Caps.com", "HTTP://UP.COM"}},
        {"(see http://a.com/x)", {"http://a.com/x"}},
        {"http://en.wiki.org/Foo_(bar)", {"http://en.wiki.org/Foo_(bar)"}},
        {"http://en.wiki.org/Foo_(bar))", {"http://en.wiki.org/Foo_(bar)"}},
        {"[http://a.com/]", {"http://a.com/"}},
        {"\"http://q.com/\"", {"http://q.com/"}},
        {"'www.q.com';", {"www.q.com"}},
        {"http://a.com?!.,;:'\"", {"http://a.com"}},
        {"file:///etc/passwd mailto:a@b.c ftp.x.org", {}},
        {"http:// nothing", {}},
        {"www. nothing", {}},
        {"http://...", {}},
        {"xhttp://a.com awww.b.com", {}},
        {"<http://a.com/b>", {"http://a.com/b"}},
        {"two http://a.com www.b.org", {"http://a.com", "www.b.org"}},
        {"http://a.com\x02" "bold", {"http://a.com"}},
        {"http://\xC3\xA9t\xC3\xA9.fr/x", {"http://\xC3\xA9t\xC3\xA9.fr/x"}},
        {"http://a.com/(x))]).", {"http://a.com/(x)"}},
        {"http://a.com/x)(", {"http://a.com/x)("}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.text), c.found) << c.text;
}

// Trimming must not rescan the address per dropped bracket: a megabyte of
// unmatched closings would take hours that way.
TEST(WebAddress, LongBracketTailsAreTrimmedInOnePass)
{
    const std::string tail(1 << 20, ')');
    const std::string text = "http://a.com/" + tail + " and www.b.org";
    EXPECT_EQ(Found(text), (V{"http://a.com/", "www.b.org"}));
    // Half a million openings and twice as many closings: the first half of the closings has
    // partners and the second half has none.
    const std::string nested = "http://a.com/" + std::string(1 << 19, '(') + std::string(1 << 20, ')');
    const std::vector<WebAddress> found = FindWebAddresses(nested);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].end, 13u + 2 * (1u << 19));  // the matched half stays
}

TEST(WebAddress, OpenedWithAScheme)
{
    // Only an address without a scheme gets one in front, and its letters keep their case.
    EXPECT_EQ(WebAddressToOpen("www.a.com"), "http://www.a.com");
    EXPECT_EQ(WebAddressToOpen("WWW.a.com"), "http://WWW.a.com");
    EXPECT_EQ(WebAddressToOpen("https://a.com"), "https://a.com");
}

}  // namespace
