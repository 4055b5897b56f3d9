#pragma once
// The main window's fixed message texts.
namespace StatusTexts {
inline constexpr const char* DisconnectedFromServer = "Disconnected from server.";
inline constexpr const char* ConnectedToServer = "Connected to server.";
inline constexpr const char* DisconnectedFromGlobal = "Disconnected from global server.";
inline constexpr const char* ConnectedToGlobal = "Connected to global server.";
inline constexpr const char* NicknameMustNotBeEmpty = "Nickname must NOT be empty.";
inline constexpr const char* SelectDifferentNickname = "Please select a different nickname.";
}  // namespace StatusTexts
