// The main window's side of the chat: the chat menu items and tool, handed
// to the chat session that the chat view holds.
#include "app/VandorClientFrm.h"
#include "chat/ChatSession.h"
#include "chatui/WxChatView.h"

void VandorClientFrm::OnConnectChat(wxCommandEvent&)
{
    ConnectChat();
}

void VandorClientFrm::OnDisconnectChat(wxCommandEvent&)
{
    DisconnectChat();
}

// Pressing the tool in connects and releasing it disconnects, as with the global server's tool.
void VandorClientFrm::OnChatTool(wxCommandEvent& event)
{
    if (event.IsChecked())
        ConnectChat();
    else
        DisconnectChat();
}

// Null while there is no chat view. The commands in this file use the result unchecked, so they
// must not run before the view exists; code that may run earlier has to test it.
ChatSession* VandorClientFrm::Chat() const
{
    return chatView_ ? &chatView_->Session() : nullptr;
}

const std::string& VandorClientFrm::CurrentNick() const
{
    return Chat()->CurrentNick();
}

// Asks the view's link rather than the session, and needs the view as well. The status bar relies
// on this to tell connected from connecting.
bool VandorClientFrm::ChatConnected() const
{
    return chatView_->Link().IsConnected();
}

void VandorClientFrm::ConnectChat()
{
    Chat()->ConnectChat();
}

void VandorClientFrm::NicknameSaved(const std::string& nickname)
{
    Chat()->NicknameSaved(nickname);
}

void VandorClientFrm::DisconnectChat()
{
    Chat()->DisconnectChat();
}

void VandorClientFrm::OnChannelList(wxCommandEvent&)
{
    Chat()->ChannelListCommand();
}

void VandorClientFrm::OnJoinChannel(wxCommandEvent&)
{
    Chat()->JoinChannelCommand();
}

void VandorClientFrm::OnLeaveChannel(wxCommandEvent&)
{
    Chat()->LeaveChannelCommand();
}
