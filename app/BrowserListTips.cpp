/*
 * Gives both browser lists their tooltips and lets an activated player row open a private chat
 * window. The player tip and the activation use the same lookup from row to chat nickname, so they
 * agree on which players are in the chat. The callbacks hold this object's pointer and read the
 * lists at the moment they are called.
 */
#include "app/BrowserListTips.h"

#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerListTips.h"
#include "chat/ChatSession.h"
#include "chat/PlayersInChat.h"

BrowserListTips::BrowserListTips(wxListCtrl* serverList, wxListCtrl* playerList, const ServerBrowser& browser,
                                 ChatSession& chat)
    : serverList_(serverList), playerList_(playerList), browser_(browser), chat_(chat)
{
    serverTips_ = std::make_unique<ListCellTips>(
        serverList_, [this](long row, int column, bool cut) { return ServerTip(row, column, cut); });
    playerTips_ = std::make_unique<ListCellTips>(
        playerList_, [this](long row, int column, bool cut) { return PlayerTip(row, column, cut); });
    playerList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &BrowserListTips::OnPlayerActivated, this);
}

std::optional<std::string> BrowserListTips::ChatUserOfPlayerRow(long row) const
{
    // Covers a negative row as well as one past the end of a list that has since become shorter.
    if (row < 0 || row >= playerList_->GetItemCount())
        return std::nullopt;
    return ChatUserForPlayer(chat_.JoinedChannels(), playerList_->GetItemText(row, 0).utf8_string(),
                             chat_.CurrentNick());
}

std::string BrowserListTips::ServerTip(long row, int column, bool cut) const
{
    const ServerRecord* server = browser_.ServerForRow(row);
    if (!server)
        return "";
    return ServerCellTip(column, serverList_->GetItemText(row, column).utf8_string(), cut,
                         server->status.Field(StatusField::GameMode));
}

std::string BrowserListTips::PlayerTip(long row, int column, bool cut) const
{
    std::string tip;
    // The cell's whole text comes only when it is cut, then the chat line on a line of its own.
    // With neither, the tip stays empty.
    if (cut)
        tip = playerList_->GetItemText(row, column).utf8_string();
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
        // Leaves the event to other handlers when the player has no chat user.
        event.Skip();
        return;
    }
    // After the list has finished with the double click, as a user list's
    // "Private Chat" does; the user may be gone by then.
    CallAfter([this, nick = *nick] {
        // The nickname is looked up again in the channels joined by now. The first channel that
        // has it ends the search, so a user met in several channels is opened once.
        for (const ChannelEntry& channel : chat_.JoinedChannels())
            if (FindUser(channel, nick)) {
                chat_.OpenPrivateWindow(nick, false);
                chat_.ShowPrivateWindow(nick);
                return;
            }
    });
}
