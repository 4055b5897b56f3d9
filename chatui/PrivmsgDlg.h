#pragma once
// A private conversation with one peer, in a free-standing window with its
// own taskbar button. The title is the peer's nickname. Closing the window
// tells the host and destroys the window.
#include <string>

#include "chat/ChatStyle.h"
#include "chatui/ChatBoxDlg.h"

class PrivmsgDlg : public ChatBoxDlg {
public:
    enum { ID_PRIVATE_CHAT_BOX = 1002, ID_COMMAND_EDIT = 1003 };
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                   wxCLOSE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT;

    PrivmsgDlg(ChatWindowHost* host, wxWindow* parent = nullptr, wxWindowID id = 1,
               const wxString& caption = "Dialog", const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = kStyle);

    // Writes a piece of chat text (reset code 0x11); follows the end when
    // the view is at the end at this moment; logs each written piece under
    // the nickname when "Log Private Chat" is on. With `attention`, a window
    // that is not the active one asks for the user's attention.
    void AppendChatText(const std::string& text, ChatStyle style, bool attention);

    // The peer's nickname (bytes); also the window title.
    void SetNickname(const std::string& nick);
    const std::string& GetNickname() const { return nickname_; }

private:
    InputLineOutcome InputEntered(const std::string& value) override;
    void OnClose(wxCloseEvent& event);

    ChatWindowHost* host_;
    std::string nickname_;

    wxDECLARE_EVENT_TABLE();
};
