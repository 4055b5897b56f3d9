#pragma once
// The in-band format codes of IRC text: 0x02 bold, 0x03 colour numbers,
// 0x1D italic, 0x1F underline and one reset byte that depends on the kind of
// window. Reading turns a text into the pieces that are written, each with
// the style in force; the codes and colour numbers never reach a piece.
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr char kBoldCode = 0x02;
inline constexpr char kColourCode = 0x03;
inline constexpr char kItalicCode = 0x1D;
inline constexpr char kUnderlineCode = 0x1F;
// The reset byte of channel pages; there 0x11 is ordinary text.
inline constexpr char kChannelResetCode = 0x0F;
// The reset byte of the status window and private windows; there 0x0F is text.
inline constexpr char kPrivateResetCode = 0x11;

// A colour that no code has set yet: the caller's text colour, or the white
// background.
inline constexpr int8_t kCallerColour = -1;

struct FormatStyle {
    int8_t text = kCallerColour;        // palette index 0..15 or kCallerColour
    int8_t background = kCallerColour;  // palette index 0..15 or kCallerColour
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FormatStyle&) const = default;
};

// The style after a reset code: chat font, black (palette 1) on white (palette 0).
inline constexpr FormatStyle kResetFormatStyle{1, 0, false, false, false};

struct FormatPiece {
    std::string_view text;  // a view into the text that was read
    FormatStyle style;
    bool operator==(const FormatPiece&) const = default;
};

// Splits `text` into its written pieces. Every call starts from the caller's
// style (kCallerColour, no bold, italic or underline); empty pieces are left
// out. `out` is cleared first; the pieces point into `text`.
void ReadFormatCodes(std::string_view text, char resetCode, std::vector<FormatPiece>& out);
std::vector<FormatPiece> ReadFormatCodes(std::string_view text, char resetCode);
