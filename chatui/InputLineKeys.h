#pragma once
// The keys an input line adds to plain editing: Up and Down recall the lines
// entered in it, Tab completes a nickname from a list the window supplies.
// Tab is taken by the input line, so the keyboard focus stays where the user
// is typing. The decisions are NickCompletion's and InputHistory's.
#include <wx/event.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "chat/InputLineOutcome.h"
#include "chatui/InputHistory.h"
#include "chatui/NickCompletion.h"

// Enter in an input line: hands the line's text (as UTF-8) to the host's
// handler and applies its answer.
void EnterInputLine(wxTextCtrl* input, const std::function<InputLineOutcome(const std::string&)>& handle);

class InputLineKeys : public wxEvtHandler {
public:
    // The nicknames to complete from, as UTF-8 display text, in list order.
    using NickSource = std::function<std::vector<std::string>()>;

    // Binds to the input line's key and Enter events; the window's own
    // Enter handler still runs after the line has been remembered.
    InputLineKeys(wxTextCtrl* input, NickSource nicks);

    const InputHistory& History() const { return history_; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnEnter(wxCommandEvent& event);
    void CompleteNick();
    void Show(const std::string& utf8, long cursorChars);

    wxTextCtrl* input_;
    NickSource nicks_;
    NickCompletion completion_;
    InputHistory history_;
};
