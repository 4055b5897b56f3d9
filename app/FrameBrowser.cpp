// The main window's side of the server browser: its events and commands,
// the browser's requests, and joining a game.
#include <wx/menu.h>

#include "app/FrameIds.h"
#include "app/VandorClientFrm.h"
#include "browser/ServerBrowser.h"
#include "chat/ChatSession.h"
#include "chatui/WxChatView.h"
#include "launch/GameLauncher.h"

void VandorClientFrm::ShowGlobalLinkState(bool connectingOrConnected)
{
    menuBar_->Enable(ID_MENU_CONNECT_GLOBAL, !connectingOrConnected);
    menuBar_->Enable(ID_MENU_DISCONNECT_GLOBAL, connectingOrConnected);
    toolBar_->ToggleTool(ID_TOOL_GLOBAL, connectingOrConnected);
}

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
    if (const ServerRecord* server = browser_->ServerForRow(row))
        ::JoinGame(server->address, server->port, userSettings_);
}
