#include "chatui/ChatWindowSupport.h"

#include "app/TextBytes.h"
#include "chatui/ChatCtrl.h"

wxString DisplayText(const std::string& bytes)
{
    const std::string utf8 = DisplayUtf8(bytes);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

void EnterInputLine(ChatWindowHost* host, ChatWindowKind kind, wxWindow* window,
                    const std::string& target, wxTextCtrl* input)
{
    if (!host)
        return;
    const wxString typed = input->GetValue();
    const wxScopedCharBuffer utf8 = typed.ToUTF8();
    const InputLineResult result =
        host->InputLineEntered(kind, window, target, std::string(utf8.data(), utf8.length()));
    if (result.clear)
        input->Clear();
    if (result.focus)
        input->SetFocus();
}

void FollowEndAfterResize(ChatCtrl* ctrl)
{
    if (ScrollAtEndOrUnsized(ctrl->ReadScrollInfo()))
        ctrl->RequestScrollToEnd();
}

wxFont InputLineFont()
{
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}
