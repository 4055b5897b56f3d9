/*
 * Formats counts and link states into short English texts; the count texts take their numbers
 * through GroupedNumber.
 */
#include "StatusBarText.h"

std::string GroupedNumber(int64_t n)
{
    const bool negative = n < 0;
    std::string digits = std::to_string(n);
    // The sign is cut from the text rather than by negating n, which would overflow for the
    // smallest int64_t.
    if (negative)
        digits.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gets one at i = 1 (6
        // left) and i = 4 (3 left).
        if (i && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string ServerCountText(int64_t listed, int64_t shown, bool filtered)
{
    std::string text = GroupedNumber(listed) + (listed == 1 ? " server" : " servers");
    if (filtered)
        text += ", " + GroupedNumber(shown) + " shown";
    return text;
}

std::string LinkText(const std::string& name, LinkDisplay state, const std::string& since)
{
    switch (state) {
    case LinkDisplay::Connected: return name + ": connected";
    case LinkDisplay::Connecting: return name + ": connecting";
    case LinkDisplay::Disconnected: break;
    }
    return name + ": disconnected" + (since.empty() ? "" : " at " + since);
}

std::string QueryProgressText(int64_t done, int64_t total)
{
    if (total <= 0 || done >= total)
        return "";
    return "queried " + GroupedNumber(done < 0 ? 0 : done) + " of " + GroupedNumber(total);
}
