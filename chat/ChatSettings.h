#pragma once
// The user settings the chat protocol reads and changes.
#include <string>

class ChatSettings {
public:
    virtual ~ChatSettings() = default;

    virtual std::string Nickname() const = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    // Makes the settings permanent (the user data file).
    virtual void SaveUserSettings() = 0;
    // The format codes put before the user's own plain messages.
    virtual std::string OwnStylePrefix() const = 0;
    // Keeps the ignored nicks (the file of their own); nothing by default.
    virtual void SaveIgnoredNicks(const std::string& /*encoded*/) {}
};
