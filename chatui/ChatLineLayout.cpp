/*
 * Turns the styled byte runs of one stored chat line into display characters, pixel edges and
 * wrapped rows, and maps between bytes, characters and pixels afterwards. LayoutChatLine drives
 * it: DisplayChars decodes each run, ChatFonts supplies cached advances that add up to the edges,
 * and the edges decide the row starts. The look-up methods of ChatLineLayout rest on the parallel
 * arrays byteOf and x, which hold one entry more than the text, so they need a finished layout.
 * ChatFonts keeps its measurements until Reset.
 */
#include "chatui/ChatLineLayout.h"

#include <algorithm>

#include "base/WxFonts.h"
#include "base/WxTextBytes.h"
#include "chatui/WebAddress.h"
#include "chatui/WxChatColours.h"

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (the rest equals Latin-1).
wchar_t Cp1252Char(unsigned char b)
{
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const char byte = static_cast<char>(i);
            const std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
            t[i] = BytesToWx(utf8)[0];
        }
        return t;
    }();
    return table[b];
}

// Control characters have no glyph in the usual fonts (their picture
// symbols neither), so they are shown in caret notation ("^A", "^?"); TAB
// is white space on screen and a TAB when copied.
void PushVisible(uint32_t cp, ChatCharsFor purpose, std::wstring& chars, std::vector<uint32_t>* byteOf,
                 uint32_t byte)
{
    if (cp == '\t') {
        chars.push_back(purpose == ChatCharsFor::Copy ? L'\t' : L' ');
    } else if (cp < 0x20 || cp == 0x7F) {
        chars.push_back(L'^');
        // Adding 0x40 gives the letter, 0x01 becoming 0x41 "A"; 0x7F has to be singled out because
        // the sum would be 0xBF. Both characters get a byteOf entry, which keeps that array in
        // step with the text.
        chars.push_back(cp == 0x7F ? L'?' : static_cast<wchar_t>(cp + 0x40));
        if (byteOf)
            byteOf->push_back(byte);
    } else {
        chars.push_back(static_cast<wchar_t>(cp));
    }
    if (byteOf)
        byteOf->push_back(byte);
}

}  // namespace

ChatFonts::ChatFonts(wxWindow* view)
    : view_(view)
{
    for (uint8_t f = 0; f <= kFontFlags; ++f) {
        wxFont font = ChatFont();
        // Monospace comes first because it replaces the whole font; a weight or style set earlier
        // would be lost.
        if (f & kRunMonospace)
            font = wxFont(font.GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        if (f & kRunBold)
            font.SetWeight(wxFONTWEIGHT_BOLD);
        if (f & kRunItalic)
            font.SetStyle(wxFONTSTYLE_ITALIC);
        if (f & kRunUnderline)
            font.SetUnderlined(true);
        if (f & kRunStrike)
            font.SetStrikethrough(true);
        fonts_[f] = font;
    }
    // Has to follow the loop, since it measures the fonts just built.
    Reset();
}

void ChatFonts::Reset()
{
    measure_ = MakeChatTextMeasure(view_);
    // A negative advance means "not measured yet"; Advance fills such slots on first use.
    for (auto& table : latin_)
        table.fill(-1);
    other_.clear();
    graphicsFonts_.clear();
    rowHeight_ = 1;
    // The eight combinations of bold, italic and monospace (16). All rows share the tallest
    // height, whatever styles they hold.
    for (uint8_t f : {0, 1, 2, 3, 16, 17, 18, 19})
        rowHeight_ = std::max(rowHeight_, measure_->Height(fonts_[f]));
}

double ChatFonts::Advance(uint8_t runFlags, wchar_t c)
{
    // Underline and strike do not change an advance.
    const uint8_t f = static_cast<uint8_t>((runFlags & (kRunBold | kRunItalic)) | ((runFlags & kRunMonospace) >> 2));
    float* slot = nullptr;
    if (static_cast<uint32_t>(c) < 256) {
        slot = &latin_[f][c];
    } else {
        // The low three bits hold the font form and the rest the character: bold U+20AC gives
        // 0x10560 | 1 = 0x10561.
        auto [it, added] = other_.try_emplace((static_cast<uint32_t>(c) << 3) | f, -1.f);
        slot = &it->second;
    }
    if (*slot < 0)
        *slot = static_cast<float>(measure_->Advance(fonts_[runFlags & (kRunBold | kRunItalic | kRunMonospace)], c));
    return *slot;
}

// The reference points into the cache. Reset, or a later miss that empties a full cache, ends its
// life, so use it before asking for another font.
const wxGraphicsFont& ChatFonts::GraphicsFont(uint8_t runFlags, ChatRgb colour)
{
    const uint32_t key = (uint32_t{colour.r} << 24) | (uint32_t{colour.g} << 16) | (uint32_t{colour.b} << 8) |
                         (runFlags & kFontFlags);
    auto it = graphicsFonts_.find(key);
    if (it == graphicsFonts_.end()) {
        if (graphicsFonts_.size() > 4096)
            graphicsFonts_.clear();
        it = graphicsFonts_
                 .emplace(key, wxGraphicsRenderer::GetDefaultRenderer()->CreateFont(
                                   fonts_[runFlags & kFontFlags], ToWxColour(colour)))
                 .first;
    }
    return it->second;
}

size_t Utf8SequenceAt(std::string_view bytes, size_t i, uint32_t& cp)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char b = at(0);
    // ASCII bytes give 0 too, so callers deal with those below 0x80 first. C0 and C1 could only
    // begin overlong forms, and F5 and up would pass U+10FFFF.
    const size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload: for E2 82 AC it is 0x0F, leaving 2, and the next
    // bytes make it 0x82 and then 0x20AC.
    uint32_t value = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if ((at(k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (at(k) & 0x3F);
    }
    // Overlong forms, surrogates and numbers past U+10FFFF are no characters.
    if ((len == 3 && value < 0x800) || (len == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return len;
}

void DisplayChars(std::string_view bytes, std::wstring& chars, std::vector<uint32_t>* byteOf, uint32_t byteBase,
                  ChatCharsFor purpose)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0x80) {
            len = Utf8SequenceAt(bytes, i, cp);
            if (len == 0) {
                // Only the one byte is consumed, so decoding resumes at the very next one: E9
                // followed by "t" shows as "é" and "t".
                len = 1;
                cp = Cp1252Char(b);
            }
        }
        PushVisible(cp, purpose, chars, byteOf, byteBase + static_cast<uint32_t>(i));
        i += len;
    }
}

size_t ChatLineLayout::CharAtByte(size_t byte) const
{
    // The search leaves out the closing entry, so an offset past the last character yields
    // text.size(). An offset inside a multi-byte character yields the character after it.
    return std::lower_bound(byteOf.begin(), byteOf.end() - 1, byte) - byteOf.begin();
}

size_t ChatLineLayout::CharAtX(size_t row, int rowX) const
{
    const size_t begin = rowStart[row];
    const size_t end = RowEnd(row);
    const int left = x[begin];
    for (size_t c = begin; c < end; ++c) {
        // The result is a gap between characters: for one spanning 10 to 20, 14 gives the
        // character itself and 15 the next.
        const int mid = (x[c] + x[c + 1]) / 2 - left;
        if (rowX < mid)
            return c;
    }
    return end;
}

int ChatLineLayout::AddressAt(size_t c) const
{
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (c >= addresses[i].first && c < addresses[i].second)
            return static_cast<int>(i);
    }
    return -1;
}

