#pragma once
// Help on the browser's lists, beside what they show: tooltips on the
// server list (a cut cell's whole text, what a server's picture means) and
// on the player list (a player who is in the chat too), and a double click
// or Enter on such a player, which opens or raises the private window with
// that user. Players not in the chat are left as they are.
#include <wx/event.h>
#include <wx/listctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "browser/ListCellTips.h"

class ChatSession;
class ServerBrowser;

class BrowserListTips : public wxEvtHandler {
public:
    // The lists, the browser and the session must outlive this object.
    BrowserListTips(wxListCtrl* serverList, wxListCtrl* playerList, const ServerBrowser& browser, ChatSession& chat);

    // The chat nickname of the player in this row of the player list.
    std::optional<std::string> ChatUserOfPlayerRow(long row) const;

    const ListCellTips& ServerTips() const { return *serverTips_; }
    const ListCellTips& PlayerTips() const { return *playerTips_; }

private:
    void OnPlayerActivated(wxListEvent& event);
    std::string ServerTip(long row, int column, bool cut) const;
    std::string PlayerTip(long row, int column, bool cut) const;

    wxListCtrl* serverList_;
    wxListCtrl* playerList_;
    const ServerBrowser& browser_;
    ChatSession& chat_;
    std::unique_ptr<ListCellTips> serverTips_;
    std::unique_ptr<ListCellTips> playerTips_;
};
