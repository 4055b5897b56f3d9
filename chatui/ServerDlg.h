#pragma once
// The status window "Server Status": the chat server's own conversation and
// an input line for raw commands. Created hidden; closing it only hides it,
// so its text stays.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "chatui/ChatWindowHost.h"

class ChatCtrl;

class InputLineKeys;

class ServerDlg : public wxDialog {
public:
    enum { ID_SERVER_BOX = 1003, ID_COMMAND_EDIT = 1004 };
    static constexpr long kStyle =
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER;

    ServerDlg(wxWindow* parent, ChatWindowHost* host, wxWindowID id = 1,
              const wxString& caption = "Dialog", const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = kStyle);
    ~ServerDlg() override;

    // Writes a piece of chat text (reset code 0x11); follows the end when
    // the view is at the end at this moment. Nothing is logged.
    void AppendChatText(const std::string& text, const wxTextAttr& style);

    ChatCtrl* ChatBox() const { return chatBox_; }
    wxTextCtrl* CommandEdit() const { return commandEdit_; }

private:
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEnter(wxCommandEvent& event);

    ChatWindowHost* host_;
    ChatCtrl* chatBox_ = nullptr;
    wxTextCtrl* commandEdit_ = nullptr;
    // Up and Down recall lines.
    std::unique_ptr<InputLineKeys> inputKeys_;

    wxDECLARE_EVENT_TABLE();
};
