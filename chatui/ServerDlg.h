#pragma once
// The status window "Server Status": the chat server's own conversation and
// an input line for raw commands. Created hidden; closing it only hides it,
// so its text stays.
#include <string>

#include "chat/ChatStyle.h"
#include "chatui/ChatBoxDlg.h"

class ServerDlg : public ChatBoxDlg {
public:
    enum { ID_SERVER_BOX = 1003, ID_COMMAND_EDIT = 1004 };
    static constexpr long kStyle =
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER;

    ServerDlg(wxWindow* parent, ChatWindowHost* host, wxWindowID id = 1,
              const wxString& caption = "Dialog", const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = kStyle);

    // Writes a piece of chat text (reset code 0x11); follows the end when
    // the view is at the end at this moment. Nothing is logged.
    void AppendChatText(const std::string& text, ChatStyle style);

private:
    InputLineOutcome InputEntered(const std::string& value) override;
    void OnClose(wxCloseEvent& event);

    ChatWindowHost* host_;

    wxDECLARE_EVENT_TABLE();
};
