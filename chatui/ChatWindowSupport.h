#pragma once
// Pieces the chat windows share: the Enter key of an input line and the resize rule of the free-standing chat windows.
#include <wx/string.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "chatui/ChatWindowHost.h"

class ChatCtrl;

// Hands the input line's text (as UTF-8) to the host's handler and applies
// its answer.
void EnterInputLine(wxTextCtrl* input, const std::function<InputLineOutcome(const std::string&)>& handle);

// The resize rule of the status and private windows: a view at the end (or
// without room yet) is scrolled to the end after the new size is applied.
void FollowEndAfterResize(ChatCtrl* ctrl);
