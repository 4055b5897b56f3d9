// The main window's side of the server browser: its events and commands,
// the browser's requests, and joining a game.
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <memory>

#include "app/FrameIds.h"
#include "base/WxTextBytes.h"
#include "app/VandorClientFrm.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerFilter.h"
#include "chat/ChatSession.h"
#include "chatui/DesktopNotification.h"
#include "chatui/WxChatView.h"
#include "launch/GameLauncher.h"

void VandorClientFrm::ShowGlobalLinkState(bool connectingOrConnected)
{
    menuBar_->Enable(ID_MENU_CONNECT_GLOBAL, !connectingOrConnected);
    menuBar_->Enable(ID_MENU_DISCONNECT_GLOBAL, connectingOrConnected);
    toolBar_->ToggleTool(ID_TOOL_GLOBAL, connectingOrConnected);
}

void VandorClientFrm::ShowAlertLine(const std::string& text, bool createPage)
{
    // The chat session's rule and time stamp, so that every shown line has
    // the same.
    chat_->ShowAlertLine(text, createPage);
}

void VandorClientFrm::OnGlobalSocketEvent(wxSocketEvent& event)
{
    browser_->OnGlobalSocketEvent(event);
}

void VandorClientFrm::OnQuerySocketEvent(wxSocketEvent& event)
{
    browser_->OnQuerySocketEvent(event);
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
        if (answer == wxID_CANCEL || !server)
            return;
        if (answer == wxID_NO) {
            browser_->WaitForSlot(*server);
            return;
        }
    }
    JoinServer(server->address, server->port);
}

void VandorClientFrm::JoinServer(const std::string& address, const std::string& port)
{
    browser_->GameStarted();
    browser_->NoteJoin(address, port);
    ::JoinGame(address, port, userSettings_);
}

void VandorClientFrm::StartWaitedGame(const std::string& address, const std::string& port)
{
    if (!IsActive()) {
        slotNotification_ = std::make_unique<DesktopNotification>(
            "A slot came free", "Starting Vandor on " + address + ":" + port, [this] { OpenFromTray(); }, [] {});
        slotNotification_->Show();
    }
    browser_->NoteJoin(address, port);
    ::JoinGame(address, port, userSettings_);
}

void VandorClientFrm::ShowBrowserNotice(const std::string& text)
{
    // The status bar comes with the first notice, so that the window keeps
    // its first look until the browser has something to say.
    if (!GetStatusBar()) {
        if (text.empty())
            return;
        wxStatusBar* bar = CreateStatusBar(1, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE, wxID_ANY, "BrowserStatus");
        bar->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            if (browser_ && browser_->WaitingForSlot())
                browser_->CancelSlotWait();
        });
        bar->SetToolTip("Click to cancel waiting for a slot");
    }
    GetStatusBar()->SetStatusText(BytesToWx(text));
    menuBar_->Enable(ID_MENU_CANCEL_SLOT_WAIT, browser_ && browser_->WaitingForSlot());
}

void VandorClientFrm::OnCancelSlotWait(wxCommandEvent&)
{
    browser_->CancelSlotWait();
}
