/*
 * Checks how bytes from the global server become messages: reading numbers and types, decoding a
 * single message, and cutting a stream into messages at NUL bytes. The decoder tests pass one
 * message without its NUL, while the buffer tests feed raw reads and collect what comes out. The
 * buffer keeps an unfinished message between reads, so its tests depend on the order of the Feed
 * calls.
 */
#include <gtest/gtest.h>

#include "browser/GlobalMessage.h"
#include "browser/GlobalStreamBuffer.h"

namespace {

const std::string kSep = "\xAC";

std::string Listed(const std::string& id, const std::string& address, const std::string& port)
{
    return "0" + id + kSep + address + kSep + port;
}

// The NUL is a string of its own, since a literal "\0" would be taken as empty text.
std::string Nul(const std::string& message)
{
    return message + std::string(1, '\0');
}

}  // namespace

TEST(GlobalMessage, NumbersReadLikeStrtolAndEmptyTextReadsMinusOne)
{
    // Reading skips leading blanks, takes one sign and stops at the first non-digit, so "+-3"
    // gives 0. Values out of range are clamped to the nearest int32_t limit. In the last case the
    // literal is split so that \0 and 1 do not merge into one octal escape; the NUL ends the
    // number at 5.
    struct Case {
        std::string text;
        int32_t value;
    } cases[] = {
        {"", -1},
        {"42", 42},
        {"  \t\n\v\f\r17", 17},
        {"+8", 8},
        {"-8", -8},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {" ", 0},
        {"+-3", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999999", -2147483647 - 1},
        {"99999999999999999999999", 2147483647},
        {std::string("5\0" "1", 3), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadGlobalNumber(c.text), c.value) << "'" << c.text << "'";
}

TEST(GlobalMessage, TypeComesFromTheFirstByteAlone)
{
    // A blank or a sign is not skipped here, unlike in ReadGlobalNumber: " 2" is type 0, not 2.
    EXPECT_EQ(ReadGlobalMessageType(""), -1);
    EXPECT_EQ(ReadGlobalMessageType("0"), 0);
    EXPECT_EQ(ReadGlobalMessageType("15"), 1);
    EXPECT_EQ(ReadGlobalMessageType("2"), 2);
    EXPECT_EQ(ReadGlobalMessageType("9"), 9);
    EXPECT_EQ(ReadGlobalMessageType("x2"), 0);
    EXPECT_EQ(ReadGlobalMessageType(" 2"), 0);
    EXPECT_EQ(ReadGlobalMessageType("-1"), 0);
}

TEST(GlobalMessage, DecodesListedChangedRemovedAndDropsTheRest)
{
    using M = GlobalMessage;
    // A listed message needs two separators; with one or none it is dropped. Whatever follows the
    // second belongs to the port, even another separator. A missing id reads as -1, but a lone "0"
    // is dropped because it has no separators.
    struct Case {
        std::string message;
        std::optional<M> decoded;
    } cases[] = {
        {Listed("12", "10.1.2.3", "19711"), M{M::Listed, 12, "10.1.2.3", "19711"}},
        {Listed("", "10.1.2.3", "19711"), M{M::Listed, -1, "10.1.2.3", "19711"}},
        {Listed("x", "", ""), M{M::Listed, 0, "", ""}},
        {Listed("3", "a", "1" + kSep + "2"), M{M::Listed, 3, "a", "1" + kSep + "2"}},
        // A first byte that is no digit reads as type 0; the rest is the payload.
        {"x7" + kSep + "10.0.0.1" + kSep + "5", M{M::Listed, 7, "10.0.0.1", "5"}},
        {"0", std::nullopt},
        {"012" + kSep + "10.1.2.3", std::nullopt},
        {"01210.1.2.3", std::nullopt},
        {"142", M{M::Changed, 42, "", ""}},
        {"1", M{M::Changed, -1, "", ""}},
        {"1 -5z", M{M::Changed, -5, "", ""}},
        {"2" "77", M{M::Removed, 77, "", ""}},
        {"", std::nullopt},
        {"5123", std::nullopt},
        {"9", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeGlobalMessage(c.message), c.decoded) << c.message;
}

TEST(GlobalStreamBuffer, SplitsAtNulBytesWhereverTheReadsEnd)
{
    // The empty message and the unknown type 5 yield nothing, so six closed messages decode to
    // four. The final 14 has no NUL and must stay pending.
    const std::string stream = Nul(Listed("1", "10.0.0.1", "19711")) + Nul("") + Nul("142") + Nul("5") +
                               Nul("21") + Nul(Listed("2", "10.0.0.2", "7")) + "14";
    const std::vector<GlobalMessage> expected = {
        {GlobalMessage::Listed, 1, "10.0.0.1", "19711"},
        {GlobalMessage::Changed, 42, "", ""},
        {GlobalMessage::Removed, 1, "", ""},
        {GlobalMessage::Listed, 2, "10.0.0.2", "7"},
    };
    // Every split into two reads, and one byte per read.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        GlobalStreamBuffer b;
        std::vector<GlobalMessage> out;
        b.Feed(stream.substr(0, cut), out);
        b.Feed(stream.substr(cut), out);
        EXPECT_EQ(out, expected) << cut;
        // The two bytes are the unfinished 14.
        EXPECT_EQ(b.PendingSize(), 2u);
    }
    GlobalStreamBuffer b;
    std::vector<GlobalMessage> out;
    for (char c : stream)
        b.Feed(std::string_view(&c, 1), out);
    EXPECT_EQ(out, expected);

    // The bytes after the last NUL complete with the next read; a new
    // connection forgets them.
    out.clear();
    // 14 is still held, so this read completes it to 143: Changed with id 43. The length is given
    // because the NUL would end the literal early.
    b.Feed(std::string("3\0", 2), out);
    EXPECT_EQ(out, (std::vector<GlobalMessage>{{GlobalMessage::Changed, 43, "", ""}}));
    b.Feed("15", out);
    b.Clear();
    b.Feed(std::string("2\0", 2), out);
    // out still holds the Changed message from before, so the new one is the second.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], (GlobalMessage{GlobalMessage::Removed, -1, "", ""}));  // not "152"
}

TEST(GlobalStreamBuffer, AMessageLongerThanTheLimitIsDroppedWholeAndTheNextOneStillCounts)
{
    GlobalStreamBuffer b;
    std::vector<GlobalMessage> out;
    // One MiB per read, so the six reads below carry the message past the limit.
    const std::string chunk(1 << 20, '7');
    b.Feed("1", out);
    for (int i = 0; i < 6; ++i) {
        b.Feed(chunk, out);
        EXPECT_LE(b.PendingSize(), GlobalStreamBuffer::kMaxMessageSize);
    }
    EXPECT_EQ(b.PendingSize(), 0u);  // dropped; the rest of it is skipped
    b.Feed(chunk, out);
    // The first NUL ends the skipped message and 25 is the next one. Written as one literal, \025
    // would be read as a single octal escape.
    b.Feed(std::string("7\0" "25\0", 5), out);
    EXPECT_EQ(out, (std::vector<GlobalMessage>{{GlobalMessage::Removed, 5, "", ""}}));

    // Just under the limit is still a message.
    std::string big = "1" + std::string(GlobalStreamBuffer::kMaxMessageSize - 2, ' ') + "9";
    out.clear();
    // The message is 1, a run of blanks and 9, kMaxMessageSize bytes before its NUL. Number
    // reading skips the blanks, so the id is 9, which shows that the last byte arrived too.
    b.Feed(big.substr(0, 1000), out);
    b.Feed(Nul(big.substr(1000)), out);
    EXPECT_EQ(out, (std::vector<GlobalMessage>{{GlobalMessage::Changed, 9, "", ""}}));
}

TEST(GlobalMessage, ListedFieldsLongerThanAnyAddressOrPortAreDropped)
{
    // A field of exactly kMaxListedField bytes passes; one byte more, in either field, drops the
    // whole message.
    const std::string longest(kMaxListedField, '7');
    const std::string tooLong(kMaxListedField + 1, '7');
    const auto listed = [](const std::string& address, const std::string& port) {
        return DecodeGlobalMessage("01\xAC" + address + "\xAC" + port);
    };
    // Must hold before the next line reads through the optional.
    ASSERT_TRUE(listed(longest, longest));
    EXPECT_EQ(listed(longest, longest)->address, longest);
    EXPECT_FALSE(listed(tooLong, "1"));
    EXPECT_FALSE(listed("1.2.3.4", tooLong));
}
