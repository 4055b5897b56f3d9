// The main window's side of the server browser: its events and commands,
// the browser's requests, and joining a game.
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/datetime.h>
#include <wx/statusbr.h>

#include <memory>

#include "app/FrameIds.h"
#include "base/WxTextBytes.h"
#include "app/VandorClientFrm.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerFilter.h"
#include "browser/ServerListCtrl.h"
#include "browser/StatusBarText.h"
#include "chat/ChatSession.h"
#include "chatui/DesktopNotification.h"
#include "chatui/WindowSystem.h"
#include "chatui/WxChatView.h"
#include "launch/GameLauncher.h"

// The time is noted only when the link is down, for the status bar to show beside that state.
void VandorClientFrm::ShowGlobalLinkState(bool connectingOrConnected)
{
    if (!connectingOrConnected)
        globalDownAt_ = LocalTimeNow();
    menuBar_->Enable(ID_MENU_CONNECT_GLOBAL, !connectingOrConnected);
    menuBar_->Enable(ID_MENU_DISCONNECT_GLOBAL, connectingOrConnected);
    toolBar_->ToggleTool(ID_TOOL_GLOBAL, connectingOrConnected);
}

// Both menu commands work in this state. The tool stays pressed, so the next click releases it and
// OnGlobalTool disconnects.
void VandorClientFrm::ShowGlobalLinkWaiting()
{
    menuBar_->Enable(ID_MENU_CONNECT_GLOBAL, true);
    menuBar_->Enable(ID_MENU_DISCONNECT_GLOBAL, true);
    toolBar_->ToggleTool(ID_TOOL_GLOBAL, true);
}

void VandorClientFrm::ShowAlertLine(const std::string& text, bool createPage)
{
    // The chat session's rule and time stamp, so that every shown line has
    // the same.
    Chat()->ShowAlertLine(text, createPage);
}

void VandorClientFrm::OnConnectGlobal(wxCommandEvent&)
{
    browser_->ConnectGlobalServer();
}

void VandorClientFrm::OnDisconnectGlobal(wxCommandEvent&)
{
    browser_->DisconnectGlobalServer();
}

void VandorClientFrm::OnGlobalTool(wxCommandEvent& event)
{
    // A toggle tool's event carries the state after the click: pressed means connect.
    if (event.IsChecked())
        browser_->ConnectGlobalServer();
    else
        browser_->DisconnectGlobalServer();
}

void VandorClientFrm::OnRefresh(wxCommandEvent&)
{
    browser_->RefreshServers();
}

void VandorClientFrm::OnJoinGame(wxCommandEvent&)
{
    JoinGame(browser_->RowToJoin());
}

void VandorClientFrm::OnServerSelected(wxListEvent& event)
{
    browser_->OnServerSelected(event);
}

void VandorClientFrm::OnServerDeselected(wxListEvent& event)
{
    browser_->OnServerDeselected(event);
}

void VandorClientFrm::OnServerActivated(wxListEvent& event)
{
    JoinGame(event.GetIndex());
}

// A negative row, or one with no server behind it, ends quietly. Only a server whose last status
// says it is full leads to the question; any other is joined at once.
void VandorClientFrm::JoinGame(long row)
{
    if (row < 0)
        return;
    const ServerRecord* server = browser_->ServerForRow(row);
    if (!server)
        return;
    if (IsServerFull(server->status)) {
        wxMessageDialog ask(this,
                            "The last reply of " + BytesToWx(std::string(server->status.Field(StatusField::HostName))) +
                                " says it is full.",
                            "Join Game", wxYES_NO | wxCANCEL | wxICON_QUESTION);
        ask.SetYesNoCancelLabels("&Join anyway", "&Wait for a slot", "&Cancel");
        const int answer = ask.ShowModal();
        // The server may have gone while the question was open.
        server = browser_->ServerForRow(row);
        // "Join anyway" is the Yes button and falls through to the join below, while "Wait for a
        // slot" is No. The server pointer is fetched anew above because the modal dialog handles
        // events while it is open.
        if (answer == wxID_CANCEL || !server)
            return;
        if (answer == wxID_NO) {
            browser_->WaitForSlot(*server);
            return;
        }
    }
    JoinServer(server->address, server->port);
}

// The launch goes to the global JoinGame, which takes an address. Without the leading colons the
// name would mean the member that takes a row.
void VandorClientFrm::JoinServer(const std::string& address, const std::string& port)
{
    browser_->GameStarted();
    browser_->NoteJoin(address, port);
    ::JoinGame(address, port, userSettings_);
}

