// The "ServerList" control on its own: its shape, and rows read from the
// directory.
#include <wx/frame.h>

#include "GuiTestUtil.h"
#include "browser/ServerDirectory.h"
#include "browser/ServerListCtrl.h"

TEST(ServerListCtrl, IsAVirtualReportListWithTheFiveColumnsAndItsFont)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list");
    auto* list = new ServerListCtrl(frame, 1011, wxPoint(5, 62), wxSize(300, 65));
    EXPECT_EQ(guitest::Find<ServerListCtrl>("ServerList", frame), list);
    EXPECT_EQ(list->GetId(), 1011);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_TRUE(list->HasFlag(wxLC_VIRTUAL));
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Server", 177}, {"Mode", 219}, {"World", 197}, {"Players", 56}, {"Ping", 38}};
    ASSERT_EQ(list->GetColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        wxListItem c;
        c.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(i, c);
        EXPECT_EQ(c.GetText(), columns[i].title);
        EXPECT_EQ(list->GetColumnWidth(i), columns[i].width);
        EXPECT_EQ(c.GetAlign(), wxLIST_FORMAT_LEFT);
    }
    const wxFont font = list->GetFont();
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(font.GetUnderlined());
    frame->Destroy();
    guitest::Pump();
}

TEST(ServerListCtrl, RowsComeFromTheDirectoryByRowAndShowBytesAsText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(800, 400));
    auto* list = new ServerListCtrl(frame, 1011, wxPoint(0, 0), wxSize(800, 400));
    ServerDirectory dir;
    dir.AddServer(1, "10.0.0.1", "1");
    dir.AddServer(2, "10.0.0.2", "1");
    ServerStatus s;
    s.hostName = "Caf\xe9";  // not UTF-8: shown as Windows-1252
    s.gameType = "CTF";
    s.map = "Glacier";
    s.numPlayers = "3";
    s.maxPlayers = "16";
    s.ping = "12";
    s.gameMode = "openplaying";
    dir.StoreServerStatus(1, s);
    dir.AppendServerRow(1);
    list->ShowDirectory(&dir);
    list->SetRowCount(dir.RowCount());
    frame->Show();
    guitest::Pump();

    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), wxString::FromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(list->GetItemText(0, 1), "CTF");
    EXPECT_EQ(list->GetItemText(0, 2), "Glacier");
    EXPECT_EQ(list->GetItemText(0, 3), "3/16");
    EXPECT_EQ(list->GetItemText(0, 4), "12");
    wxListItem item;
    item.SetId(0);
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetItem(item);
    EXPECT_EQ(item.GetImage(), 0);

    // Cells are read from the record whenever they are asked for.
    s.hostName = "Renamed";
    s.gameMode = "closed";
    dir.StoreServerStatus(1, s);
    list->RowChanged(0);
    EXPECT_EQ(list->GetItemText(0, 0), "Renamed");
    list->GetItem(item);
    EXPECT_EQ(item.GetImage(), 1);

    list->ShowDirectory(nullptr);
    EXPECT_EQ(list->GetItemText(0, 0), "");
    frame->Destroy();
    guitest::Pump();
}
