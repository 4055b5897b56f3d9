#include "chatui/WebAddress.h"

#include <array>

#include "base/AsciiCase.h"

namespace {

bool IsWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') || u >= 0x80;
}

bool EndsAddress(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '<' || c == '>';
}

bool IsTrailingPunctuation(char c)
{
    return std::string_view(".,;:!?'\"").find(c) != std::string_view::npos;
}

// The length of the recognised prefix at the start of text, 0 for none.
size_t PrefixLength(std::string_view text)
{
    static constexpr std::array<std::string_view, 4> kPrefixes = {"http://", "https://", "ftp://",
                                                                  "www."};
    for (std::string_view p : kPrefixes) {
        if (StartsWithIgnoringAsciiCase(text, p))
            return p.size();
    }
    return 0;
}

// Drops trailing punctuation and closing brackets that have no opening one
// inside the address. The bracket counts are kept as the end moves back, so
// that an address ending in thousands of unmatched brackets costs one pass.
size_t TrimEnd(std::string_view address, size_t minEnd)
{
    static constexpr std::string_view kOpen = "([{", kClose = ")]}";
    std::array<long, 3> depth{};  // openings minus closings before `end`
    for (char c : address) {
        if (const size_t k = kOpen.find(c); k != std::string_view::npos)
            ++depth[k];
        else if (const size_t k2 = kClose.find(c); k2 != std::string_view::npos)
            --depth[k2];
    }
    size_t end = address.size();
    while (end > minEnd) {
        const char c = address[end - 1];
        const size_t k = kClose.find(c);
        if (!IsTrailingPunctuation(c) && (k == std::string_view::npos || depth[k] >= 0))
            break;
        if (k != std::string_view::npos)
            ++depth[k];  // the dropped closing no longer counts
        --end;
    }
    return end;
}

}  // namespace

std::vector<WebAddress> FindWebAddresses(std::string_view text)
{
    std::vector<WebAddress> found;
    size_t i = 0;
    while (i < text.size()) {
        const char c = AsciiLower(text[i]);
        const bool candidate = (c == 'h' || c == 'f' || c == 'w') && (i == 0 || !IsWordByte(text[i - 1]));
        const size_t prefix = candidate ? PrefixLength(text.substr(i)) : 0;
        if (!prefix) {
            ++i;
            continue;
        }
        size_t end = i + prefix;
        while (end < text.size() && !EndsAddress(text[end]))
            ++end;
        const size_t kept = TrimEnd(text.substr(i, end - i), prefix);
        if (kept > prefix)
            found.push_back({i, i + kept});
        i = end;
    }
    return found;
}

std::string WebAddressToOpen(std::string_view address)
{
    if (StartsWithIgnoringAsciiCase(address, "www."))
        return "http://" + std::string(address);
    return std::string(address);
}
