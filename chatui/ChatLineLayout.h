#pragma once
// How one stored chat line looks at a given width: its display characters
// (bytes shown as UTF-8 when valid, else Windows-1252; control bytes in
// caret notation), the x position of each character and the rows it
// wraps into. Built only for lines that are on screen.
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "chatui/ChatLineStore.h"

// The chat font (10 points, default family) in its bold/italic/underline
// forms, with what drawing and measuring need cached: character advances
// (measured once per character and font) and graphics fonts per colour.
// Measuring per character instead of per run keeps laying out a line far
// cheaper than shaping it; kerning inside a run is still drawn.
class ChatFonts {
public:
    ChatFonts();
    const wxFont& Get(uint8_t runFlags) const { return fonts_[runFlags & 7]; }

    double Advance(uint8_t runFlags, wchar_t c);
    int RowHeight() const { return rowHeight_; }
    const wxGraphicsFont& GraphicsFont(uint8_t runFlags, ChatRgb colour);

private:
    std::array<wxFont, 8> fonts_;
    std::unique_ptr<wxGraphicsContext> measure_;
    std::array<std::array<float, 256>, 4> latin_{};
    std::unordered_map<uint32_t, float> other_;
    std::unordered_map<uint32_t, wxGraphicsFont> graphicsFonts_;
    int rowHeight_ = 1;
};

struct ChatLineLayout {
    struct Run {
        size_t firstChar = 0;
        size_t endChar = 0;
        ChatRunStyle style;
    };

    std::wstring text;              // display characters of the whole line
    std::vector<uint32_t> byteOf;   // byte offset of each character; size text.size() + 1
    std::vector<int> x;             // left edge of each character unwrapped; size text.size() + 1
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart; // first character of each row; never empty
    std::vector<std::pair<uint32_t, uint32_t>> addresses;  // character ranges of web addresses

    size_t Rows() const { return rowStart.size(); }
    size_t RowEnd(size_t row) const { return row + 1 < rowStart.size() ? rowStart[row + 1] : text.size(); }
    // Character index at byte offset (the first character starting at or after it).
    size_t CharAtByte(size_t byte) const;
    // Character index nearest to x (relative to the row's left edge) in `row`.
    size_t CharAtX(size_t row, int rowX) const;
    // Index into `addresses` covering character `c`, or -1.
    int AddressAt(size_t c) const;
};

// Lays out `line` of `store` for rows of `width` pixels.
void LayoutChatLine(ChatFonts& fonts, const ChatLineStore& store, size_t line, int width,
                    ChatLineLayout& out);

enum class ChatCharsFor { Screen, Copy };

// The display characters of `bytes` (one run), with the byte offset of each
// (a control byte shows as two characters, both at its offset). `utf8` says
// how the run was decided to be read.
void DisplayChars(std::string_view bytes, bool utf8, std::wstring& chars, std::vector<uint32_t>* byteOf,
                  uint32_t byteBase, ChatCharsFor purpose = ChatCharsFor::Screen);
