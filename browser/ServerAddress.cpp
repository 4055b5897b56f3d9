/*
 * Converts between IPv4 address text and a 32-bit number, accepting only the exact form that
 * DottedQuad writes, so an accepted address survives the round trip unchanged.
 */
#include "ServerAddress.h"

bool IsDottedQuadAddress(std::string_view address)
{
    int parts = 0;
    size_t p = 0;
    while (true) {
        const size_t start = p;
        int value = 0;
        // Stopping after a fourth digit keeps value at 9999 or less, so long input cannot overflow
        // it, and still lets the length test below refuse the part.
        while (p < address.size() && address[p] >= '0' && address[p] <= '9' && p - start < 4) {
            value = value * 10 + (address[p] - '0');
            ++p;
        }
        const size_t digits = p - start;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && address[start] == '0'))
            return false;
        ++parts;
        if (parts == 4)
            return p == address.size();
        if (p >= address.size() || address[p] != '.')
            return false;
        ++p;
    }
}

std::optional<uint32_t> ParseDottedQuad(std::string_view address)
{
    if (!IsDottedQuadAddress(address))
        return std::nullopt;
    uint32_t value = 0, part = 0;
    for (char c : address) {
        if (c == '.') {
            value = value << 8 | part;
            part = 0;
        } else {
            part = part * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    return value << 8 | part;
}

std::string DottedQuad(uint32_t address)
{
    std::string text;
    text.reserve(15);
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string(address >> shift & 0xFF);
        if (shift)
            text += '.';
    }
    return text;
}
