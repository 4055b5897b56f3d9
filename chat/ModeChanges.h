#pragma once
// The changes of a channel MODE line, one per mode letter: "+ov abc carol"
// is two changes, op for abc and voice for carol. Each mode that takes an
// argument (by the server's rules) takes the next word in turn; a missing
// argument is empty.
#include <string>
#include <vector>

#include "chat/ServerFeatures.h"

struct ModeChange {
    bool on = true;
    char mode = 0;
    std::string argument;
    bool operator==(const ModeChange&) const = default;
};

// words: the mode string and its arguments (the MODE line's params after
// the channel). At most kMaxModeChanges are read: servers send a few.
std::vector<ModeChange> ReadModeChanges(const std::vector<std::string>& words, const ServerFeatures& features);

inline constexpr std::size_t kMaxModeChanges = 64;
