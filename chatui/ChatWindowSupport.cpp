/*
 * Small helpers for chat input lines and for views that follow their newest text.
 */
#include "chatui/ChatWindowSupport.h"

#include "base/WxTextBytes.h"
#include "chatui/ChatCtrl.h"

void EnterInputLine(wxTextCtrl* input, const std::function<InputLineOutcome(const std::string&)>& handle)
{
    const InputLineOutcome result = handle(WxToBytes(input->GetValue()));
    if (result.clear)
        input->Clear();
    if (result.focus)
        input->SetFocus();
}

void FollowEndAfterResize(ChatCtrl* ctrl)
{
    // A view scrolled away from its end gets no request.
    if (ScrollAtEndOrUnsized(ctrl->ReadScrollInfo()))
        ctrl->RequestScrollToEnd();
}
