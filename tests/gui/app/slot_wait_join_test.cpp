// Waiting for a slot in the main window, against a game server on loopback
// that is full for its first replies and then frees a slot: the join asks,
// the wait shows in the status bar and asks the server every 5 s, and the
// first reply with a free slot starts the game, once.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "FrameFixture.h"
#include "app/FrameIds.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "tests/gui/browser/fakes/FakeGameServers.h"
#include "tests/gui/browser/fakes/FakeGlobalServer.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

using namespace guitest;

namespace {

class SlotWaitJoin : public FrameTest {
protected:
    // The server answers full to its first `full` queries.
    void Start(int full)
    {
        fullReplies_ = full;
        // The game stand-in adds a line to the record at every start.
        game_ = workDir.path() / "Games";
        std::filesystem::create_directories(game_);
        record_ = workDir.path() / "starts.txt";
        std::ofstream script(game_ / "Vandor.exe");
        script << "#!/bin/sh\necho \"$2:$6\" >> '" << record_.string() << "'\n";
        script.close();
        std::filesystem::permissions(game_ / "Vandor.exe", std::filesystem::perms::owner_all);

        servers_.SetReplyFor([this](const std::string&) -> std::optional<std::string> {
            fixtures::ReplyContent c;
            c.hostName = "Crowded";
            c.maxPlayers = "8";
            c.numPlayers = ++replies_ <= fullReplies_ ? "8" : "7";
            return fixtures::BuildReply(c);
        });
        global_.SetGreeting(fakes::ListedMessage(1, fakes::ServerAddress(0), "19711"));
        ServerEndpoints e = ClosedEndpoints();
        e.globalPort = global_.Port();
        e.queryPort = servers_.Port();
        UserSettings s;
        s.Nickname = "waiter";
        s.FindPathAutomatically = false;
        s.GamePath = game_.string() + "/";
        WriteSettings(s);
        MakeFrame(e);
    }
    std::vector<std::string> Starts() const
    {
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    std::string Notice() const
    {
        return frame->GetStatusBar() ? std::string(frame->GetStatusBar()->GetStatusText().utf8_str()) : "";
    }

    fakes::FakeGlobalServer global_;
    fakes::FakeGameServers servers_;
    std::atomic<int> replies_{0};
    std::atomic<int> fullReplies_{0};
    std::filesystem::path game_, record_;
};

void Command(wxWindow* frame, int id)
{
    wxCommandEvent ev(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(ev);
}

}  // namespace

TEST_F(SlotWaitJoin, FullFullFreeStartsTheGameOnce)
{
    // The listing's reply and the wait's first question find it full; the
    // question 5 s later finds a slot.
    Start(2);
    ServerListCtrl* list = frame->ServerList();
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 1; }, 10000));
    EXPECT_EQ(frame->GetStatusBar(), nullptr) << "no status bar before there is something to say";
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();

    wxTEST_DIALOG(Command(frame, ID_MENU_JOIN_GAME),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("Join anyway / Wait for a slot / Cancel"));
    EXPECT_TRUE(frame->Browser()->WaitingForSlot());
    EXPECT_EQ(Notice(), "Waiting for a slot on Crowded\xE2\x80\xA6 (Cancel)");
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_CANCEL_SLOT_WAIT));
    EXPECT_TRUE(WaitFor([&] { return replies_ >= 2; }, 2000)) << "asked at once";
    PumpFor(1000);
    EXPECT_TRUE(Starts().empty()) << "full: not started";

    ASSERT_TRUE(WaitFor([&] { return !Starts().empty(); }, 9000)) << replies_;
    EXPECT_EQ(Starts(), (std::vector<std::string>{fakes::ServerAddress(0) + ":19711"}));
    EXPECT_FALSE(frame->Browser()->WaitingForSlot());
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_CANCEL_SLOT_WAIT));

    // Over: later replies start nothing more.
    const int asked = replies_;
    PumpFor(5500);
    EXPECT_EQ(replies_, asked);
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(SlotWaitJoin, CancelEndsTheWaitAndJoinAnywayStartsAtOnce)
{
    Start(1000);
    ServerListCtrl* list = frame->ServerList();
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 1; }, 10000));
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();
    wxTEST_DIALOG(Command(frame, ID_MENU_JOIN_GAME), wxExpectModal<wxMessageDialog>(wxID_NO));
    ASSERT_TRUE(frame->Browser()->WaitingForSlot());
    Command(frame, ID_MENU_CANCEL_SLOT_WAIT);
    EXPECT_FALSE(frame->Browser()->WaitingForSlot());
    EXPECT_EQ(Notice(), "");

    wxTEST_DIALOG(Command(frame, ID_MENU_JOIN_GAME), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_FALSE(frame->Browser()->WaitingForSlot());
    wxTEST_DIALOG(Command(frame, ID_MENU_JOIN_GAME), wxExpectModal<wxMessageDialog>(wxID_YES));
    ASSERT_TRUE(WaitFor([&] { return !Starts().empty(); }, 5000));
    EXPECT_EQ(Starts().size(), 1u);
}
