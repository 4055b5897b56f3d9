// The "ServerList" control on its own: its shape, rows read from the
// directory, and its scroll position when rows go.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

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

TEST(ServerListCtrl, ShrinkingWhileScrolledKeepsThePageFilledWithRows)
{
    // Scrolled so that a row is at the bottom, then a run of rows goes at
    // once (more than a few, so the run is taken as one count change).
    const struct {
        int servers, scrollTo, firstGone, gone;
    } cases[] = {
        {100, 99, 0, 40},  {100, 99, 60, 40},       {100, 99, 0, 95},
        {2000, 1999, 0, 1500}, {2000, 1000, 0, 900}, {2000, 1999, 100, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.servers) + " rows, row " + std::to_string(c.scrollTo) + " at the bottom, " +
                     std::to_string(c.gone) + " gone from row " + std::to_string(c.firstGone));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(600, 300));
        auto* list = new ServerListCtrl(frame, 1011, wxPoint(0, 0), wxSize(600, 300));
        ServerDirectory dir;
        for (int i = 0; i < c.servers; ++i) {
            dir.AddServer(i, "10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200), "1");
            ServerStatus s;
            s.hostName = "S" + std::to_string(i);
            dir.StoreServerStatus(i, s);
            dir.AppendServerRow(i);
        }
        list->ShowDirectory(&dir);
        list->SetRowCount(dir.RowCount());
        frame->Show();
        ASSERT_TRUE(guitest::WaitFor([&] { return list->GetCountPerPage() > 2; }));
        const long perPage = list->GetCountPerPage();
        list->EnsureVisible(c.scrollTo);
        wxRect bottom;
        ASSERT_TRUE(guitest::WaitFor([&] {
            return list->GetTopItem() == c.scrollTo + 1 - perPage && list->GetItemRect(c.scrollTo, bottom) &&
                   bottom.GetBottom() <= list->GetClientSize().GetHeight();
        }));
        // A user's list has sat still for a while before servers go; the
        // fault shows only once the list has settled at its position.
        guitest::PumpFor(100);

        std::vector<int32_t> rows;
        std::vector<int> indexes;
        for (int i = c.firstGone; i < c.firstGone + c.gone; ++i) {
            rows.push_back(c.firstGone);  // each numbered after the ones before it went
            indexes.push_back(i);
        }
        dir.RemoveServers(indexes);
        list->DeleteRows(rows);

        const long count = list->GetItemCount();
        ASSERT_EQ(count, dir.RowCount());
        // The top row stays where it was unless that would leave blank
        // lines; then the last page is shown, full.
        const long top = std::min<long>(c.scrollTo + 1 - perPage, std::max(0L, count - perPage));
        wxRect first, last;
        EXPECT_TRUE(guitest::WaitFor([&] {
            return list->GetTopItem() == top && list->GetItemRect(top, first) && first.GetTop() >= 0 &&
                   list->GetItemRect(count - 1, last) && first.GetTop() < last.GetHeight() * 2;
        }, 1000)) << "top " << list->GetTopItem() << " at " << first.GetTop() << ", expected " << top;
        if (top == count - perPage) {
            EXPECT_LE(last.GetBottom(), list->GetClientSize().GetHeight());
        }
        const ServerRecord& shown = dir.Server(dir.FindServerByRow(static_cast<int32_t>(top)));
        EXPECT_EQ(list->GetItemText(top, 0), std::string(shown.status.Field(StatusField::HostName)));
        frame->Destroy();
        guitest::Pump();
    }
}

#ifndef __WXMSW__
// The rows are drawn by the program (the system draws its own list on
// Windows): what is on screen must still be the rows, their text and the
// selection, with nothing below the last row.
TEST(ServerListCtrl, DrawsItsRowsTheirTextAndTheSelection)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(40, 40), wxSize(500, 220));
    auto* list = new ServerListCtrl(frame, 1011, wxPoint(0, 0), wxSize(500, 220));
    ServerDirectory dir;
    for (int id = 1; id <= 2; ++id) {
        dir.AddServer(id, "10.0.0." + std::to_string(id), "1");
        ServerStatus s;
        s.hostName = id == 1 ? "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW" : "Beta";  // the first is cut
        s.gameType = "CTF";
        dir.StoreServerStatus(id - 1, s);
        dir.AppendServerRow(id - 1);
    }
    list->ShowDirectory(&dir);
    list->SetRowCount(dir.RowCount());
    frame->Show();
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsShownOnScreen(); }));
    guitest::PumpFor(500);
    list->Refresh();
    list->Update();
    guitest::PumpFor(200);

    wxWindow* rows = list->GenericRowWindow();
    ASSERT_NE(rows, nullptr);
    const wxSize size = rows->GetClientSize();
    wxBitmap shot(size);
    {
        wxScreenDC screen;
        wxMemoryDC mem(shot);
        const wxPoint at = rows->GetScreenPosition();
        mem.Blit(0, 0, size.x, size.y, &screen, at.x, at.y);
    }
    const wxImage image = shot.ConvertToImage();
    auto band = [&](long row) {
        wxRect r;
        list->GetItemRect(row, r, wxLIST_RECT_BOUNDS);
        r.y -= rows->GetPosition().y;
        return r;
    };
    // Pixels of a band that differ from the row window's background, and
    // those that are the selection's colour.
    const wxColour background = rows->GetBackgroundColour();
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    auto count = [&](const wxRect& r, const wxColour& c, bool equal) {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(size.y, r.GetBottom() + 1); ++y)
            for (int x = std::max(0, r.x); x < std::min(size.x, r.GetRight() + 1); ++x) {
                const bool same = image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
                                  image.GetBlue(x, y) == c.Blue();
                n += same == equal;
            }
        return n;
    };
    const wxRect first = band(0), second = band(1);
    const int firstColumn = list->GetColumnWidth(0);
    // The first row's name is drawn, and cut inside its column: the strip
    // just before the next column stays empty.
    EXPECT_GT(count(wxRect(first.x + 20, first.y, firstColumn - 40, first.height), background, false), 50);
    EXPECT_EQ(count(wxRect(first.x + firstColumn - 6, first.y + 1, 5, first.height - 2), background, false), 0);
    // The second column's text of the first row.
    EXPECT_GT(count(wxRect(first.x + firstColumn, first.y, 60, first.height), background, false), 10);
    // The selected row is mostly the selection's colour.
    EXPECT_GT(count(second, highlight, true), second.width * second.height / 2);
    // Below the last row: nothing.
    const wxRect below(0, second.GetBottom() + 2, size.x, std::max(0, size.y - second.GetBottom() - 2));
    EXPECT_EQ(count(below, background, false), 0);
    frame->Destroy();
    guitest::Pump();
}
#endif
