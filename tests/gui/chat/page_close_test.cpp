#include <gtest/gtest.h>
#include <wx/aui/auibook.h>

#include "ChatFixture.h"

using namespace guitest;

namespace {

// Presses the close button of the notebook's active tab the way a click
// does, so that the notebook's own close events run.
void CloseActiveTab(wxAuiNotebook* book)
{
    int selection = book->GetSelection();
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* child : book->GetChildren())
        if ((tabs = dynamic_cast<wxAuiTabCtrl*>(child)))
            break;
    ASSERT_NE(tabs, nullptr);
    wxAuiNotebookEvent ev(wxEVT_AUINOTEBOOK_BUTTON, tabs->GetId());
    ev.SetEventObject(tabs);
    ev.SetInt(wxAUI_BUTTON_CLOSE);
    ev.SetSelection(selection);
    tabs->GetEventHandler()->ProcessEvent(ev);
}

}  // namespace

TEST_P(ChatTest, ClosingATabLeavesTheChannelAndKeepsTheOtherPagesWorking)
{
    StartRegistered("ann");
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    bob.Send("JOIN #a");
    bob.Send("JOIN #b");
    ASSERT_TRUE(bob.WaitForLine("JOIN"));
    TypeLine(Status()->CommandEdit(), "/JOIN #a");
    ASSERT_TRUE(WaitFor([&] { return Page("#a") && UserLines(Page("#a")).size() == 2; }));
    TypeLine(Status()->CommandEdit(), "/JOIN #b");
    ASSERT_TRUE(WaitFor([&] { return Page("#b") && UserLines(Page("#b")).size() == 2; }));
    ChannelPage* b = Page("#b");

    wxAuiNotebook* book = frame->ChatNotebook();
    const size_t pagesBefore = book->GetPageCount();
    book->SetSelection(static_cast<size_t>(book->GetPageIndex(Page("#a"))));
    Pump();
    CloseActiveTab(book);
    // InspIRCd relays the channel as trailing text.
    EXPECT_TRUE(bob.WaitForLine(server->Kind() == "inspircd" ? "PART :#a" : "PART #a"));
    EXPECT_EQ(Page("#a"), nullptr);
    ASSERT_EQ(Chat().JoinedChannels().size(), 1u);
    EXPECT_EQ(book->GetPageCount(), pagesBefore - 1);
    // The server confirms the part to us before it relays bob's next line:
    // once that line is shown, the confirmation has found no page.
    bob.Send("PRIVMSG #b :after the part");
    ASSERT_TRUE(WaitFor([&] { return CountLines(b->ChatBox(), "<bob> after the part") == 1; }));
    EXPECT_EQ(book->GetPageCount(), pagesBefore - 1);
    EXPECT_NE(book->GetPageIndex(b), wxNOT_FOUND);

    // The remaining page's user list still belongs to its own users.
    wxTreeCtrl* tree = b->UserList();
    wxTreeItemIdValue cookie;
    wxTreeItemId bobLine;
    for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
         it = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(it).EndsWith("bob"))
            bobLine = it;
    ASSERT_TRUE(bobLine.IsOk());
    frame->WxView()->PrivateChatRequested(b, bobLine);
    ASSERT_NE(PrivateWindowOf("bob"), nullptr);
    EXPECT_FALSE(PrivateWindowOf("bob")->IsIconized());

    // Closing pages while offline needs no link; once none is left, the
    // next status line that needs a page makes a Notification page.
    frame->DisconnectChat();
    while (book->GetPageCount() > 0)
        CloseActiveTab(book);
    EXPECT_TRUE(Chat().JoinedChannels().empty());
    frame->ConnectChat();
    ASSERT_TRUE(WaitFor([&] { return Chat().ChatRegistered(); }, 10000));
    frame->DisconnectChat();
    ASSERT_EQ(book->GetPageCount(), 1u);
    EXPECT_EQ(book->GetPageText(0), "Notification");
}