// The notification is shown only if the window is not active, and the game starts either way.
// Keeping it in a member lets it outlive this call, and a later one replaces it.
void VandorClientFrm::StartWaitedGame(const std::string& address, const std::string& port)
{
    if (!IsActive()) {
        slotNotification_ = std::make_unique<DesktopNotification>(
            "A slot came free", "Starting Vandor on " + address + ":" + port,
            [this](const std::string& token) {
                // The token from the click is handed over before the window is brought up, so that
                // it can count for that activation.
                WindowSystem::UseActivationToken(*this, token.c_str());
                OpenFromTray();
            },
            [] {});
        slotNotification_->Show();
    }
    browser_->NoteJoin(address, port);
    ::JoinGame(address, port, userSettings_);
}

void VandorClientFrm::ShowBrowserNotice(const std::string& text)
{
    // The status bar is off until the user turns it on or the browser has
    // something to say, so that the window keeps its first look.
    notice_ = text;
    // Empty text does not create a bar, but it does clear the first field of one that is there.
    if (!GetStatusBar() && !text.empty())
        ShowStatusBar(true);
    if (wxStatusBar* bar = GetStatusBar())
        bar->SetStatusText(BytesToWx(text), 0);
    // The cancel command follows the browser's state at each notice, and is off while there is no
    // browser.
    menuBar_->Enable(ID_MENU_CANCEL_SLOT_WAIT, browser_ && browser_->WaitingForSlot());
}

void VandorClientFrm::ShowStatusBar(bool on)
{
    // Set before the early return, so that the menu mark is right even when the bar already is as
    // asked.
    menuBar_->Check(ID_MENU_STATUS_BAR, on);
    if (on == (GetStatusBar() != nullptr))
        return;
    if (!on) {
        // The timer runs only while there is a bar. The frame lets go of the bar before it is
        // destroyed, and the size event then lays the window out over the freed space.
        statusTimer_.Stop();
        wxStatusBar* bar = GetStatusBar();
        SetStatusBar(nullptr);
        bar->Destroy();
        SendSizeEvent();
        return;
    }
    wxStatusBar* bar = CreateStatusBar(5, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE, wxID_ANY,
                                       "BrowserStatus");
    // Negative widths are shares of the free width: 4+3+3+2+2 makes 14, so the notice field gets
    // 4/14 of it.
    const int widths[] = {-4, -3, -3, -2, -2};
    bar->SetStatusWidths(5, widths);
    // A click anywhere on the bar cancels a running wait for a slot, and otherwise does nothing
    // more than usual.
    bar->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (browser_ && browser_->WaitingForSlot())
            browser_->CancelSlotWait();
    });
    // The last notice is kept while the bar is off, so a new bar shows it at once instead of
    // waiting for the next one.
    bar->SetStatusText(BytesToWx(notice_), 0);
    UpdateStatusBar();
    statusTimer_.Start(500);
}

void VandorClientFrm::UpdateStatusBar()
{
    wxStatusBar* bar = GetStatusBar();
    // Does nothing without a bar or a browser, so it may be called at any time.
    if (!bar || !browser_)
        return;
    const ServerDirectory& directory = browser_->Directory();
    const int64_t listed = directory.Count();
    bar->SetStatusText(BytesToWx(ServerCountText(listed, serverList_->RowCount(), true)), 1);
    LinkDisplay global = LinkDisplay::Disconnected;
    switch (browser_->Session().State()) {
    case BrowserSession::LinkState::Connected: global = LinkDisplay::Connected; break;
    case BrowserSession::LinkState::Connecting: global = LinkDisplay::Connecting; break;
    case BrowserSession::LinkState::Disconnected: break;
    }
    bar->SetStatusText(BytesToWx(LinkText("Global server", global, globalDownAt_)), 2);
    // Chat has no third state of its own here: commands switched on without a connection are shown
    // as connecting.
    const LinkDisplay chat = ChatConnected() ? LinkDisplay::Connected
                             : chatCommandsOn_ ? LinkDisplay::Connecting
                                               : LinkDisplay::Disconnected;
    bar->SetStatusText(BytesToWx(LinkText("Chat", chat, chatDownAt_)), 3);
    // Open queries are those waiting plus those sent. With 40 servers listed and 10 open, the text
    // gets 30 of 40; with none open the total passed is 0.
    const auto open = static_cast<int64_t>(browser_->WaitingQueries() + browser_->OutstandingQueries());
    bar->SetStatusText(BytesToWx(QueryProgressText(listed - open, open ? listed : 0)), 4);
}

std::string VandorClientFrm::LocalTimeNow()
{
    return std::string(wxDateTime::Now().Format("%H:%M").utf8_str());
}

void VandorClientFrm::OnCancelSlotWait(wxCommandEvent&)
{
    browser_->CancelSlotWait();
}
