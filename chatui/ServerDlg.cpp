/*
 * Shows the server's conversation and passes entered lines to the host as status input. The window
 * keeps its object and text when closed, so it can be written to while hidden.
 */
#include "chatui/ServerDlg.h"

#include "chatui/ChatCtrl.h"
#include "chatui/ChatWindowHost.h"

wxBEGIN_EVENT_TABLE(ServerDlg, ChatBoxDlg)
    EVT_CLOSE(ServerDlg::OnClose)
wxEND_EVENT_TABLE()

ServerDlg::ServerDlg(wxWindow* parent, ChatWindowHost* host, wxWindowID id, const wxString&,
                     const wxPoint& pos, const wxSize& size, long style)
    : ChatBoxDlg(parent, id, "Server Status", pos, size, style,
                 Controls{ID_SERVER_BOX, "ServerBox", wxSize(392, 288), ID_COMMAND_EDIT, "CommandEdit",
                          wxPoint(3, 288), wxSize(385, 21)},
                 nullptr),
      host_(host)
{
}

void ServerDlg::AppendChatText(const std::string& text, ChatStyle style)
{
    ChatBox()->AppendChatText(text, style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView);
}

InputLineOutcome ServerDlg::InputEntered(const std::string& value)
{
    // Without a host the line goes nowhere and the outcome is a default one.
    return host_ ? host_->StatusInputEntered(value) : InputLineOutcome{};
}

void ServerDlg::OnClose(wxCloseEvent&)
{
    // The event is not skipped and Destroy() is not called; destroying the window is left to its
    // owner.
    Hide();
}
