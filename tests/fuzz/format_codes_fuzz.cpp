// The format-code reader: the pieces are, in order, exactly the text with
// its codes and colour numbers taken out; no piece is empty or holds a code.
#include <vector>

#include "FuzzCheck.h"
#include "chatui/FormatCodes.h"

namespace {

bool ValidColour(int8_t c) { return c == kCallerColour || (c >= 0 && c <= 15); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = FuzzBytes(data, size);
    const char reset = (FuzzTakeByte(text) & 1) ? kChannelResetCode : kPrivateResetCode;
    std::vector<FormatPiece> pieces;
    ReadFormatCodes(text, reset, pieces);
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    for (const FormatPiece& p : pieces) {
        FUZZ_CHECK(!p.text.empty());
        FUZZ_CHECK(p.text.data() >= cursor && p.text.data() + p.text.size() <= end);
        cursor = p.text.data() + p.text.size();
        for (char c : p.text)
            FUZZ_CHECK(c != kBoldCode && c != kColourCode && c != kItalicCode && c != kUnderlineCode &&
                       c != kReverseCode && c != kStrikeCode && c != kMonospaceCode && c != kResetCode);
        FUZZ_CHECK(ValidColour(p.style.text) && ValidColour(p.style.background));
    }
    FUZZ_CHECK(ReadFormatCodes(text, reset) == pieces);
    return 0;
}
