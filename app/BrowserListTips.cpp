#include "app/BrowserListTips.h"

#include "app/VandorClientFrm.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerListTips.h"
#include "chat/ChatSession.h"
#include "chat/PlayersInChat.h"

BrowserListTips::BrowserListTips(VandorClientFrm& frame) : frame_(frame)
{
    serverTips_ = std::make_unique<ListCellTips>(
        frame.ServerList(), [this](long row, int column, bool cut) { return ServerTip(row, column, cut); });
    playerTips_ = std::make_unique<ListCellTips>(
        frame.PlayerList(), [this](long row, int column, bool cut) { return PlayerTip(row, column, cut); });
    frame.PlayerList()->Bind(wxEVT_LIST_ITEM_ACTIVATED, &BrowserListTips::OnPlayerActivated, this);
}

std::optional<std::string> BrowserListTips::ChatUserOfPlayerRow(long row) const
{
    ChatSession* chat = frame_.Chat();
    wxListCtrl* players = frame_.PlayerList();
    if (!chat || row < 0 || row >= players->GetItemCount())
        return std::nullopt;
    return ChatUserForPlayer(chat->JoinedChannels(), players->GetItemText(row, 0).utf8_string(),
                             chat->CurrentNick());
}

std::string BrowserListTips::ServerTip(long row, int column, bool cut) const
{
    const ServerRecord* server = frame_.Browser() ? frame_.Browser()->ServerForRow(row) : nullptr;
    if (!server)
        return "";
    return ServerCellTip(column, frame_.ServerList()->GetItemText(row, column).utf8_string(), cut,
                         server->status.Field(StatusField::GameMode));
}

std::string BrowserListTips::PlayerTip(long row, int column, bool cut) const
{
    std::string tip;
    if (cut)
        tip = frame_.PlayerList()->GetItemText(row, column).utf8_string();
    if (const auto nick = ChatUserOfPlayerRow(row)) {
        if (!tip.empty())
            tip += "\n";
        tip += PlayerInChatTip(*nick);
    }
    return tip;
}

void BrowserListTips::OnPlayerActivated(wxListEvent& event)
{
    const auto nick = ChatUserOfPlayerRow(event.GetIndex());
    if (!nick) {
        event.Skip();
        return;
    }
    // After the list has finished with the double click, as a user list's
    // "Private Chat" does; the user may be gone by then.
    CallAfter([this, nick = *nick] {
        ChatSession* chat = frame_.Chat();
        if (!chat)
            return;
        for (const ChannelEntry& channel : chat->JoinedChannels())
            if (FindUser(channel, nick)) {
                chat->OpenPrivateWindow(nick, false);
                chat->ShowPrivateWindow(nick);
                return;
            }
    });
}
