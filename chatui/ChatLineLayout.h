#pragma once
// How one stored chat line looks at a given width: its display characters
// (each valid UTF-8 sequence as UTF-8, every other byte as Windows-1252;
// control bytes in caret notation), the x position of each character and the rows it
// wraps into. Built only for lines that are on screen.
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "chatui/ChatLineStore.h"

// Measures text as the view's rows are drawn. One implementation per text
// stack, in the row drawing's twin files (ChatRowText*.cpp).
class ChatTextMeasure {
public:
    virtual ~ChatTextMeasure() = default;
    virtual double Advance(const wxFont& font, wchar_t c) = 0;
    // Height of a row of text in `font`, in whole pixels.
    virtual int Height(const wxFont& font) = 0;
};

// The measure for the text of `view`, at its resolution and with its font
// options (nullptr: the screen's).
std::unique_ptr<ChatTextMeasure> MakeChatTextMeasure(wxWindow* view);

// The chat font (10 points, default family) in its bold, italic,
// underlined, struck and monospace forms, with what drawing and measuring
// need cached: character advances (measured once per character and font)
// and graphics fonts per colour. Measuring per character instead of per
// run keeps laying out a line far cheaper than shaping it; kerning inside
// a run is still drawn.
class ChatFonts {
public:
    static constexpr uint8_t kFontFlags = 31;

    explicit ChatFonts(wxWindow* view = nullptr);
    const wxFont& Get(uint8_t runFlags) const { return fonts_[runFlags & kFontFlags]; }

    double Advance(uint8_t runFlags, wchar_t c);
    int RowHeight() const { return rowHeight_; }
    const wxGraphicsFont& GraphicsFont(uint8_t runFlags, ChatRgb colour);
    ChatTextMeasure& Measure() { return *measure_; }
    // Measures afresh, as the view's resolution or font options are now.
    void Reset();

private:
    wxWindow* view_;
    std::array<wxFont, 32> fonts_;
    std::unique_ptr<ChatTextMeasure> measure_;
    // Advances by bold, italic and monospace.
    std::array<std::array<float, 256>, 8> latin_{};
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
    // The rows as the text stack shaped them for drawing and hit testing,
    // kept while the line is on screen at this width (empty: not yet).
    mutable std::vector<std::shared_ptr<void>> shapedRows;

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

// The display characters of `bytes`, decoded character by character: each
// valid UTF-8 sequence as UTF-8, each other byte as Windows-1252, so that
// one stray 8-bit byte leaves the rest of a line readable. Each character
// comes with its byte offset (a control byte shows as two characters, both
// at its offset).
void DisplayChars(std::string_view bytes, std::wstring& chars, std::vector<uint32_t>* byteOf, uint32_t byteBase,
                  ChatCharsFor purpose = ChatCharsFor::Screen);

// The length of the valid UTF-8 sequence at `i` (its code point in `cp`),
// or 0 when the byte there starts none.
size_t Utf8SequenceAt(std::string_view bytes, size_t i, uint32_t& cp);
