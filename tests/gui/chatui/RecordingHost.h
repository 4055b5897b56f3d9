/*
 * Stands in for the main window behind the chat windows: input lines, requests and closings are
 * appended to vectors in call order, and a test reads them afterwards. Replies come from public
 * fields that the test sets before it acts on a window. Nothing here clears the vectors, so a test
 * with several steps sees the entries of all of them.
 */
#pragma once
// A stand-in for the main window that records what the chat windows ask of it.
#include <string>
#include <utility>
#include <vector>

#include "base/UserSettings.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatLog.h"
#include "chatui/ChatWindowHost.h"
#include "chatui/PrivmsgDlg.h"

// Which kind of window an input line belongs to.
enum class ChatWindowKind { Status, Private, Channel };

// For a status line, window is null and target empty. Otherwise target is a copy of the nickname
// or channel name at the time of entry, so a later rename leaves it as it was.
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
        // Without the leading :: the name would find this method again and recurse without end.
        if (writeLogFiles)
            ::LogChatText(name, piece);
    }

    InputLineOutcome StatusInputEntered(const std::string& value) override
    {
        entered.push_back({ChatWindowKind::Status, nullptr, "", value});
        return answer;
    }
    InputLineOutcome PrivateInputEntered(PrivmsgDlg* window, const std::string& value) override
    {
        entered.push_back({ChatWindowKind::Private, window, window->GetNickname(), value});
        return answer;
    }
    InputLineOutcome ChannelInputEntered(ChannelPage* page, const std::string& value) override
    {
        entered.push_back({ChatWindowKind::Channel, page, page->ChannelName(), value});
        return answer;
    }

    void PrivateChatRequested(ChannelPage* page, wxTreeItemId item) override
    {
        privateChats.emplace_back(page, item);
    }
    void IgnoreRequested(ChannelPage* page, wxTreeItemId item, bool ignore) override
    {
        ignoreRequests.push_back({page, item, ignore});
    }
    // One answer for whichever row is asked about.
    bool UserIgnored(ChannelPage*, wxTreeItemId) override { return userIgnored; }
    void PrivateWindowClosing(PrivmsgDlg* window) override { closedPrivate.push_back(window); }
    void ChannelRowActivated(const std::string& channel) override { activatedChannels.push_back(channel); }
    void ChannelListClosing(ChannelListDlg* window) override { closedLists.push_back(window); }

    UserSettings settings;
    bool writeLogFiles = false;
    struct IgnoreRequest {
        ChannelPage* page;
        wxTreeItemId item;
        bool ignore;
    };
    std::vector<IgnoreRequest> ignoreRequests;
    bool userIgnored = false;
    // Shared by the three input handlers, whichever kind of window calls.
    InputLineOutcome answer{true, true};

    std::vector<std::pair<std::string, std::string>> logged;
    std::vector<EnteredLine> entered;
    std::vector<std::pair<ChannelPage*, wxTreeItemId>> privateChats;
    // Not owned: compare these pointers, since a closed window may already be destroyed.
    std::vector<PrivmsgDlg*> closedPrivate;
    std::vector<std::string> activatedChannels;
    std::vector<ChannelListDlg*> closedLists;
};
