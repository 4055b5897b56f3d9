/*
 * Key presses arrive in OnKeyDown, which turns to completion_ for Tab and to history_ for Up and
 * Down; both results are written back by Show. A key other than plain Tab resets completion_, so
 * only uninterrupted Tabs cycle through nicknames. The helpers work on UTF-8 bytes while the
 * control counts characters, so text and cursor are converted in both directions.
 */
#include "chatui/InputLineKeys.h"

#include "base/WxTextBytes.h"

namespace {

std::string Utf8(const wxString& text)
{
    return WxToBytes(text);
}

wxString FromUtf8(const std::string& bytes)
{
    return BytesToWx(bytes);
}

}  // namespace

InputLineKeys::InputLineKeys(wxTextCtrl* input, NickSource nicks) : input_(input), nicks_(std::move(nicks))
{
    input_->Bind(wxEVT_KEY_DOWN, &InputLineKeys::OnKeyDown, this);
    input_->Bind(wxEVT_TEXT_ENTER, &InputLineKeys::OnEnter, this);
}

void InputLineKeys::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    if (plain && code == WXK_TAB) {
        // Taken even without a match: passed on, Tab would move the focus
        // to the next control and the next keys typed would land there.
        CompleteNick();
        return;
    }
    completion_.Reset();
    if (plain && (code == WXK_UP || code == WXK_NUMPAD_UP)) {
        // The key is used up even when there is no older line, so the control does not act on it.
        if (auto line = history_.Older(Utf8(input_->GetValue())))
            Show(*line, -1);
        return;
    }
    if (plain && (code == WXK_DOWN || code == WXK_NUMPAD_DOWN)) {
        if (auto line = history_.Newer())
            Show(*line, -1);
        return;
    }
    event.Skip();
}

void InputLineKeys::OnEnter(wxCommandEvent& event)
{
    completion_.Reset();
    // Stored before the event is passed on, because a later handler may clear the control.
    history_.Add(Utf8(input_->GetValue()));
    event.Skip();
}

void InputLineKeys::CompleteNick()
{
    // Without a nickname source Tab does nothing, though OnKeyDown still takes it.
    if (!nicks_)
        return;
    const wxString value = input_->GetValue();
    const long point = input_->GetInsertionPoint();
    const std::string text = Utf8(value);
    // Measuring the text left of the cursor turns characters into bytes: after a single "é",
    // position 1 becomes offset 2.
    const std::size_t cursor = Utf8(value.Left(static_cast<size_t>(point))).size();
    const auto line = completion_.Complete(text, cursor, nicks_());
    if (!line)
        return;
    // The way back: the bytes before the new cursor are decoded and counted as characters.
    const long cursorChars = static_cast<long>(FromUtf8(line->text.substr(0, line->cursor)).length());
    Show(line->text, cursorChars);
}

void InputLineKeys::Show(const std::string& utf8, long cursorChars)
{
    // ChangeValue: a recalled or completed line is not a typed edit.
    input_->ChangeValue(FromUtf8(utf8));
    // A negative position stands for the end of the line, as used for recalled lines.
    if (cursorChars < 0)
        input_->SetInsertionPointEnd();
    else
        input_->SetInsertionPoint(cursorChars);
}

void EnterInputLine(wxTextCtrl* input, const std::function<InputLineOutcome(const std::string&)>& handle)
{
    // The handler gets its own copy of the text and decides the rest; the control is untouched
    // until it returns.
    const InputLineOutcome result = handle(WxToBytes(input->GetValue()));
    if (result.clear)
        input->Clear();
    if (result.focus)
        input->SetFocus();
}
