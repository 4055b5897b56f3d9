#pragma once
// Shared pieces of the chat window tests: a shown frame holding one channel
// page, and synthetic user input for the chat view.
#include <wx/frame.h>

#include <string>

#include "GuiTestUtil.h"
#include "RecordingHost.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatColours.h"
#include "chatui/ChatCtrl.h"

namespace chattest {

// A shown line as the chat code composes it; the windows never read the
// time stamp, so a fixed one serves.
inline std::string Line(const std::string& content)
{
    return "\r\n[12:00:00] " + content;
}

inline void Wheel(ChatCtrl* view, int rotation)
{
    wxMouseEvent ev(wxEVT_MOUSEWHEEL);
    ev.m_wheelRotation = rotation;
    ev.m_wheelDelta = 120;
    ev.m_linesPerAction = 3;
    ev.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    ev.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(ev);
}

inline void Key(ChatCtrl* view, int code, int modifiers = wxMOD_NONE)
{
    wxKeyEvent ev(wxEVT_KEY_DOWN);
    ev.m_keyCode = code;
    ev.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    ev.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(ev);
}

inline void Mouse(ChatCtrl* view, wxEventType type, wxPoint at, bool leftDown)
{
    wxMouseEvent ev(type);
    ev.m_x = at.x;
    ev.m_y = at.y;
    ev.m_leftDown = leftDown;
    ev.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(ev);
}

inline bool AtEnd(ChatCtrl* view)
{
    return ScrollAtEnd(view->ReadScrollInfo());
}

// A point a few pixels into the web address on the view's second row, with
// the view scrolled to its first line; x is -1 when the row has none.
inline wxPoint PointOverAddress(ChatCtrl* view)
{
    view->ScrollToLine(0);
    const int y = view->RowHeight() + view->RowHeight() / 2;
    for (int x = 0; x < view->GetClientSize().x; ++x)
        if (!view->AddressAt({x, y}).empty())
            return {x + 4, y};
    return {-1, y};
}

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "chat test", wxPoint(0, 0), wxSize(640, 420));
        page = new ChannelPage(frame, &host, "#test");
        frame->Show();
        ASSERT_TRUE(guitest::WaitFor([&] { return View()->GetClientSize().y > 150; }));
        guitest::Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Pump();
    }

    ChatCtrl* View() const { return page->ChatBox(); }

    void AddLines(int n, const std::string& prefix = "line ")
    {
        for (int i = 0; i < n; ++i)
            page->AppendChatText(Line("<ann> " + prefix + std::to_string(i)), ChatStyle::Message);
    }

    RecordingHost host;
    wxFrame* frame = nullptr;
    ChannelPage* page = nullptr;
};

}  // namespace chattest
