#pragma once
// The browser's fixed status texts, written as alert lines in the chat
// windows when the global server link comes up or goes down.
namespace BrowserTexts {
inline constexpr const char* ConnectedToGlobal = "Connected to global server.";
inline constexpr const char* DisconnectedFromGlobal = "Disconnected from global server.";
}  // namespace BrowserTexts
