#pragma once
// The real main window connected to a real IRC server on loopback, with a
// second client to talk to it.
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>

#include "FrameFixture.h"
#include "IrcTestServer.h"
#include "chat/ChatSession.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/ServerDlg.h"
#include "chatui/WxChatView.h"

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

// The lines of a chat view as the user reads them, each without its
// "[hh:mm:ss] " stamp (a line that has none is kept whole).
inline std::vector<std::string> ShownLines(const ChatCtrl* ctrl)
{
    static const std::regex stamp(R"(^\[\d\d:\d\d:\d\d\] )");
    std::vector<std::string> out;
    const ChatLineStore& store = ctrl->Store();
    for (size_t i = 0; i < store.LineCount(); ++i)
        out.push_back(std::regex_replace(std::string(store.LineText(i)), stamp, "",
                                         std::regex_constants::format_first_only));
    return out;
}

// How many shown lines read exactly `text` once their stamp is taken off.
inline size_t CountLines(const ChatCtrl* ctrl, const std::string& text)
{
    const std::vector<std::string> lines = ShownLines(ctrl);
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}
inline bool ShowsLine(const ChatCtrl* ctrl, const std::string& text) { return CountLines(ctrl, text) > 0; }

// The shown lines from index `from` on.
inline std::vector<std::string> LinesSince(const ChatCtrl* ctrl, size_t from)
{
    std::vector<std::string> lines = ShownLines(ctrl);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
    return lines;
}

// A time parameter of a reply (seconds since 1970) as the program shows it.
inline std::string LocalTimeText(const std::string& seconds, const char* format)
{
    const std::time_t t = static_cast<std::time_t>(std::stoll(seconds));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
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

// Answers a message box with OK and keeps what it said.
class AnswerMessageBox : public wxExpectModalBase<wxMessageDialog, AnswerMessageBox> {
protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        seenMessage = std::string(dlg->GetMessage().utf8_str());
        seenCaption = std::string(dlg->GetTitle().utf8_str());
        return wxID_OK;
    }

public:
    mutable std::string seenMessage, seenCaption;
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
        // Nothing listens for the global link: its failure (and the
        // Notification page it may open) is over before a test looks at pages.
        ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "Disconnected from global server."); }));
    }

    // The user's close button on a tab: the frame hears of it, then the
    // notebook deletes the page.
    void CloseTab(wxWindow* page)
    {
        wxAuiNotebook* book = frame->ChatNotebook();
        const int index = book->GetPageIndex(page);
        ASSERT_NE(index, wxNOT_FOUND);
        wxAuiNotebookEvent ev(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
        ev.SetSelection(index);
        ev.SetEventObject(book);
        book->GetEventHandler()->ProcessEvent(ev);
        if (ev.IsAllowed())
            book->DeletePage(static_cast<size_t>(index));
    }

    // A command of the menu bar, chosen as the user would (disabled items do nothing).
    bool ChooseMenu(const char* menu, const char* item)
    {
        const int id = frame->GetMenuBar()->FindMenuItem(menu, item);
        return id != wxNOT_FOUND && frame->ProcessCommand(id);
    }

    ChatSession& Chat() { return *frame->Chat(); }
    ServerDlg* Status() { return frame->WxView()->StatusWindow(); }
    ChannelPage* Page(const std::string& name)
    {
        for (const ChannelEntry& e : Chat().JoinedChannels())
            if (e.name == name)
                return WxChatView::PageOf(e.page);
        return nullptr;
    }
    PrivmsgDlg* PrivateWindowOf(const std::string& nick)
    {
        for (const PrivateWindow& w : Chat().PrivateWindows())
            if (w.nick == nick)
                return WxChatView::WindowOf(w.window);
        return nullptr;
    }
    std::string Caption(ChannelPage* page)
    {
        const int index = frame->ChatNotebook()->GetPageIndex(page);
        return index == wxNOT_FOUND ? std::string()
                                    : std::string(frame->ChatNotebook()->GetPageText(static_cast<size_t>(index)).utf8_str());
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
    wxTreeItemId UserItem(ChannelPage* page, const std::string& text)
    {
        wxTreeCtrl* tree = page->UserList();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
             it = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (std::string(tree->GetItemText(it).utf8_str()) == text)
                return it;
        return {};
    }
    bool PageShows(ChannelPage* page, const std::string& text)
    {
        return page && ShownText(page->ChatBox()).find(text) != std::string::npos;
    }

    std::unique_ptr<IrcTestServer> server;
};

}  // namespace guitest
