#pragma once
// A private conversation with one peer, in a free-standing window with its
// own taskbar button. The title is the peer's nickname. Closing the window
// tells the host and destroys the window.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "chatui/ChatWindowHost.h"

class ChatCtrl;
class InputLineKeys;

class PrivmsgDlg : public wxDialog {
public:
    enum { ID_PRIVATE_CHAT_BOX = 1002, ID_COMMAND_EDIT = 1003 };
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                   wxCLOSE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT;

    PrivmsgDlg(ChatWindowHost* host, wxWindow* parent = nullptr, wxWindowID id = 1,
               const wxString& caption = "Dialog", const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = kStyle);
    ~PrivmsgDlg() override;

    // Writes a piece of chat text (reset code 0x11); follows the end when
    // the view is at the end at this moment; logs each written piece under
    // the nickname when "Log Private Chat" is on. With `attention`, a window
    // that is not the active one asks for the user's attention.
    void AppendChatText(const std::string& text, const wxTextAttr& style, bool attention);

    // The peer's nickname (bytes); also the window title.
    void SetNickname(const std::string& nick);
    const std::string& GetNickname() const { return nickname_; }

    ChatCtrl* ChatBox() const { return chatBox_; }
    wxTextCtrl* CommandEdit() const { return commandEdit_; }

private:
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEnter(wxCommandEvent& event);

    ChatWindowHost* host_;
    std::string nickname_;
    ChatCtrl* chatBox_ = nullptr;
    wxTextCtrl* commandEdit_ = nullptr;
    // Tab completes the peer's nickname; Up and Down recall lines.
    std::unique_ptr<InputLineKeys> inputKeys_;

    wxDECLARE_EVENT_TABLE();
};
