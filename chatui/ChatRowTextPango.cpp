// Row drawing with Pango (GTK): each row is one Pango paragraph, so that
// the bidirectional algorithm orders right-to-left pieces among the rest;
// runs, selection and web addresses are attributes of it. The paragraph
// direction stays left to right: time stamps and nicks keep their column.
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/TextBytes.h"
#include "chatui/ChatColours.h"
#include "chatui/ChatRowText.h"

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// The row's characters as UTF-8, with the byte offset of each character
// (and of the row's end).
struct RowText {
    std::string utf8;
    std::vector<int> offset;
    size_t first = 0;

    int At(size_t c) const { return offset[c - first]; }
    size_t CharAt(int byte) const
    {
        return first + (std::upper_bound(offset.begin(), offset.end(), byte) - offset.begin() - 1);
    }
};

PangoContext* MeasuringContext()
{
    static PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    return context;
}

void Add(PangoAttrList* list, PangoAttribute* attr, int from, int to, bool replace = false)
{
    attr->start_index = static_cast<guint>(from);
    attr->end_index = static_cast<guint>(to);
    if (replace)
        pango_attr_list_change(list, attr);
    else
        pango_attr_list_insert(list, attr);
}

PangoAttribute* Colour(PangoAttribute* (*make)(guint16, guint16, guint16), ChatRgb c)
{
    return make(static_cast<guint16>(c.r * 257), static_cast<guint16>(c.g * 257), static_cast<guint16>(c.b * 257));
}

LayoutPtr RowLayout(PangoContext* context, ChatFonts& fonts, const ChatLineLayout& l, size_t row, size_t selFrom,
                    size_t selTo, RowText& rt)
{
    const size_t rb = l.rowStart[row], re = l.RowEnd(row);
    rt.first = rb;
    rt.utf8.clear();
    rt.offset.clear();
    for (size_t c = rb; c < re; ++c) {
        rt.offset.push_back(static_cast<int>(rt.utf8.size()));
        AppendUtf8(rt.utf8, static_cast<uint32_t>(l.text[c]));
    }
    rt.offset.push_back(static_cast<int>(rt.utf8.size()));

    LayoutPtr layout(pango_layout_new(context));
    pango_layout_set_auto_dir(layout.get(), FALSE);
    pango_layout_set_font_description(layout.get(), fonts.Get(0).GetNativeFontInfo()->description);
    pango_layout_set_text(layout.get(), rt.utf8.data(), static_cast<int>(rt.utf8.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    for (const ChatLineLayout::Run& run : l.runs) {
        const size_t from = std::max(run.firstChar, rb), to = std::min(run.endChar, re);
        if (from >= to)
            continue;
        const int a = rt.At(from), b = rt.At(to);
        Add(attrs, Colour(pango_attr_foreground_new, run.style.text), a, b);
        if (run.style.flags & kRunBold)
            Add(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), a, b);
        if (run.style.flags & kRunItalic)
            Add(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC), a, b);
        if (run.style.flags & kRunUnderline)
            Add(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), a, b);
    }
    for (const auto& [from, to] : l.addresses) {
        const size_t f = std::max<size_t>(from, rb), t = std::min<size_t>(to, re);
        if (f < t)
            Add(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), rt.At(f), rt.At(t));
    }
    const size_t sf = std::max(selFrom, rb), st = std::min(selTo, re);
    if (sf < st) {
        const wxColour ht = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        Add(attrs, Colour(pango_attr_foreground_new, {ht.Red(), ht.Green(), ht.Blue()}), rt.At(sf), rt.At(st), true);
    }
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

// Fills the row's full height behind the characters [from, to), wherever
// the bidirectional order put them.
void FillBehind(cairo_t* cr, PangoLayout* layout, const RowText& rt, size_t from, size_t to, int left, int top,
                int height, ChatRgb colour)
{
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(layout, 0), rt.At(from), rt.At(to), &ranges,
                                   &count);
    cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    for (int i = 0; i < count; ++i) {
        const double x0 = left + static_cast<double>(ranges[2 * i]) / PANGO_SCALE;
        const double x1 = left + static_cast<double>(ranges[2 * i + 1]) / PANGO_SCALE;
        cairo_rectangle(cr, x0, top, x1 - x0, height);
    }
    cairo_fill(cr);
    g_free(ranges);
}

}  // namespace

void DrawChatRow(wxDC& dc, ChatFonts& fonts, const ChatLineLayout& l, size_t row, int left, int top,
                 int height, size_t selFrom, size_t selTo)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr)
        return;
    RowText rt;
    PangoContext* context = pango_cairo_create_context(cr);
    LayoutPtr layout = RowLayout(context, fonts, l, row, selFrom, selTo, rt);
    g_object_unref(context);
    // Centred in the row like the toolkit's own text.
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    cairo_save(cr);
    const size_t rb = l.rowStart[row], re = l.RowEnd(row);
    for (const ChatLineLayout::Run& run : l.runs) {
        const size_t from = std::max(run.firstChar, rb), to = std::min(run.endChar, re);
        if (from < to && run.style.background != kChatBackground)
            FillBehind(cr, layout.get(), rt, from, to, left, top, height, run.style.background);
    }
    if (std::max(selFrom, rb) < std::min(selTo, re)) {
        const wxColour hb = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        FillBehind(cr, layout.get(), rt, std::max(selFrom, rb), std::min(selTo, re), left, top, height,
                   {hb.Red(), hb.Green(), hb.Blue()});
    }
    cairo_move_to(cr, left, top + (height - h) / 2);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

ChatRowHit HitChatRow(ChatFonts& fonts, const ChatLineLayout& l, size_t row, int rowX)
{
    ChatRowHit hit;
    RowText rt;
    LayoutPtr layout = RowLayout(MeasuringContext(), fonts, l, row, 0, 0, rt);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    hit.onText = rowX >= 0 && rowX < w;
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout.get(), std::clamp(rowX, 0, std::max(w - 1, 0)) * PANGO_SCALE,
                             h / 2 * PANGO_SCALE, &index, &trailing);
    const size_t re = l.RowEnd(row);
    hit.under = std::min(rt.CharAt(index), re > rt.first ? re - 1 : re);
    hit.caret = std::min(hit.under + (trailing > 0 ? 1 : 0), re);
    if (rowX < 0) {
        hit.under = hit.caret = rt.first;  // left of a left-to-right row: its start
    } else if (rowX >= w) {
        hit.caret = re;  // past the end of the row
    }
    return hit;
}