void LayoutChatLine(ChatFonts& fonts, const ChatLineStore& store, size_t line, int width,
                    ChatLineLayout& out)
{
    out.text.clear();
    out.byteOf.clear();
    out.x.assign(1, 0);
    out.runs.clear();
    out.rowStart.assign(1, 0);
    out.addresses.clear();

    const std::string_view bytes = store.LineText(line);
    const size_t runCount = store.RunCount(line);
    double x = 0;
    for (size_t r = 0; r < runCount; ++r) {
        const ChatRun run = store.Run(line, r);
        const std::string_view runBytes = bytes.substr(run.begin, run.end - run.begin);
        ChatLineLayout::Run laid;
        laid.firstChar = out.text.size();
        laid.style = run.style;
        // Passing run.begin as the base makes the offsets count from the start of the line, not of
        // the run.
        DisplayChars(runBytes, out.text, &out.byteOf, static_cast<uint32_t>(run.begin));
        laid.endChar = out.text.size();
        out.runs.push_back(laid);

        for (size_t c = laid.firstChar; c < laid.endChar; ++c) {
            // The sum stays fractional and only the edges are rounded, so errors do not pile up:
            // three advances of 6.4 end at 19, not 18.
            x += fonts.Advance(run.style.flags, out.text[c]);
            out.x.push_back(static_cast<int>(x + 0.5));
        }
    }
    out.byteOf.push_back(static_cast<uint32_t>(bytes.size()));

    const size_t n = out.text.size();
    width = std::max(width, 1);
    size_t s = 0;
    // With characters 10 wide and a width of 50, "abc def" first gets e = 5, then the space moves
    // the break back to 4; "def" takes 30 and ends the loop.
    while (out.x[n] - out.x[s] > width) {
        // The last character that still fits, at least one per row.
        size_t e = std::upper_bound(out.x.begin() + s + 1, out.x.end(), out.x[s] + width) - out.x.begin() - 1;
        // Without this a character wider than the row would leave e at s, and the loop would never
        // end.
        e = std::max(e, s + 1);
        size_t brk = e;
        // The space stays at the end of the upper row. One that opens the row is not considered,
        // and a row without a usable space breaks inside the word at e.
        for (size_t k = e; k > s + 1; --k) {
            if (out.text[k - 1] == L' ') {
                brk = k;
                break;
            }
        }
        out.rowStart.push_back(static_cast<uint32_t>(brk));
        s = brk;
    }

    // Addresses are searched in the bytes of the whole line, so one may span several runs.
    // CharAtByte relies on the closing byteOf entry, so this comes after it is added.
    for (const WebAddress& a : FindWebAddresses(bytes))
        out.addresses.emplace_back(static_cast<uint32_t>(out.CharAtByte(a.begin)),
                                   static_cast<uint32_t>(out.CharAtByte(a.end)));
}
