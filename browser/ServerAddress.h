#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True for an IPv4 address in the form a socket layer prints for a
// sender: four decimal numbers 0..255 without leading zeros, separated by
// dots. Status replies are matched against the sender in this form, so a
// server announced in any other form (a host name, "127.1") can never be
// matched; it is not queried either, which also keeps host name lookups
// off the GUI thread.
bool IsDottedQuadAddress(std::string_view address);

// The address as a 32-bit number in host order (the first part in the top
// byte), for an address that IsDottedQuadAddress accepts; else nothing.
std::optional<uint32_t> ParseDottedQuad(std::string_view address);

// The dotted form a socket layer prints for this address.
std::string DottedQuad(uint32_t address);
