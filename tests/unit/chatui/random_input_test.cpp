// Arbitrary bytes through the readers and the line store: no crash, and
// the results stay inside their input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "chatui/ChatLineStore.h"
#include "chatui/FormatCodes.h"
#include "chatui/WebAddress.h"

TEST(RandomInput, ReadersAndStoreStayInBounds)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = std::string("\x02\x03\x0F\x11\x1D\x1F\r\n,0123456789 .()wh:/tpf", 27) +
                                 "\xC3\xA9\xFF";
    // One store takes the text of all rounds, so lines and runs carry on from one round to the
    // next.
    ChatLineStore store;
    size_t lineBreaks = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string text(rng() % 64, '\0');
        // About three bytes in four come from the alphabet, so codes, digits and breaks meet
        // often; the rest can be any value, zero included.
        for (char& c : text)
            c = rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        const char reset = round % 2 ? kChannelResetCode : kPrivateResetCode;
        size_t written = 0;
        for (const FormatPiece& p : ReadFormatCodes(text, reset)) {
            // Pieces are views into text, not copies, so their pointers can be compared with its
            // bounds.
            ASSERT_GE(p.text.data(), text.data());
            ASSERT_LE(p.text.data() + p.text.size(), text.data() + text.size());
            ASSERT_FALSE(p.text.empty());
            ASSERT_GE(p.style.text, -1);
            ASSERT_LE(p.style.text, 15);
            ASSERT_GE(p.style.background, -1);
            ASSERT_LE(p.style.background, 15);
            written += p.text.size();
            // Counts the breaks the store should see. The search goes on two bytes later, past the
            // pair just found.
            for (size_t at = p.text.find("\r\n"); at != std::string_view::npos; at = p.text.find("\r\n", at + 2))
                ++lineBreaks;
            store.Append(p.text, ChatRunStyle{{0, 0, 0}});
        }
        // Codes are left out of the pieces and no text is repeated, so the sum cannot exceed the
        // input.
        ASSERT_LE(written, text.size());
        for (const WebAddress& a : FindWebAddresses(text)) {
            ASSERT_LT(a.begin, a.end);
            ASSERT_LE(a.end, text.size());
        }
    }
    for (size_t line = 0; line < store.LineCount(); ++line) {
        size_t end = 0;
        for (size_t r = 0; r < store.RunCount(line); ++r) {
            const ChatRun run = store.Run(line, r);
            // Each run must begin where the last one ended, and the check after the loop wants the
            // last to reach the line's end. Together they rule out gaps and overlaps.
            ASSERT_EQ(run.begin, end);
            ASSERT_LT(run.begin, run.end);
            end = run.end;
        }
        ASSERT_EQ(end, store.LineText(line).size());
    }
    // Only a CR LF inside one written piece breaks the line; one that a code
    // splits into two pieces stays text.
    EXPECT_EQ(store.LineCount(), lineBreaks + 1);
}
