/*
 * Pins the layout record's size, the offsets of chosen fields and their little-endian bytes, then
 * checks that decoding gives back an equal record.
 */
#include <gtest/gtest.h>

#include "app/WindowLayout.h"
#include "unit/common/HexBytes.h"

namespace {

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
    EXPECT_EQ(bytes.substr(0, 4), Hex("fb ff ff ff "));
    EXPECT_EQ(bytes[16], 1);
    // 300 is 0x12c. It sits at offset 20, after four four-byte numbers, the maximised byte and
    // three padding bytes.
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
    EXPECT_FALSE(DecodeWindowLayout(bytes.substr(0, 75)));
    EXPECT_FALSE(DecodeWindowLayout(""));
    // Bytes after the record are ignored; only a record that is too short is refused.
    EXPECT_TRUE(DecodeWindowLayout(bytes + "extra"));
}

}  // namespace
