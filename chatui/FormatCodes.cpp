#include "chatui/FormatCodes.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to two digits; -1 when there is none. The digits are dropped from `text`.
int TakeNumber(std::string_view& text)
{
    int value = -1;
    for (int n = 0; n < 2 && !text.empty() && IsDigit(text.front()); ++n) {
        // From "123" this makes 1, then 1 * 10 + 2 = 12, and leaves "3" as text.
        value = (value < 0 ? 0 : value * 10) + (text.front() - '0');
        text.remove_prefix(1);
    }
    return value;
}

void ApplyColour(int number, int8_t& colour)
{
    // Numbers from 16 to 99, and the -1 of a missing number, leave the colour as it was.
    if (number >= 0 && number <= 15)
        colour = static_cast<int8_t>(number);
}

// A plain loop: find_first_of with a set of five bytes costs a memchr per
// text byte, which made this the most expensive step of a busy channel.
size_t FindCode(std::string_view text, char resetCode)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case kColourCode:
        case kBoldCode:
        case kItalicCode:
        case kUnderlineCode:
        case kReverseCode:
        case kStrikeCode:
        case kMonospaceCode:
        case kResetCode:
            return i;
        default:
            if (c == resetCode)
                return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

void ReadFormatCodes(std::string_view text, char resetCode, std::vector<FormatPiece>& out)
{
    out.clear();
    FormatStyle style;
    while (!text.empty()) {
        const size_t i = FindCode(text, resetCode);
        if (i == std::string_view::npos) {
            out.push_back({text, style});
            break;
        }
        if (i > 0)
            out.push_back({text.substr(0, i), style});
        const char code = text[i];
        text.remove_prefix(i + 1);
        if (code == resetCode || code == kResetCode) {
            style = kResetFormatStyle;
        } else if (code == kBoldCode) {
            style.bold = !style.bold;
        } else if (code == kItalicCode) {
            style.italic = !style.italic;
        } else if (code == kUnderlineCode) {
            style.underline = !style.underline;
        } else if (code == kReverseCode) {
            style.reverse = !style.reverse;
        } else if (code == kStrikeCode) {
            style.strike = !style.strike;
        } else if (code == kMonospaceCode) {
            style.monospace = !style.monospace;
        } else {
            const int textNumber = TakeNumber(text);
            if (textNumber < 0) {
                // A bare colour code ends the colours: back to the caller's;
                // a comma after it is text.
                style.text = style.background = kCallerColour;
            } else {
                ApplyColour(textNumber, style.text);
                if (!text.empty() && text.front() == ',') {
                    text.remove_prefix(1);
                    ApplyColour(TakeNumber(text), style.background);
                }
            }
        }
    }
}

std::vector<FormatPiece> ReadFormatCodes(std::string_view text, char resetCode)
{
    std::vector<FormatPiece> out;
    ReadFormatCodes(text, resetCode, out);
    return out;
}
