#pragma once
// The channel list window: the server's answer to LIST, one row per channel
// (name, user count, topic, shown as received, in arrival order).
// Activating a row asks the host to join that channel; closing the window
// tells the host and destroys the window.
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "chatui/ChatWindowHost.h"

class ChannelListDlg : public wxDialog {
public:
    enum { ID_CHANNEL_LIST = 1003 };
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX |
                                   wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT;

    struct Row {
        std::string channel, users, topic;  // bytes as received
    };

    ChannelListDlg(ChatWindowHost* host, wxWindow* parent = nullptr, wxWindowID id = 1,
                   const wxString& title = "Channel List", const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = kStyle);

    void AddChannelRow(const std::string& channel, const std::string& users, const std::string& topic);
    void ClearChannelRows();

    const std::vector<Row>& Rows() const { return rows_; }
    wxListCtrl* ChannelList() const { return list_; }

private:
    void OnActivated(wxListEvent& event);
    void OnClose(wxCloseEvent& event);

    ChatWindowHost* host_;
    std::vector<Row> rows_;
    wxListCtrl* list_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
