#pragma once
// The registry reader of the Windows game host, through wxRegKey.
#include <optional>
#include <string>

// See RegistryTextReader (WindowsGameHost.h).
std::optional<std::string> ReadCurrentUserRegistryText(const std::string& key, const std::string& value);
