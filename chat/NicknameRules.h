#pragma once
// Which nicknames a chat server takes: letters, digits and []\`_^{|}-, not
// starting with a digit or "-". A nickname also goes into the registration
// lines and onto the game's command line, where a space or a line break
// would change their meaning.

#include <optional>
#include <string>
#include <string_view>

// Why a nickname cannot be used, as a short sentence; nothing when it can.
std::optional<std::string> NicknameProblem(std::string_view nickname);

// A nickname read from a settings file written before these rules: the
// part before its first space or control byte.
std::string UsableStoredNickname(std::string_view stored);
