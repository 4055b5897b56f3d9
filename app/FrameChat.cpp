// The main window's side of the chat: the chat socket's events, the chat
// commands, the notebook's events and the chat windows' requests, all handed
// to the chat session.
#include "app/VandorClientFrm.h"
#include "chat/ChatSession.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatLog.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/WxChatView.h"

void VandorClientFrm::OnConnectChat(wxCommandEvent&)
{
    ConnectChat();
}

void VandorClientFrm::OnDisconnectChat(wxCommandEvent&)
{
    DisconnectChat();
}

void VandorClientFrm::OnChatTool(wxCommandEvent& event)
{
    if (event.IsChecked())
        ConnectChat();
    else
        DisconnectChat();
}

const std::string& VandorClientFrm::CurrentNick() const
{
    return chat_->CurrentNick();
}

bool VandorClientFrm::ChatConnected() const
{
    return chatView_->Link().IsConnected();
}

void VandorClientFrm::ConnectChat()
{
    chat_->ConnectChat();
}

void VandorClientFrm::DisconnectChat()
{
    chat_->DisconnectChat();
}

void VandorClientFrm::OnChatSocketEvent(wxSocketEvent& event)
{
    chatView_->HandleSocketEvent(event);
}

void VandorClientFrm::OnChannelList(wxCommandEvent&)
{
    chat_->ChannelListCommand();
}

void VandorClientFrm::OnJoinChannel(wxCommandEvent&)
{
    chat_->JoinChannelCommand();
}

void VandorClientFrm::OnLeaveChannel(wxCommandEvent&)
{
    chat_->LeaveChannelCommand();
}

ChannelPage* VandorClientFrm::CreateNotificationPage()
{
    return WxChatView::PageOf(chatView_->CreateNotificationPage());
}

void VandorClientFrm::OnPageClose(wxAuiNotebookEvent& event)
{
    auto* page = dynamic_cast<ChannelPage*>(chatNotebook_->GetPage(static_cast<size_t>(event.GetSelection())));
    if (page) {
        chatView_->PageClosing(page);
        chatLogs_.Flush();
        chat_->ChannelPageClosed(WxChatView::HandleOf(page), page->ChannelName(), page->IsNotification());
    }
    event.Skip();
}

void VandorClientFrm::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (!ScrollChannelPageToEnd(chatNotebook_->GetCurrentPage()))
        event.Skip();
}

// --- chat windows' requests ---

void VandorClientFrm::LogChatText(const std::string& name, const std::string& piece)
{
    chatLogs_.Append(name, piece);
}

InputLineOutcome VandorClientFrm::StatusInputEntered(const std::string& value)
{
    return chat_->StatusInputEntered(value);
}

InputLineOutcome VandorClientFrm::PrivateInputEntered(PrivmsgDlg* window, const std::string& value)
{
    return chat_->PrivateInputEntered(WxChatView::HandleOf(window), window->GetNickname(), value);
}

InputLineOutcome VandorClientFrm::ChannelInputEntered(ChannelPage* page, const std::string& value)
{
    return chat_->ChannelInputEntered(WxChatView::HandleOf(page), page->ChannelName(), page->IsNotification(), value);
}

void VandorClientFrm::PrivateChatRequested(ChannelPage* page, wxTreeItemId item)
{
    chat_->PrivateChatRequested(WxChatView::HandleOf(page),
                                static_cast<UserItemHandle>(reinterpret_cast<std::uintptr_t>(item.GetID())));
}

void VandorClientFrm::PrivateWindowClosing(PrivmsgDlg* window)
{
    chat_->PrivateWindowClosed(WxChatView::HandleOf(window));
    chatLogs_.Flush();
}

void VandorClientFrm::ChannelRowActivated(const std::string& channel)
{
    chat_->ChannelRowActivated(channel);
}

void VandorClientFrm::ChannelListClosing(ChannelListDlg* window)
{
    chatView_->ChannelListClosing(window);
}
