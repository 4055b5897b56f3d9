/*
 * Keeps each channel's user list and its nick index in step. The index maps a folded nick to a
 * serial, not to a position, so removing a user leaves the other index entries valid. A lookup
 * goes from nick to serial through the index, then from serial to position by binary search.
 */
#include "chat/JoinedChannels.h"

#include <algorithm>

namespace {

std::optional<std::size_t> IndexOfSerial(const ChannelEntry& entry, std::uint64_t serial)
{
    // Serials rise along the list but may have gaps: after removing 1 from 0, 1, 2, a search for 1
    // stops at 2, and the comparison below turns that into no result.
    const auto it = std::lower_bound(entry.users.begin(), entry.users.end(), serial,
                                     [](const ChannelUser& u, std::uint64_t s) { return u.serial < s; });
    if (it == entry.users.end() || it->serial != serial)
        return std::nullopt;
    return static_cast<std::size_t>(it - entry.users.begin());
}

void Unindex(ChannelEntry& entry, const ChannelUser& user)
{
    // The key is folded from the user's current nick, so this must run before the nick or the
    // mapping changes. Comparing serials removes the right entry when two users share a nick.
    auto [it, end] = entry.userIndex.equal_range(FoldName(user.nick, entry.caseMapping));
    for (; it != end; ++it)
        if (it->second == user.serial) {
            entry.userIndex.erase(it);
            return;
        }
}

}  // namespace

std::optional<std::size_t> FindChannel(const std::vector<ChannelEntry>& channels, std::string_view name,
                                       CaseMapping mapping)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (SameName(channels[i].name, name, mapping))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindChannelByPage(const std::vector<ChannelEntry>& channels, PageHandle page)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].page == page)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindUser(const ChannelEntry& entry, const std::string& nick)
{
    // The first match is the one with the smallest serial; a nick is
    // listed twice only when a server announced it twice.
    auto [it, end] = entry.userIndex.equal_range(FoldName(nick, entry.caseMapping));
    if (it == end)
        return std::nullopt;
    // The multimap gives equal keys in no useful order, so the smallest serial is searched for.
    std::uint64_t first = it->second;
    for (++it; it != end; ++it)
        first = std::min(first, it->second);
    return IndexOfSerial(entry, first);
}

std::optional<std::size_t> FindUserByItem(const ChannelEntry& entry, UserItemHandle item)
{
    for (std::size_t i = 0; i < entry.users.size(); ++i)
        if (entry.users[i].item == item)
            return i;
    return std::nullopt;
}

void AddUser(ChannelEntry& entry, std::string nick, UserItemHandle item, std::string prefix)
{
    // Serials are not reused, not even after ClearUsers, so appending always keeps the list sorted
    // by serial.
    const std::uint64_t serial = entry.nextSerial++;
    entry.userIndex.emplace(FoldName(nick, entry.caseMapping), serial);
    // Copied before prefix is moved from in the next statement.
    std::string held = prefix;
    entry.users.push_back(ChannelUser{std::move(nick), item, std::move(prefix), std::move(held), serial});
}

void RemoveUser(ChannelEntry& entry, std::size_t index)
{
    if (index >= entry.users.size())
        return;
    Unindex(entry, entry.users[index]);
    entry.users.erase(entry.users.begin() + static_cast<std::ptrdiff_t>(index));
}

void RenameUser(ChannelEntry& entry, std::size_t index, std::string nick)
{
    if (index >= entry.users.size())
        return;
    ChannelUser& user = entry.users[index];
    // Must come before the new nick is stored, or the old key could no longer be found.
    Unindex(entry, user);
    user.nick = std::move(nick);
    // The serial stays the same, so the user keeps their place in the list.
    entry.userIndex.emplace(FoldName(user.nick, entry.caseMapping), user.serial);
}

void ClearUsers(ChannelEntry& entry)
{
    entry.users.clear();
    entry.userIndex.clear();
}

void SetCaseMapping(ChannelEntry& entry, CaseMapping mapping)
{
    if (entry.caseMapping == mapping)
        return;
    entry.caseMapping = mapping;
    // The old keys were folded under the previous mapping and may not match any more. Users, their
    // order and serials stay as they are.
    entry.userIndex.clear();
    for (const ChannelUser& user : entry.users)
        entry.userIndex.emplace(FoldName(user.nick, mapping), user.serial);
}
