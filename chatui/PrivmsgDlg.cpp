#include "chatui/PrivmsgDlg.h"

#include <wx/evtloop.h>
#include <wx/sizer.h>

#include "app/UserSettings.h"
#include "app/WxFonts.h"
#include "chatui/ChatCtrl.h"
#include "app/WxTextBytes.h"
#include "chatui/ChatWindowSupport.h"
#include "chatui/InputLineKeys.h"
#include "chatui/WindowSystem.h"

wxBEGIN_EVENT_TABLE(PrivmsgDlg, wxDialog)
    EVT_CLOSE(PrivmsgDlg::OnClose)
    EVT_SIZE(PrivmsgDlg::OnSize)
    EVT_TEXT_ENTER(PrivmsgDlg::ID_COMMAND_EDIT, PrivmsgDlg::OnEnter)
wxEND_EVENT_TABLE()

PrivmsgDlg::PrivmsgDlg(ChatWindowHost* host, wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style, "dialog"), host_(host)
{
    // A free-standing window of its own, stacked like the main window.
    WindowSystem::UseOrdinaryWindowType(*this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    chatBox_ = new ChatCtrl(this, ID_PRIVATE_CHAT_BOX, wxPoint(0, 0), wxSize(325, 266), "PrivateChatBox");
    sizer->Add(chatBox_, 1, wxEXPAND, 0);
    commandEdit_ = new wxTextCtrl(this, ID_COMMAND_EDIT, wxEmptyString, wxPoint(0, 266), wxSize(324, 21),
                                  wxWANTS_CHARS | wxTE_PROCESS_ENTER, wxDefaultValidator, "commandEdit");
    sizer->Add(commandEdit_, 0, wxEXPAND, 0);
    SetTitle(caption);
    Layout();
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Center();
    commandEdit_->SetFont(ChatFont());
    SetMinSize(wxSize(150, 150));
    commandEdit_->SetFocus();
    inputKeys_ = std::make_unique<InputLineKeys>(commandEdit_, [this] {
        return std::vector<std::string>{WxToBytes(BytesToWx(nickname_))};
    });
}

PrivmsgDlg::~PrivmsgDlg() = default;

void PrivmsgDlg::AppendChatText(const std::string& text, ChatStyle style, bool attention)
{
    const bool log = host_ && host_->Settings().LogPrivateChat;
    std::function<void(const std::string&)> onPiece;
    if (log)
        onPiece = [this](const std::string& piece) { host_->LogChatText(nickname_, piece); };
    chatBox_->AppendChatText(text, style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView, onPiece);
    // The GTK port yields the active event loop inside the request and
    // crashes without one (before the main loop has started).
    if (attention && !IsActive() && wxEventLoopBase::GetActive())
        RequestUserAttention(wxUSER_ATTENTION_INFO);
}

void PrivmsgDlg::SetNickname(const std::string& nick)
{
    nickname_ = nick;
    SetTitle(BytesToWx(nick));
}

void PrivmsgDlg::OnClose(wxCloseEvent&)
{
    if (host_)
        host_->PrivateWindowClosing(this);
    Destroy();
}

void PrivmsgDlg::OnSize(wxSizeEvent& event)
{
    if (chatBox_)
        FollowEndAfterResize(chatBox_);
    event.Skip();
}

void PrivmsgDlg::OnEnter(wxCommandEvent&)
{
    if (host_)
        EnterInputLine(commandEdit_,
                       [this](const std::string& value) { return host_->PrivateInputEntered(this, value); });
}
