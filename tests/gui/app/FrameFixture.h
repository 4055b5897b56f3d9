#pragma once
// Builds the real main window in a fresh working directory, pointed at
// loopback ports where nothing listens unless a test starts a fake there.
#include <wx/socket.h>

#include <filesystem>
#include <fstream>

#include "GuiTestUtil.h"
#include "app/OptionsDlg.h"
#include "app/TaskbarIcon.h"
#include "app/VandorClientFrm.h"
#include "base/UserSettings.h"
#include "browser/ServerListCtrl.h"

namespace guitest {

// A loopback port that was free a moment ago (nothing listens there).
inline uint16_t UnusedLoopbackPort()
{
    wxIPV4address addr;
    addr.Hostname("127.0.0.1");
    addr.Service(0);
    wxSocketServer probe(addr, wxSOCKET_REUSEADDR);
    wxIPV4address bound;
    probe.GetLocal(bound);
    return static_cast<uint16_t>(bound.Service());
}

inline ServerEndpoints ClosedEndpoints()
{
    ServerEndpoints e;
    e.host = "127.0.0.1";
    e.globalPort = UnusedLoopbackPort();
    e.queryPort = UnusedLoopbackPort();
    e.chatPort = UnusedLoopbackPort();
    return e;
}

inline void WriteSettings(const UserSettings& s)
{
    ASSERT_TRUE(WriteUserSettingsFile(kUserDataFileName, s));
}

class FrameTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyFrame(); }

    VandorClientFrm* MakeFrame(const ServerEndpoints& e = ClosedEndpoints())
    {
        frame = new VandorClientFrm(e);
        frame->ShowAtStartUp();
        // Tests look at the window as a user sees it: once it stands on
        // screen with its frame and its geometry restored.
        EXPECT_TRUE(WaitFor([&] { return frame->StartUpPlacementDone(); }, 10000));
        Pump();
        return frame;
    }

    // Destroys the frame the way Exit does and waits until it is gone.
    void DestroyFrame()
    {
        if (!frame)
            return;
        bool gone = false;
        frame->Bind(wxEVT_DESTROY, [&gone, f = frame](wxWindowDestroyEvent& ev) {
            if (ev.GetWindow() == f)
                gone = true;
            ev.Skip();
        });
        frame->ExitProgram();
        WaitFor([&] { return gone; });
        Pump();
        frame = nullptr;
    }

    TempWorkDir workDir;
    VandorClientFrm* frame = nullptr;
};

}  // namespace guitest
