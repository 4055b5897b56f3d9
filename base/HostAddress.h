#pragma once
// A host name's IPv4 address, by the system's resolver. Blocks for as long
// as the resolver takes: call it off the window's thread (HostLookup).
#include <cstdint>
#include <optional>
#include <string>

// The first IPv4 address of host, in host order; none when it has none or
// the lookup failed.
std::optional<uint32_t> ResolveHostIPv4(const std::string& host);

// The address written as four dotted decimal numbers, or none: such a host
// needs no lookup.
std::optional<uint32_t> NumericIPv4(const std::string& host);
