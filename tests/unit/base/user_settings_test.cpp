/*
 * Pins the byte layout of the user settings in both directions. A known byte string is decoded
 * field by field and encoded again, settings built in code go through EncodeUserSettings and back,
 * and damaged copies of the known bytes must decode to nothing. Strings are stored behind a
 * length, so a zero inside one is data and does not end it.
 */
#include <gtest/gtest.h>

#include "base/UserSettings.h"
#include "unit/common/HexBytes.h"

namespace {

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
    // Encoding what was decoded must give back the same bytes, so a stored value that decoding
    // lost or changed shows up here even if no check above names it.
    EXPECT_EQ(EncodeUserSettings(*s), kWorkedExample);
}

TEST(UserSettingsCodec, ReservedByteAndEmbeddedZerosSurvive)
{
    UserSettings s;
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // zero and hold one character.
    s.Nickname = std::string("a\0b", 3);
    s.GamePath = "/opt/vandor/";
    s.GameParameters = "-window -fps 60";
    s.reserved = 0xA7;
    s.TextColourIndex = -3;
    s.BackgroundColourIndex = 1000;
    std::string bytes = EncodeUserSettings(s);
    // The three strings add 3, 12 and 15 bytes to 28 that do not depend on their text, 58 in
    // total.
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
    huge[0] = huge[1] = huge[2] = huge[3] = '\xff';
    EXPECT_FALSE(DecodeUserSettings(huge));
    std::string oneTooMany = kWorkedExample;
    oneTooMany[0] = 4 + 28;  // the rest of the file is 27 bytes after the nickname field
    EXPECT_FALSE(DecodeUserSettings(oneTooMany));
}

}  // namespace
