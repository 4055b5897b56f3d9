#pragma once
// Finding web addresses in chat text. Only http://, https://, ftp:// and
// addresses starting with "www." count; an address ends at white space or a
// control byte, and trailing punctuation (. , ; : ! ? ' ") or an unmatched
// closing bracket is not part of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct WebAddress {
    size_t begin = 0;  // byte offsets into the scanned text
    size_t end = 0;
    bool operator==(const WebAddress&) const = default;
};

std::vector<WebAddress> FindWebAddresses(std::string_view text);

// The address to hand to the desktop's handler: "www." addresses get
// "http://" in front, so that the handler never takes one for a file name.
std::string WebAddressToOpen(std::string_view address);
