#pragma once
// The user's settings and the byte format of the user data file
// "quenlo_client_userdata": little-endian, no header, strings as a 32-bit
// length followed by their bytes.
#include <cstdint>
#include <optional>
#include <string>

#include "base/WholeFile.h"

struct UserSettings {
    std::string Nickname;
    std::string GamePath;
    std::string GameParameters;
    uint8_t reserved = 0;  // meaningless, but written back exactly as read
    bool FindPathAutomatically = true;
    bool LogChat = false;
    bool LogPrivateChat = false;
    bool UseTextColour = false;
    int32_t TextColourIndex = 1;
    bool UseBackgroundColour = false;
    int32_t BackgroundColourIndex = 0;
    bool BoldText = false;
    bool UnderlineText = false;

    bool operator==(const UserSettings&) const = default;
};

inline constexpr const char* kUserDataFileName = "quenlo_client_userdata";

std::string EncodeUserSettings(const UserSettings& s);

// Returns nothing for bytes that end early or announce a string longer than
// what is left: such a file is treated as absent.
std::optional<UserSettings> DecodeUserSettings(const std::string& bytes);

// File level: nothing when the file cannot be opened or does not decode.
std::optional<UserSettings> ReadUserSettingsFile(const std::string& path);
// Written whole (see WholeFile.h): on failure the old file stays as it was.
FileWriteResult WriteUserSettingsFile(const std::string& path, const UserSettings& s);
