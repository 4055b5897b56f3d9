#pragma once
// The joined channels: one entry per channel page, in order of joining, each
// with the channel's users in the order its user list shows them. Names
// compare as the server compares them (its case mapping); lookups take the
// first match.
//
// A channel can hold many thousands of users, and every line about a user
// looks the user up: the users are indexed by nick, and changes to the list
// go through the functions below so that the index stays right.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/ChatHandles.h"
#include "chat/NameCase.h"

struct ChannelUser {
    std::string nick;
    UserItemHandle item{};  // the user's line in the page's user list
    std::string prefix;     // the highest ranked of held: "@", "~", "&", "%", "+" or empty
    std::string held;       // every prefix symbol the user holds, e.g. "@+"
    // Increases along the list, so that a user is found by binary search.
    std::uint64_t serial = 0;
};

struct ChannelEntry {
    PageHandle page{};
    std::string name;
    std::vector<ChannelUser> users;
    // folded nick -> serial of each user with that nick.
    std::unordered_multimap<std::string, std::uint64_t> userIndex;
    std::uint64_t nextSerial = 0;
    CaseMapping caseMapping = CaseMapping::Rfc1459;
};

std::optional<std::size_t> FindChannel(const std::vector<ChannelEntry>& channels, std::string_view name,
                                       CaseMapping mapping);
std::optional<std::size_t> FindChannelByPage(const std::vector<ChannelEntry>& channels, PageHandle page);
std::optional<std::size_t> FindUser(const ChannelEntry& entry, const std::string& nick);
std::optional<std::size_t> FindUserByItem(const ChannelEntry& entry, UserItemHandle item);

// Appends a user to the end of the list.
void AddUser(ChannelEntry& entry, std::string nick, UserItemHandle item, std::string prefix);
// Takes the user at index out of the list.
void RemoveUser(ChannelEntry& entry, std::size_t index);
void RenameUser(ChannelEntry& entry, std::size_t index, std::string nick);
void ClearUsers(ChannelEntry& entry);
// Indexes the users again under another case mapping.
void SetCaseMapping(ChannelEntry& entry, CaseMapping mapping);
