#pragma once
// The real main window connected to a real IRC server on loopback, with a
// second client to talk to it.
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <fstream>

#include "FrameFixture.h"
#include "IrcTestServer.h"
#include "app/ChatWindows.h"
#include "chat/ChatSession.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/ServerDlg.h"

namespace guitest {

// Everything a chat view shows, lines joined with "\n".
inline std::string ShownText(const ChatCtrl* ctrl)
{
    std::string out;
    const ChatLineStore& store = ctrl->Store();
    for (size_t i = 0; i < store.LineCount(); ++i) {
        if (i)
            out += '\n';
        out.append(store.LineText(i));
    }
    return out;
}

// Types a line into an input line and presses Enter.
inline void TypeLine(wxTextCtrl* input, const std::string& text)
{
    input->ChangeValue(wxString::FromUTF8(text));
    wxCommandEvent ev(wxEVT_TEXT_ENTER, input->GetId());
    ev.SetEventObject(input);
    ev.SetString(input->GetValue());
    input->GetEventHandler()->ProcessEvent(ev);
}

// Answers a text entry dialog with a value (or cancels it).
class AnswerTextEntry : public wxExpectModalBase<wxTextEntryDialog, AnswerTextEntry> {
public:
    explicit AnswerTextEntry(std::string value, int id = wxID_OK) : value_(std::move(value)), id_(id) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        seenCaption = std::string(dlg->GetTitle().utf8_str());
        dlg->SetValue(wxString::FromUTF8(value_));
        return id_;
    }

public:
    mutable std::string seenCaption;

private:
    std::string value_;
    int id_;
};

class ChatTest : public FrameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        server = std::make_unique<IrcTestServer>(GetParam(), "127.0.0.1");
        ASSERT_TRUE(server->Running()) << "could not start " << GetParam();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        server.reset();
    }

    ServerEndpoints Endpoints() const
    {
        ServerEndpoints e = ClosedEndpoints();
        e.host = server->Address();
        e.chatPort = server->Port();
        return e;
    }

    // Starts the program with a stored nickname and waits for registration.
    void StartRegistered(const std::string& nick, bool logChat = false)
    {
        UserSettings s;
        s.Nickname = nick;
        s.LogChat = logChat;
        s.LogPrivateChat = logChat;
        WriteSettings(s);
        MakeFrame(Endpoints());
        ASSERT_TRUE(WaitFor([&] { return frame->Chat()->ChatRegistered(); }, 10000));
    }

    ChatSession& Chat() { return *frame->Chat(); }
    ServerDlg* Status() { return frame->ChatWindowsView()->StatusWindow(); }
    ChannelPage* Page(const std::string& name)
    {
        for (const ChannelEntry& e : Chat().JoinedChannels())
            if (e.name == name)
                return ChatWindows::PageOf(e.page);
        return nullptr;
    }
    PrivmsgDlg* PrivateWindowOf(const std::string& nick)
    {
        for (const PrivateWindow& w : Chat().PrivateWindows())
            if (w.nick == nick)
                return ChatWindows::WindowOf(w.window);
        return nullptr;
    }
    std::vector<std::string> UserLines(ChannelPage* page)
    {
        std::vector<std::string> out;
        wxTreeCtrl* tree = page->UserList();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
             it = tree->GetNextChild(tree->GetRootItem(), cookie))
            out.push_back(std::string(tree->GetItemText(it).utf8_str()));
        return out;
    }
    bool PageShows(ChannelPage* page, const std::string& text)
    {
        return page && ShownText(page->ChatBox()).find(text) != std::string::npos;
    }

    std::unique_ptr<IrcTestServer> server;
};

}  // namespace guitest
