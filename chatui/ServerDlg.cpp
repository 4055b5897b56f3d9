#include "chatui/ServerDlg.h"

#include <wx/sizer.h>

#include "app/WxFonts.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ChatWindowSupport.h"
#include "chatui/InputLineKeys.h"
#include "chatui/WindowSystem.h"

wxBEGIN_EVENT_TABLE(ServerDlg, wxDialog)
    EVT_CLOSE(ServerDlg::OnClose)
    EVT_SIZE(ServerDlg::OnSize)
    EVT_TEXT_ENTER(ServerDlg::ID_COMMAND_EDIT, ServerDlg::OnEnter)
wxEND_EVENT_TABLE()

ServerDlg::ServerDlg(wxWindow* parent, ChatWindowHost* host, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style, "dialog"), host_(host)
{
    // A free-standing window of its own, stacked like the main window.
    WindowSystem::UseOrdinaryWindowType(*this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    chatBox_ = new ChatCtrl(this, ID_SERVER_BOX, wxPoint(0, 0), wxSize(392, 288), "ServerBox");
    sizer->Add(chatBox_, 1, wxEXPAND, 0);
    commandEdit_ = new wxTextCtrl(this, ID_COMMAND_EDIT, wxEmptyString, wxPoint(3, 288), wxSize(385, 21),
                                  wxWANTS_CHARS | wxTE_PROCESS_ENTER, wxDefaultValidator, "CommandEdit");
    sizer->Add(commandEdit_, 0, wxEXPAND, 0);
    SetTitle("Server Status");
    Layout();
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Center();
    commandEdit_->SetFont(ChatFont());
    commandEdit_->SetFocus();
    inputKeys_ = std::make_unique<InputLineKeys>(commandEdit_, nullptr);
}

ServerDlg::~ServerDlg() = default;

void ServerDlg::AppendChatText(const std::string& text, ChatStyle style)
{
    chatBox_->AppendChatText(text, style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView);
}

void ServerDlg::OnClose(wxCloseEvent&)
{
    Hide();
}

void ServerDlg::OnSize(wxSizeEvent& event)
{
    if (chatBox_)
        FollowEndAfterResize(chatBox_);
    event.Skip();
}

void ServerDlg::OnEnter(wxCommandEvent&)
{
    if (host_)
        EnterInputLine(commandEdit_, [this](const std::string& value) { return host_->StatusInputEntered(value); });
}
