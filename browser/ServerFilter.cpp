/*
 * Turns raw status fields into folded text and plain numbers, then uses them to decide whether a
 * server passes a filter and where it sorts. The typed text and the fields it is searched in both
 * go through AppendFolded, so the two sides compare alike. Numbers come from LeadingNumber, whose
 * kNoNumber lies below any number it can parse, so callers handle a field without a number by
 * ordinary comparison.
 */
#include "ServerFilter.h"

#include <limits>

#include "base/TextBytes.h"
#include "browser/ServerViewText.h"

namespace {

uint32_t FoldCase(uint32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a lower case.
    // Example: 0xC9 becomes 0xE9.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    // Has to come before the range below, where the even 0x178 would become 0x179.
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A: mostly upper case on even, lower on odd numbers.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two stretches the capitals are odd: 0x141 becomes 0x142, while elsewhere 0x100
        // becomes 0x101.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c & 1) : !(c & 1))
            return c + 1;
    }
    return c;
}

// Decodes the code point at text[i] of valid UTF-8, moving i past it.
uint32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    // Keeps the payload bits of the lead byte. Bytes C3 89 give 0xC3 & 0x1F = 3, then (3 << 6) | 9
    // = 0xC9.
    uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

void AppendFolded(std::string& out, std::string_view bytes)
{
    // ASCII bytes mean the same in UTF-8 and Windows-1252, so such text needs no decoding.
    bool ascii = true;
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        for (char ch : bytes)
            out += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
        return;
    }
    const std::string shown = DisplayUtf8(bytes);
    for (size_t i = 0; i < shown.size();)
        AppendUtf8(out, FoldCase(NextCodePoint(shown, i)));
}

}  // namespace

std::string FoldedShownText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    AppendFolded(out, bytes);
    return out;
}

int64_t LeadingNumber(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (negative)
        ++i;
    if (i == field.size() || field[i] < '0' || field[i] > '9')
        return kNoNumber;
    // Digits past what a number of 18 digits holds are ignored.
    int64_t n = 0;
    // The test before multiplying keeps n under 10^18, so neither it nor its negation overflows or
    // equals kNoNumber. Longer numbers keep their first 17 or 18 digits.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        if (n < std::numeric_limits<int64_t>::max() / 100)
            n = n * 10 + (field[i] - '0');
    return negative ? -n : n;
}

// Without a maximum, or with 0, a server is never full; without a player count it stays below any
// maximum.
bool IsFullCount(std::string_view players, std::string_view maximum)
{
    const int64_t most = LeadingNumber(maximum);
    return most > 0 && LeadingNumber(players) >= most;
}

bool IsServerFull(const StoredStatus& s)
{
    return IsFullCount(s.Field(StatusField::NumPlayers), s.Field(StatusField::MaxPlayers));
}

ServerMatcher::ServerMatcher(const ServerFilter& filter) : filter_(filter), needle_(FoldedShownText(filter.text)) {}

// Reuses one buffer between calls to save allocations, so a matcher must not be shared by threads
// running at once.
bool ServerMatcher::TextMatches(std::string_view field) const
{
    scratch_.clear();
    AppendFolded(scratch_, field);
    return scratch_.find(needle_) != std::string::npos;
}

bool ServerMatcher::Matches(const StoredStatus& s) const
{
    if (filter_.openOnly && !IsOpenGameMode(s.Field(StatusField::GameMode)))
        return false;
    if (filter_.hideFull && IsServerFull(s))
        return false;
    // A server that does not say how many play counts as empty.
    if (filter_.hideEmpty && LeadingNumber(s.Field(StatusField::NumPlayers)) <= 0)
        return false;
    // With pingBelow 100, a ping of 99 passes and 100 does not. A missing ping is kNoNumber, which
    // is negative, so it fails too.
    if (filter_.pingBelow > 0) {
        const int64_t ping = LeadingNumber(s.Field(StatusField::Ping));
        if (ping < 0 || ping >= filter_.pingBelow)
            return false;
    }
    if (needle_.empty())
        return true;
    if (TextMatches(s.Field(StatusField::HostName)) || TextMatches(s.Field(StatusField::GameType)) ||
        TextMatches(s.Field(StatusField::Map)))
        return true;
    for (int p = 0; p < s.StoredPlayers(); ++p)
        if (TextMatches(s.Player(p, PlayerField::Name)))
            return true;
    return false;
}

// Fills either the number or the text and leaves the other at its default, where it compares
// equal. An unknown column leaves both, so such servers all tie.
ServerSortKey SortKeyOf(const StoredStatus& s, int column)
{
    ServerSortKey key;
    switch (column) {
    case ServerColumnServer: key.text = FoldedShownText(s.Field(StatusField::HostName)); break;
    case ServerColumnMode: key.text = FoldedShownText(s.Field(StatusField::GameType)); break;
    case ServerColumnWorld: key.text = FoldedShownText(s.Field(StatusField::Map)); break;
    case ServerColumnPlayers: key.number = LeadingNumber(s.Field(StatusField::NumPlayers)); break;
    case ServerColumnPing: key.number = LeadingNumber(s.Field(StatusField::Ping)); break;
    default: break;
    }
    return key;
}
