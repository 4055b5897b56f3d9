#pragma once
// The in-band format codes of IRC text: 0x02 bold, 0x03 colour numbers
// (a bare 0x03 ends the colours), 0x1D italic, 0x1F underline, 0x16
// reverse, 0x1E strike, 0x11 monospace, and the resets: 0x0F in every
// window, 0x11 as well in the status window and private windows. Reading
// turns a text into the pieces that are written, each with the style in
// force; the codes and colour numbers never reach a piece.
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr char kBoldCode = 0x02;
inline constexpr char kColourCode = 0x03;
inline constexpr char kItalicCode = 0x1D;
inline constexpr char kUnderlineCode = 0x1F;
inline constexpr char kReverseCode = 0x16;
inline constexpr char kStrikeCode = 0x1E;
// Monospace where it is not a reset byte.
inline constexpr char kMonospaceCode = 0x11;
// The reset byte of every window.
inline constexpr char kResetCode = 0x0F;
// What a channel page resets on: 0x0F alone (0x11 is monospace there).
inline constexpr char kChannelResetCode = 0x0F;
// What the status window and private windows reset on besides 0x0F.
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
    bool reverse = false;
    bool strike = false;
    bool monospace = false;

    bool operator==(const FormatStyle&) const = default;
};

// The style after a reset code: chat font, black (palette 1) on white (palette 0).
inline constexpr FormatStyle kResetFormatStyle{1, 0};

struct FormatPiece {
    std::string_view text;  // a view into the text that was read
    FormatStyle style;
    bool operator==(const FormatPiece&) const = default;
};

// Splits `text` into its written pieces. Every call starts from the caller's
// style (kCallerColour, nothing toggled on); empty pieces are left out.
// `resetCode` is the window's own reset byte (kChannelResetCode or
// kPrivateResetCode); 0x0F resets in every window. `out` is cleared first;
// the pieces point into `text`.
void ReadFormatCodes(std::string_view text, char resetCode, std::vector<FormatPiece>& out);
std::vector<FormatPiece> ReadFormatCodes(std::string_view text, char resetCode);
