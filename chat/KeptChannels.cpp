/*
 * Writes the rejoin choice and the channel names as lines of text and reads them back, with one
 * name check shared by both directions.
 */
#include "chat/KeptChannels.h"

#include "base/TextLines.h"

namespace {

constexpr std::string_view kRejoinOn = "rejoin=yes";
constexpr std::string_view kRejoinOff = "rejoin=no";

bool CouldBeChannel(std::string_view line)
{
    // The length 4 is needed because the literal contains a NUL; without it the set would end
    // there and CR would pass.
    return !line.empty() && line.size() <= kMaxKeptNameLength &&
           line.find_first_of(std::string_view(" ,\0\r", 4)) == std::string_view::npos;
}

}  // namespace

std::string EncodeKeptChannels(const KeptChannels& kept)
{
    std::string out(kept.rejoinAtStart ? kRejoinOn : kRejoinOff);
    out += '\n';
    // LF is tested only here, as a name containing one would be read back as two lines.
    for (const std::string& name : kept.channels)
        if (CouldBeChannel(name) && name.find('\n') == std::string::npos) {
            out += name;
            out += '\n';
        }
    return out;
}

KeptChannels DecodeKeptChannels(std::string_view bytes)
{
    KeptChannels kept;
    if (bytes.size() > kMaxKeptChannelsFileSize)
        bytes = bytes.substr(0, kMaxKeptChannelsFileSize);
    ForEachTextLine(bytes, [&](std::string_view line) {
        // If both rejoin lines occur, the later one wins.
        if (line == kRejoinOn)
            kept.rejoinAtStart = true;
        else if (line == kRejoinOff)
            kept.rejoinAtStart = false;
        else if (CouldBeChannel(line) && kept.channels.size() < kMaxKeptChannels)
            kept.channels.emplace_back(line);
    });
    return kept;
}
