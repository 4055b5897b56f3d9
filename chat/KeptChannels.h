#pragma once
// The channels kept from one run to the next, in the file "quenlo_channels":
// text lines ending in LF (a CR before it is dropped), the names as raw
// bytes, one a line, in page order. A line "rejoin=no" turns off joining
// them at start (the Options check box "Rejoin channels at start"), a line
// "rejoin=yes" turns it on; on is the default, and no channel name can be
// either line (names start with "#", "&", "+" or "!").
//
// The file is the user's and may be edited or damaged: the reader keeps at
// most kMaxKeptChannels names of at most kMaxKeptNameLength bytes, skips
// lines that could not be a name in a JOIN (empty, a space, comma or NUL),
// and never fails.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kKeptChannelsFileName = "quenlo_channels";
inline constexpr std::size_t kMaxKeptChannels = 100;
inline constexpr std::size_t kMaxKeptNameLength = 200;
// More than a full file can hold; the rest of a longer file is not read.
inline constexpr std::size_t kMaxKeptChannelsFileSize = 64 * 1024;

struct KeptChannels {
    bool rejoinAtStart = true;
    std::vector<std::string> channels;

    bool operator==(const KeptChannels&) const = default;
};

std::string EncodeKeptChannels(const KeptChannels& kept);
KeptChannels DecodeKeptChannels(std::string_view bytes);
