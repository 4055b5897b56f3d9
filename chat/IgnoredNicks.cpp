/*
 * Keeps a bounded list of nicks in the order they were added and converts it to and from file
 * text. Add is the only way in, for the user's nicks and for Decode's lines alike, so every stored
 * nick meets the same rules.
 */
#include "chat/IgnoredNicks.h"

#include "base/TextLines.h"

#include <algorithm>

namespace {

bool CouldBeNick(std::string_view nick)
{
    // The explicit length 5 keeps the NUL in the set. Refusing LF matters to Encode, which ends
    // each nick with one.
    return !nick.empty() && nick.size() <= kMaxIgnoredNickLength &&
           nick.find_first_of(std::string_view(" ,\r\n\0", 5)) == std::string_view::npos;
}

}  // namespace

bool IgnoredNicks::Contains(std::string_view nick, CaseMapping mapping) const
{
    return std::any_of(nicks_.begin(), nicks_.end(), [&](const std::string& n) { return SameName(n, nick, mapping); });
}

bool IgnoredNicks::Add(std::string_view nick, CaseMapping mapping)
{
    if (!CouldBeNick(nick) || nicks_.size() >= kMaxIgnoredNicks || Contains(nick, mapping))
        return false;
    nicks_.emplace_back(nick);
    return true;
}

bool IgnoredNicks::Remove(std::string_view nick, CaseMapping mapping)
{
    const auto it =
        std::find_if(nicks_.begin(), nicks_.end(), [&](const std::string& n) { return SameName(n, nick, mapping); });
    if (it == nicks_.end())
        return false;
    nicks_.erase(it);
    return true;
}

std::string IgnoredNicks::Encode() const
{
    std::string out;
    for (const std::string& nick : nicks_) {
        out += nick;
        out += '\n';
    }
    return out;
}

IgnoredNicks IgnoredNicks::Decode(std::string_view bytes, CaseMapping mapping)
{
    IgnoredNicks list;
    // A full list takes at most 1000 * 65 = 65000 bytes, well below this limit of 131072.
    if (bytes.size() > kMaxIgnoredNicksFileSize)
        bytes = bytes.substr(0, kMaxIgnoredNicksFileSize);
    ForEachTextLine(bytes, [&](std::string_view line) { list.Add(line, mapping); });
    return list;
}
