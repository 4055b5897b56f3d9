/*
 * Checks how text with inline format codes is split into styled pieces. Each row of a table gives
 * an input, the reset code of the page it is for and the pieces expected; the parameterised test
 * runs the reader on it and compares text and style piece by piece, with the expected style built
 * from a short notation. A last test calls the form that fills a caller's vector, twice with the
 * same vector, to show that nothing carries over between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chatui/FormatCodes.h"

namespace {

struct Expected {
    // Not explicit, so that a row can write {"x"} for a piece in the caller's own style; -1 means
    // the codes set no colour.
    Expected(std::string t, int fg = -1, int bg = -1, std::string f = "")
        : text(std::move(t)), text_colour(fg), background(bg), flags(std::move(f)) {}
    std::string text;
    int text_colour;
    int background;
    std::string flags;  // any of "b", "i", "u", "r" (reverse), "s" (strike), "m" (monospace)
};

struct Case {
    const char* name;
    std::string input;
    // 0x0F resets under either value. 0x11 resets only with kPrivateResetCode; with
    // kChannelResetCode it toggles monospace.
    char reset;
    std::vector<Expected> pieces;
};

// The narrowing casts lose nothing, as the table's colours run from -1 to 15.
FormatStyle StyleOf(const Expected& e)
{
    FormatStyle s;
    s.text = static_cast<int8_t>(e.text_colour);
    s.background = static_cast<int8_t>(e.background);
    s.bold = e.flags.find('b') != std::string::npos;
    s.italic = e.flags.find('i') != std::string::npos;
    s.underline = e.flags.find('u') != std::string::npos;
    s.reverse = e.flags.find('r') != std::string::npos;
    s.strike = e.flags.find('s') != std::string::npos;
    s.monospace = e.flags.find('m') != std::string::npos;
    return s;
}

constexpr char kCh = kChannelResetCode;
constexpr char kPv = kPrivateResetCode;

// Literals are split wherever a hex digit follows an escape, or the digit would join it. A colour
// number takes two digits at most: "4,123" gives text 4, background 12 and leaves "3" as text. A
// reset sets colours 1 on 0, not -1, whereas a bare colour code goes back to -1. Codes with no
// text between them produce no piece.
const std::vector<Case> kCases = {
    {"nick part keeps caller colour, then red on black",
     "\r\n[12:00:00] <ann> \x03" "4,1hi", kCh,
     {{"\r\n[12:00:00] <ann> "}, {"hi", 4, 1}}},
    {"third digit stays text", "\x03" "123x", kCh, {{"3x", 12}}},
    {"16-99 consumed without effect", "\x03" "99x", kCh, {{"x"}}},
    {"no number changes nothing", "\x03" "x", kCh, {{"x"}}},
    {"comma without text number is text", "\x03" ",5x", kCh, {{",5x"}}},
    {"comma after text number consumed without digit", "\x03" "5,x", kCh, {{"x", 5}}},
    {"two-digit background, leading zeros", "\x03" "04,15x", kCh, {{"x", 4, 15}}},
    {"third background digit stays text", "\x03" "4,123", kCh, {{"3", 4, 12}}},
    {"out-of-range text, valid background", "\x03" "16,5x", kCh, {{"x", -1, 5}}},
    {"bold toggles", "\x02" "a\x02" "b", kCh, {{"a", -1, -1, "b"}, {"b"}}},
    {"digit after bold stays text", "\x03" "4r\x02" "12", kCh, {{"r", 4}, {"12", 4, -1, "b"}}},
    {"italic and underline", "\x1D" "i\x1F" "u\x1D" "x", kCh,
     {{"i", -1, -1, "i"}, {"u", -1, -1, "iu"}, {"x", -1, -1, "u"}}},
    {"0x0F resets in a channel page", "\x03" "4,2\x02" "a\x0F" "b", kCh,
     {{"a", 4, 2, "b"}, {"b", 1, 0}}},
    {"0x0F resets in a private window too", "\x03" "4\x1D" "a\x0F" "b", kPv, {{"a", 4, -1, "i"}, {"b", 1, 0}}},
    {"0x11 resets in a private window", "\x03" "4a\x11" "b", kPv, {{"a", 4}, {"b", 1, 0}}},
    {"0x11 toggles monospace in a channel page", "a\x11" "b\x11" "c", kCh, {{"a"}, {"b", -1, -1, "m"}, {"c"}}},
    {"0x16 toggles reverse", "\x03" "4a\x16" "b\x16" "c", kCh, {{"a", 4}, {"b", 4, -1, "r"}, {"c", 4}}},
    {"0x1E toggles strike", "\x1E" "a\x1E" "b", kCh, {{"a", -1, -1, "s"}, {"b"}}},
    {"reset ends reverse, strike and monospace", "\x16\x1E\x11" "a\x0F" "b", kCh,
     {{"a", -1, -1, "rsm"}, {"b", 1, 0}}},
    {"bare colour code ends the colours", "\x03" "4,2a\x03" "b", kCh, {{"a", 4, 2}, {"b"}}},
    {"bare colour code keeps bold", "\x02\x03" "3a\x03" "b", kCh, {{"a", 3, -1, "b"}, {"b", -1, -1, "b"}}},
    {"comma after a bare colour code is text", "\x03" "5a\x03" ",5b", kCh, {{"a", 5}, {",5b"}}},
    {"code at the end writes what precedes", "ab\x02", kCh, {{"ab"}}},
    {"only codes write nothing", "\x03" "1\x02\x1F", kCh, {}},
    {"empty text", "", kCh, {}},
    {"colour code at the very end", "a\x03", kCh, {{"a"}}},
    {"colour set twice keeps background", "\x03" "3,5a\x03" "7b", kCh, {{"a", 3, 5}, {"b", 7, 5}}},
};

class FormatCodesTable : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCodesTable, Pieces)
{
    const Case& c = GetParam();
    const std::vector<FormatPiece> got = ReadFormatCodes(c.input, c.reset);
    // Stops here on a mismatch, since the loop indexes both lists by the length of one.
    ASSERT_EQ(got.size(), c.pieces.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(std::string(got[i].text), c.pieces[i].text) << "piece " << i;
        EXPECT_EQ(got[i].style, StyleOf(c.pieces[i])) << "piece " << i;
    }
}

// Test names may hold only letters, digits and underscores, so the rows' free-text names cannot
// serve. The index does, which means a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EdgeCases, FormatCodesTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FormatCodes, EachCallStartsFromTheCallersStyle)
{
    std::vector<FormatPiece> out;
    ReadFormatCodes("\x02\x03" "4,1bold red", kChannelResetCode, out);
    ASSERT_EQ(out.size(), 1u);
    ReadFormatCodes("plain", kChannelResetCode, out);
    // Still one piece, so the call replaces what the vector held instead of adding to it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].style, FormatStyle{});
}

}  // namespace
