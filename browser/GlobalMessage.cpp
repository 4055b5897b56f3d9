/*
 * Turns the text of one message into a GlobalMessage. The first byte gives the type and the rest
 * is the payload: a lone number for changed and removed servers, or id, address and port between
 * separators for listed ones. Numbers go through one lenient parser, so a malformed id still gives
 * a value.
 */
#include "GlobalMessage.h"

#include <limits>

namespace {

constexpr char kFieldSeparator = '\xAC';

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t ReadGlobalNumber(std::string_view text)
{
    if (text.empty())
        return -1;
    size_t p = 0;
    while (p < text.size() && IsCSpace(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        // Holding the value at one above kMax serves both signs: -2147483648 is kept as 2147483648
        // and negated to exactly kMin, while the same digits without a sign come down to kMax.
        value = value * 10 + (text[p] - '0');
        if (value > kMax + 1)  // stays clamped from here on; no overflow
            value = kMax + 1;
    }
    if (negative)
        value = -value;
    if (value > kMax)
        return static_cast<int32_t>(kMax);
    if (value < kMin)
        return static_cast<int32_t>(kMin);
    return static_cast<int32_t>(value);
}

int ReadGlobalMessageType(std::string_view message)
{
    if (message.empty())
        return -1;
    return ReadGlobalNumber(message.substr(0, 1));
}

std::optional<GlobalMessage> DecodeGlobalMessage(std::string_view message)
{
    const int type = ReadGlobalMessageType(message);
    // An empty message reads as -1 and leaves here, so substr(1) has a byte to skip.
    if (type < GlobalMessage::Listed || type > GlobalMessage::Removed)
        return std::nullopt;
    const std::string_view payload = message.substr(1);

    GlobalMessage m;
    m.type = static_cast<GlobalMessage::Type>(type);
    if (m.type != GlobalMessage::Listed) {
        m.id = ReadGlobalNumber(payload);
        return m;
    }
    const size_t first = payload.find(kFieldSeparator);
    if (first == std::string_view::npos)
        return std::nullopt;
    // With 12, ab and 80 as the fields, the separators are at 2 and 5 and both lengths come to 2.
    // A further separator would stay in the port.
    const size_t second = payload.find(kFieldSeparator, first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    if (second - first - 1 > kMaxListedField || payload.size() - second - 1 > kMaxListedField)
        return std::nullopt;
    m.id = ReadGlobalNumber(payload.substr(0, first));
    m.address = payload.substr(first + 1, second - first - 1);
    m.port = payload.substr(second + 1);
    return m;
}
