#pragma once
// What the status window and the private windows share: a chat view over
// an input line in a resizable free-standing window, the view following the
// end across a resize, and the Enter key handed to the subclass.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "chatui/ChatWindowHost.h"
#include "chatui/InputLineKeys.h"

class ChatCtrl;
class FindBar;

class ChatBoxDlg : public wxDialog {
public:
    ~ChatBoxDlg() override;

    ChatCtrl* ChatBox() const { return chatBox_; }
    FindBar* FindInWindow() const { return findBar_; }
    wxTextCtrl* CommandEdit() const { return commandEdit_; }

protected:
    // The two controls' ids, window names and first sizes.
    struct Controls {
        wxWindowID boxId;
        const char* boxName;
        wxSize boxSize;
        wxWindowID editId;
        const char* editName;
        wxPoint editPosition;
        wxSize editSize;
    };

    ChatBoxDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style, const Controls& controls, InputLineKeys::NickSource nicks);

    // Enter in the input line, with its text as UTF-8 bytes.
    virtual InputLineOutcome InputEntered(const std::string& value) = 0;

private:
    void OnSize(wxSizeEvent& event);
    void OnEnter(wxCommandEvent& event);

    ChatCtrl* chatBox_ = nullptr;
    FindBar* findBar_ = nullptr;
    wxTextCtrl* commandEdit_ = nullptr;
    // Tab completes nicknames (where there are any); Up and Down recall lines.
    std::unique_ptr<InputLineKeys> inputKeys_;

    wxDECLARE_EVENT_TABLE();
};
