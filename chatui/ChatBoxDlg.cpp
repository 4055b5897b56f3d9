/*
 * Stacks a chat view, a find bar and an input line in one dialog and routes their events. Enter in
 * the input line goes through EnterInputLine to the subclass's InputEntered, and a resize keeps a
 * view that stands at its end there.
 */
#include "chatui/ChatBoxDlg.h"

#include "chatui/FindBar.h"

#include <wx/sizer.h>

#include "base/WxFonts.h"
#include "chatui/ChatCtrl.h"
#include "chatui/InputLineKeys.h"
#include "chatui/WindowSystem.h"

wxBEGIN_EVENT_TABLE(ChatBoxDlg, wxDialog)
    EVT_SIZE(ChatBoxDlg::OnSize)
    EVT_TEXT_ENTER(wxID_ANY, ChatBoxDlg::OnEnter)
wxEND_EVENT_TABLE()

ChatBoxDlg::ChatBoxDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style, const Controls& controls, InputLineKeys::NickSource nicks)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    // A free-standing window of its own, stacked like the main window.
    WindowSystem::UseOrdinaryWindowType(*this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // The sizes are those at 100% scaling, scaled to the window's.
    chatBox_ = new ChatCtrl(this, controls.boxId, wxPoint(0, 0), FromDIP(controls.boxSize), controls.boxName);
    sizer->Add(chatBox_, 1, wxEXPAND, 0);
    commandEdit_ = new wxTextCtrl(this, controls.editId, wxEmptyString, FromDIP(controls.editPosition),
                                  FromDIP(controls.editSize),
                                  wxWANTS_CHARS | wxTE_PROCESS_ENTER, wxDefaultValidator, controls.editName);
    sizer->Add(commandEdit_, 0, wxEXPAND, 0);
    findBar_ = new FindBar(this, chatBox_, commandEdit_);
    // Index 1 puts the bar between the chat view at 0 and the input line, which moves to 2; the
    // bar is made last because its constructor takes both controls.
    sizer->Insert(1, findBar_, 0, wxEXPAND, 0);
    // The hook sees a key before the focused control does; without Skip, typing would not reach
    // the input line.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (FindBar::IsOpenKey(event))
            findBar_->Open();
        else
            event.Skip();
    });
    SetTitle(title);
    Layout();
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Center();
    commandEdit_->SetFont(ChatFont());
    commandEdit_->SetFocus();
    inputKeys_ = std::make_unique<InputLineKeys>(commandEdit_, std::move(nicks));
}

ChatBoxDlg::~ChatBoxDlg() = default;

void ChatBoxDlg::OnSize(wxSizeEvent& event)
{
    // A size event can arrive before the constructor has made the view.
    if (chatBox_)
        FollowEndAfterResize(chatBox_);
    event.Skip();
}

void ChatBoxDlg::OnEnter(wxCommandEvent& event)
{
    // The event table takes Enter from any child, so one from elsewhere is passed on.
    if (event.GetEventObject() != commandEdit_) {
        event.Skip();
        return;
    }
    EnterInputLine(commandEdit_, [this](const std::string& value) { return InputEntered(value); });
}
