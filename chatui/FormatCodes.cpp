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
        value = (value < 0 ? 0 : value * 10) + (text.front() - '0');
        text.remove_prefix(1);
    }
    return value;
}

void ApplyColour(int number, int8_t& colour)
{
    if (number >= 0 && number <= 15)
        colour = static_cast<int8_t>(number);
}

}  // namespace

void ReadFormatCodes(std::string_view text, char resetCode, std::vector<FormatPiece>& out)
{
    out.clear();
    const char codes[] = {kColourCode, kBoldCode, kItalicCode, kUnderlineCode, resetCode};
    const std::string_view codeSet(codes, sizeof codes);
    FormatStyle style;
    while (!text.empty()) {
        const size_t i = text.find_first_of(codeSet);
        if (i == std::string_view::npos) {
            out.push_back({text, style});
            break;
        }
        if (i > 0)
            out.push_back({text.substr(0, i), style});
        const char code = text[i];
        text.remove_prefix(i + 1);
        if (code == resetCode) {
            style = kResetFormatStyle;
        } else if (code == kBoldCode) {
            style.bold = !style.bold;
        } else if (code == kItalicCode) {
            style.italic = !style.italic;
        } else if (code == kUnderlineCode) {
            style.underline = !style.underline;
        } else {
            const int textNumber = TakeNumber(text);
            if (textNumber >= 0) {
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
