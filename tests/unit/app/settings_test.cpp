/*
 * Pins the byte formats of two saved records, the user settings and the window layout, by encoding
 * and decoding strings in memory. Literal bytes are compared as well as round trips, because an
 * encoder and a decoder changed in the same way would still agree with each other. Data that ends
 * too early must decode to nothing, not to a partly filled record.
 */
#include <gtest/gtest.h>

#include "app/WindowLayout.h"
#include "base/UserSettings.h"

namespace {

// Takes two digits and skips one separator at each step, so "fb ff " gives two bytes. The bound
// lets the last pair stand with or without a space after it.
std::string Hex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// These are 31 bytes: the little-endian length 3 with "abc", two zero lengths for the empty
// strings, then 16 bytes that hold the flags, the reserved byte and two four-byte colour indices.
const std::string kWorkedExample =
    Hex("03 00 00 00 61 62 63 00 00 00 00 00 00 00 00 00 01 00 00 01 04 00 00 00 00 00 00 00 00 01 00 ");

TEST(UserSettingsCodec, WorkedExampleRoundTripsByteForByte)
{
    auto s = DecodeUserSettings(kWorkedExample);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Nickname, "abc");
    EXPECT_EQ(s->GamePath, "");
    EXPECT_EQ(s->GameParameters, "");
    EXPECT_TRUE(s->FindPathAutomatically);
    EXPECT_FALSE(s->LogChat);
    EXPECT_FALSE(s->LogPrivateChat);
    EXPECT_TRUE(s->UseTextColour);
    EXPECT_EQ(s->TextColourIndex, 4);
    EXPECT_FALSE(s->UseBackgroundColour);
    EXPECT_EQ(s->BackgroundColourIndex, 0);
    EXPECT_TRUE(s->BoldText);
    EXPECT_FALSE(s->UnderlineText);
    EXPECT_EQ(EncodeUserSettings(*s), kWorkedExample);
}

TEST(UserSettingsCodec, ReservedByteAndEmbeddedZerosSurvive)
{
    UserSettings s;
    // The explicit count keeps the zero byte; from the literal alone the string would end after
    // "a".
    s.Nickname = std::string("a\0b", 3);
    s.GamePath = "/opt/vandor/";
    s.GameParameters = "-window -fps 60";
    s.reserved = 0xA7;
    s.TextColourIndex = -3;
    s.BackgroundColourIndex = 1000;
    std::string bytes = EncodeUserSettings(s);
    // The 28 fixed bytes are three lengths (12), two colour indices (8), seven flags and the
    // reserved byte (8). The strings add 3, 12 and 15.
    EXPECT_EQ(bytes.size(), 28 + 3 + 12 + 15);
    auto back = DecodeUserSettings(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

TEST(UserSettingsCodec, EmptyNicknameIsAZeroLength)
{
    UserSettings s;
    std::string bytes = EncodeUserSettings(s);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
    auto back = DecodeUserSettings(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Nickname, "");
}

TEST(UserSettingsCodec, TruncatedOrLyingFilesAreAbsent)
{
    // Every proper prefix of a valid file ends early.
    for (size_t n = 0; n < kWorkedExample.size(); ++n)
        EXPECT_FALSE(DecodeUserSettings(kWorkedExample.substr(0, n))) << n;
    // A length that announces more than the file holds, up to 4 GiB.
    std::string huge = kWorkedExample;
    // Read as unsigned, this is 4294967295. Added to a 32-bit offset it would wrap round to a
    // small number, so the bounds check has to withstand that too.
    huge[0] = huge[1] = huge[2] = huge[3] = '\xff';
    EXPECT_FALSE(DecodeUserSettings(huge));
    std::string oneTooMany = kWorkedExample;
    oneTooMany[0] = 4 + 28;  // the rest of the file is 27 bytes after the nickname field
    EXPECT_FALSE(DecodeUserSettings(oneTooMany));
}

TEST(WindowLayoutCodec, RoundTripAndOffsets)
{
    WindowLayout l;
    l.x = -5;
    l.y = 20;
    l.width = 1000;
    l.height = 750;
    l.maximised = 1;
    l.padding = {9, 8, 7};
    l.mainSash = 300;
    l.browserSash = 692;
    l.detailsSash = 150;
    l.serverColumns = {177, 219, 197, 56, 38};
    l.playerColumns = {133, 51, 59, 50};
    l.infoColumns = {122, 170};
    std::string bytes = EncodeWindowLayout(l);
    ASSERT_EQ(bytes.size(), kWindowLayoutSize);
    // -5 is stored as a little-endian two's complement number of four bytes.
    EXPECT_EQ(bytes.substr(0, 4), Hex("fb ff ff ff "));
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes.substr(20, 4), Hex("2c 01 00 00 "));
    EXPECT_EQ(bytes.substr(32, 4), Hex("b1 00 00 00 "));
    EXPECT_EQ(bytes.substr(72, 4), Hex("aa 00 00 00 "));
    auto back = DecodeWindowLayout(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, l);
}

TEST(WindowLayoutCodec, ShortFileIsAbsent)
{
    std::string bytes = EncodeWindowLayout(WindowLayout{});
    // The column at offset 72 needs bytes 72 to 75, so a cut to 75 bytes takes away its last one.
    EXPECT_FALSE(DecodeWindowLayout(bytes.substr(0, 75)));
    EXPECT_FALSE(DecodeWindowLayout(""));
    EXPECT_TRUE(DecodeWindowLayout(bytes + "extra"));
}

}  // namespace
