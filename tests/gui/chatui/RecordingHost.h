#pragma once
// A stand-in for the main window that records what the chat windows ask of it.
#include <string>
#include <utility>
#include <vector>

#include "app/UserSettings.h"
#include "chatui/ChatLog.h"
#include "chatui/ChatWindowHost.h"

struct EnteredLine {
    ChatWindowKind kind;
    wxWindow* window;
    std::string target, value;
};

class RecordingHost : public ChatWindowHost {
public:
    const UserSettings& Settings() const override { return settings; }

    void LogChatText(const std::string& name, const std::string& piece) override
    {
        logged.emplace_back(name, piece);
        if (writeLogFiles)
            ::LogChatText(name, piece);
    }

    InputLineResult InputLineEntered(ChatWindowKind kind, wxWindow* window, const std::string& target,
                                     const std::string& value) override
    {
        entered.push_back({kind, window, target, value});
        return answer;
    }

    void PrivateChatRequested(ChannelPage* page, wxTreeItemId item) override
    {
        privateChats.emplace_back(page, item);
    }
    void PrivateWindowClosing(PrivmsgDlg* window) override { closedPrivate.push_back(window); }
    void ChannelRowActivated(const std::string& channel) override { activatedChannels.push_back(channel); }
    void ChannelListClosing(ChannelListDlg* window) override { closedLists.push_back(window); }

    UserSettings settings;
    bool writeLogFiles = false;
    InputLineResult answer{true, true};

    std::vector<std::pair<std::string, std::string>> logged;
    std::vector<EnteredLine> entered;
    std::vector<std::pair<ChannelPage*, wxTreeItemId>> privateChats;
    std::vector<PrivmsgDlg*> closedPrivate;
    std::vector<std::string> activatedChannels;
    std::vector<ChannelListDlg*> closedLists;
};
