#pragma once
// The texts of the main window's status bar: how many servers are listed
// and shown, the state of a link, and how far the status queries are.
#include <cstdint>
#include <string>

// 1234567 as "1,234,567".
std::string GroupedNumber(int64_t n);

// "1,234 servers, 87 shown"; without a filter the shown count is left out.
std::string ServerCountText(int64_t listed, int64_t shown, bool filtered);

enum class LinkDisplay { Disconnected, Connecting, Connected };
// "Global server: connected", "Chat: disconnected at 04:41" (since: the
// local time of the loss as text, empty when there was none).
std::string LinkText(const std::string& name, LinkDisplay state, const std::string& since);

// "queried 840 of 1,234" while queries are out, else empty.
std::string QueryProgressText(int64_t done, int64_t total);
