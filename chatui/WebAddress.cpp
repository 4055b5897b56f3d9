#include "chatui/WebAddress.h"

#include <array>

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

bool IsWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'z') || u >= 0x80;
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
        if (StartsWithNoCase(text, p))
            return p.size();
    }
    return 0;
}

// Drops trailing punctuation and closing brackets that have no opening one
// inside the address.
size_t TrimEnd(std::string_view address, size_t minEnd)
{
    size_t end = address.size();
    for (;;) {
        if (end <= minEnd)
            return end;
        const char c = address[end - 1];
        if (IsTrailingPunctuation(c)) {
            --end;
            continue;
        }
        const char open = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : 0;
        if (!open)
            return end;
        int depth = 0;
        for (size_t i = 0; i < end; ++i) {
            if (address[i] == open)
                ++depth;
            else if (address[i] == c)
                --depth;
        }
        if (depth >= 0)
            return end;
        --end;
    }
}

}  // namespace

std::vector<WebAddress> FindWebAddresses(std::string_view text)
{
    std::vector<WebAddress> found;
    size_t i = 0;
    while (i < text.size()) {
        const char c = Lower(text[i]);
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
    if (StartsWithNoCase(address, "www."))
        return "http://" + std::string(address);
    return std::string(address);
}
