#pragma once
// The chat's fixed status texts: the chat link's state, written as alert
// lines in the chat windows, and the nickname rules, which the chat's
// nickname prompts and the Options dialog both state.
namespace StatusTexts {
inline constexpr const char* DisconnectedFromServer = "Disconnected from server.";
// Said for a line typed on a channel page while the link is down: the line
// was not sent, so it is not echoed as said.
inline constexpr const char* NotConnected = "Not connected";
inline constexpr const char* ConnectedToServer = "Connected to server.";
inline constexpr const char* NicknameMustNotBeEmpty = "Nickname must NOT be empty.";
inline constexpr const char* SelectDifferentNickname = "Please select a different nickname.";
}  // namespace StatusTexts
