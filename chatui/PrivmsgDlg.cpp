/*
 * Joins the window of one private conversation to its ChatWindowHost. Text for the window is
 * written to the chat box, which hands the written pieces back for logging, and entered lines go
 * to the host together with the window itself. The host may be null: then nothing is logged, an
 * entered line gives a default outcome, and closing just destroys the window.
 */
#include "chatui/PrivmsgDlg.h"

#include <wx/evtloop.h>

#include "base/UserSettings.h"
#include "base/WxTextBytes.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ChatWindowHost.h"

wxBEGIN_EVENT_TABLE(PrivmsgDlg, ChatBoxDlg)
    EVT_CLOSE(PrivmsgDlg::OnClose)
wxEND_EVENT_TABLE()

PrivmsgDlg::PrivmsgDlg(ChatWindowHost* host, wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style)
    : ChatBoxDlg(parent, id, caption, pos, size, style,
                 Controls{ID_PRIVATE_CHAT_BOX, "PrivateChatBox", wxSize(325, 266), ID_COMMAND_EDIT, "commandEdit",
                          wxPoint(0, 266), wxSize(324, 21)},
                 // Tab completes the peer's nickname as the window shows it.
                 [this] { return std::vector<std::string>{WxToBytes(BytesToWx(nickname_))}; }),
      host_(host)
{
    SetMinSize(FromDIP(wxSize(150, 150)));
}

void PrivmsgDlg::AppendChatText(const std::string& text, ChatStyle style, bool attention)
{
    // Read anew for each text, so a changed setting counts from the next text on. With logging
    // off, onPiece stays an empty function.
    const bool log = host_ && host_->Settings().LogPrivateChat;
    std::function<void(const std::string&)> onPiece;
    if (log)
        onPiece = [this](const std::string& piece) { host_->LogChatText(nickname_, piece); };
    ChatBox()->AppendChatText(text, style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView, onPiece);
    // The GTK port yields the active event loop inside the request and
    // crashes without one (before the main loop has started).
    if (attention && !IsActive() && wxEventLoopBase::GetActive())
        RequestUserAttention(wxUSER_ATTENTION_INFO);
}

void PrivmsgDlg::SetNickname(const std::string& nick)
{
    // The same bytes name the log and are what Tab completes, so a rename moves all three
    // together.
    nickname_ = nick;
    SetTitle(BytesToWx(nick));
}

InputLineOutcome PrivmsgDlg::InputEntered(const std::string& value)
{
    return host_ ? host_->PrivateInputEntered(this, value) : InputLineOutcome{};
}

void PrivmsgDlg::OnClose(wxCloseEvent&)
{
    // Told before Destroy(), while the host can still use the window's pointer and nickname.
    if (host_)
        host_->PrivateWindowClosing(this);
    Destroy();
}
