#include "ServerListRows.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "browser/ServerListCtrl.h"

namespace {

// The generic list's own geometry in report mode: cells start 2 pixels to
// the right of the column's edge, their content is clipped 8 pixels short
// of its right edge, and a picture is followed by a gap of 5 pixels before
// the text.
constexpr int kRowInset = 2;
constexpr int kCellEndGap = 8;
constexpr int kImageGap = 5;

void SetColour(cairo_t* cr, const wxColour& c)
{
    cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0);
}

// Draws the rows in the update region of the list's row window, with one
// text layout for every cell: the text is set, cut with an ellipsis to the
// cell's width by the layout itself, and drawn.
void PaintRows(ServerListCtrl& list, wxWindow& rows)
{
    wxPaintDC dc(&rows);
    const wxColour background = rows.GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();

    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    const long count = list.GetItemCount();
    if (!cr || count == 0)
        return;

    // Laid out for the widget (its resolution, which follows the desktop's
    // text scaling, and its font options), as the rows' heights were
    // measured; a layout made for the cairo context would be at 96 dpi.
    PangoLayout* layout = gtk_widget_create_pango_layout(rows.GetHandle(), nullptr);
    pango_layout_set_font_description(layout, list.GetFont().GetNativeFontInfo()->description);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // Every cell starts at its left edge, as the toolkit draws text, also
    // one in a right-to-left script.
    pango_layout_set_auto_dir(layout, FALSE);

    const int columns = list.GetColumnCount();
    wxImageList* images = list.GetImageList(wxIMAGE_LIST_SMALL);
    int imageWidth = 0, imageHeight = 0;
    if (images && images->GetImageCount() > 0)
        images->GetSize(0, imageWidth, imageHeight);
    const bool focused = rows.HasFocus();
    const wxColour text = list.GetTextColour().IsOk() ? list.GetTextColour() : rows.GetForegroundColour();
    const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    // The row window sits below the header; item rectangles are the list's.
    const int offsetY = rows.GetPosition().y;
    const wxRegion& update = rows.GetUpdateRegion();

    const long first = std::max(0L, list.GetTopItem());
    const long last = std::min(count - 1, first + list.GetCountPerPage() + 1);
    for (long row = first; row <= last; ++row) {
        wxRect r;
        if (!list.GetItemRect(row, r, wxLIST_RECT_BOUNDS))
            continue;
        r.y -= offsetY;
        if (update.Contains(r) == wxOutRegion)
            continue;
        const bool selected = list.GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        if (selected) {
            const int flags = int{wxCONTROL_SELECTED} | (focused ? int{wxCONTROL_FOCUSED} : 0);
            wxRendererNative::Get().DrawItemSelectionRect(&rows, dc, r, flags);
        }
        // The current row keeps its dotted frame also while the focus is
        // elsewhere, as the toolkit's list draws it.
        if (list.GetItemState(row, wxLIST_STATE_FOCUSED) != 0)
            wxRendererNative::Get().DrawFocusRect(&rows, dc, r, selected ? int{wxCONTROL_SELECTED} : 0);

        int x = r.x + kRowInset;
        for (int col = 0; col < columns; ++col) {
            const int width = list.GetColumnWidth(col);
            int cellX = x;
            int cellWidth = width - kCellEndGap;
            x += width;
            if (cellWidth <= 0 || cellX > r.GetRight())
                continue;
            const int image = list.RowImage(row, col);
            if (image >= 0 && images) {
                images->Draw(image, dc, cellX, r.y + (r.height - imageHeight) / 2,
                             wxIMAGELIST_DRAW_TRANSPARENT);
                cellX += imageWidth + kImageGap;
                cellWidth -= imageWidth + kImageGap;
                if (cellWidth <= 0)
                    continue;
            }
            const wxString cell = list.GetItemText(row, col);
            const wxScopedCharBuffer utf8 = cell.utf8_str();
            if (utf8.length() == 0)
                continue;
            pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
            pango_layout_set_width(layout, cellWidth * PANGO_SCALE);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            cairo_save(cr);
            cairo_rectangle(cr, cellX, r.y, cellWidth, r.height);
            cairo_clip(cr);
            SetColour(cr, selected ? selectedText : text);
            cairo_move_to(cr, cellX, r.y + (r.height - h + 1) / 2);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        }
    }
    g_object_unref(layout);
}

}  // namespace

wxWindow* ServerListCtrl::GenericRowWindow() const
{
    // The row window's class is private to the toolkit: it is found among
    // the children by its address.
    for (wxWindow* child : GetChildren())
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin))
            return child;
    return nullptr;
}

void DrawServerRowsOurselves(ServerListCtrl& list)
{
    if (wxWindow* rows = list.GenericRowWindow())
        rows->Bind(wxEVT_PAINT, [&list, rows](wxPaintEvent&) { PaintRows(list, *rows); });
}
