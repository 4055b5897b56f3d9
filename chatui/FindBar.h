#pragma once
// The find bar of a chat window: a text field with Previous and Next under
// the chat view, hidden until Ctrl+F. Enter goes to the next match back in
// time (the way one reads up a scrollback), Shift+Enter forward in time;
// typing searches afresh from the newest line. The match is selected in the
// view and scrolled into sight; Escape hides the bar and gives the focus
// back to the input line. The search itself is LineSearch's.
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

#include "chatui/LineSearch.h"

class ChatCtrl;

class FindBar : public wxPanel {
public:
    FindBar(wxWindow* parent, ChatCtrl* view, wxTextCtrl* input);

    // Shows the bar (re-laying out its parent) and puts the focus in it.
    void Open();
    // Hides it; the focus goes back to the input line.
    void Close();
    // Goes to the next match in that direction; false when there is none.
    bool Find(SearchDirection direction);

    wxTextCtrl* Field() const { return field_; }
    std::optional<LineMatch> CurrentMatch() const { return match_; }

    // Ctrl+F (Cmd+F on macOS) with no other modifier.
    static bool IsOpenKey(const wxKeyEvent& event);

private:
    void OnFieldKey(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void ShowMatch(const LineMatch& match);

    ChatCtrl* view_;
    wxTextCtrl* input_;
    wxTextCtrl* field_ = nullptr;
    wxStaticText* status_ = nullptr;
    std::optional<LineMatch> match_;
};
