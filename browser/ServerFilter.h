#pragma once
// Which servers the server list shows, and the keys it orders them by. Text
// is compared as the list shows it (valid UTF-8 as UTF-8, other bytes as
// Windows-1252) with letter case folded; numbers as the numbers the fields
// start with.
#include <cstdint>
#include <string>
#include <string_view>

#include "browser/StoredStatus.h"

struct ServerFilter {
    std::string text;  // as typed (UTF-8); empty: any server
    bool hideFull = false;
    bool hideEmpty = false;
    bool openOnly = false;
    int pingBelow = 0;  // milliseconds; 0: any ping
    bool favouritesOnly = false;  // decided by the list's order, which knows them

    // True when some server could be left out.
    bool Active() const
    {
        return !text.empty() || hideFull || hideEmpty || openOnly || pingBelow > 0 || favouritesOnly;
    }
    bool operator==(const ServerFilter&) const = default;
};

// The shown text of these bytes, letter case folded (Latin, Greek and
// Cyrillic letters), for comparisons that ignore case.
std::string FoldedShownText(std::string_view bytes);

// The number a field starts with (leading spaces skipped, an optional minus
// sign, then digits), or kNoNumber when it starts with none.
inline constexpr int64_t kNoNumber = INT64_MIN;
int64_t LeadingNumber(std::string_view field);

// A server is full when its players reach a maximum above 0.
bool IsFullCount(std::string_view players, std::string_view maximum);
bool IsServerFull(const StoredStatus& status);

// A filter made ready for testing many servers: its text folded once.
class ServerMatcher {
public:
    explicit ServerMatcher(const ServerFilter& filter);
    // Whether the server passes: its name, mode or world, or one of its
    // players' names, contains the text, and it passes every toggle.
    bool Matches(const StoredStatus& status) const;

private:
    bool TextMatches(std::string_view field) const;

    ServerFilter filter_;
    std::string needle_;
    mutable std::string scratch_;
};

// What the server list orders a server by in a column: text columns by
// their folded text, Players by the number of players, Ping by the ping.
struct ServerSortKey {
    int64_t number = 0;
    std::string text;
};
ServerSortKey SortKeyOf(const StoredStatus& status, int column);
