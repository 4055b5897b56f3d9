// Row drawing with Pango (GTK): each row is one Pango paragraph, so that
// the bidirectional algorithm orders right-to-left pieces among the rest;
// runs, selection and web addresses are attributes of it. The paragraph
// direction stays left to right: time stamps and nicks keep their column.
//
// One Pango context per view, made for the view's widget (its resolution,
// which follows the desktop's text scaling, and its font options), measures
// the characters, shapes the rows that are drawn and the rows that are hit
// tested, so that wrapping, drawing and the mouse agree at any scale. A
// row's shaped paragraph is kept with the line's layout, so that a repaint
// draws without shaping again.
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/TextBytes.h"
#include "chatui/ChatColours.h"
#include "chatui/ChatRowText.h"

namespace {

// A layout is a reference-counted GObject, so releasing it means dropping a reference, not calling
// delete.
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

class PangoTextMeasure : public ChatTextMeasure {
public:
    explicit PangoTextMeasure(wxWindow* view)
    {
        GtkWidget* widget = view ? view->GetHandle() : nullptr;
        context_ = widget ? gtk_widget_create_pango_context(widget) : gdk_pango_context_get();
        scratch_.reset(pango_layout_new(context_));
    }
    ~PangoTextMeasure() override
    {
        scratch_.reset();
        g_object_unref(context_);
    }

    double Advance(const wxFont& font, wchar_t c) override
    {
        std::string utf8;
        AppendUtf8(utf8, static_cast<uint32_t>(c));
        return Logical(font, utf8).width / static_cast<double>(PANGO_SCALE);
    }

    int Height(const wxFont& font) override
    {
        return static_cast<int>(std::ceil(Logical(font, "Xg|").height / static_cast<double>(PANGO_SCALE)));
    }

    PangoContext* Context() const { return context_; }

private:
    PangoRectangle Logical(const wxFont& font, const std::string& text)
    {
        pango_layout_set_font_description(scratch_.get(), font.GetNativeFontInfo()->description);
        pango_layout_set_text(scratch_.get(), text.data(), static_cast<int>(text.size()));
        PangoRectangle logical{};
        pango_layout_get_extents(scratch_.get(), nullptr, &logical);
        return logical;
    }

    PangoContext* context_ = nullptr;
    LayoutPtr scratch_;
};

PangoContext* ContextOf(ChatFonts& fonts)
{
    return static_cast<PangoTextMeasure&>(fonts.Measure()).Context();
}

// One shaped row: its paragraph, its characters as UTF-8 with the byte
// offset of each character (and of the row's end), and its size in pixels.
struct ShapedRow {
    LayoutPtr layout;
    std::vector<int> offset;
    size_t first = 0;
    int width = 0;
    int height = 0;

    // Valid for c from first up to and including the row's end, because offset holds one entry
    // more than there are characters.
    int At(size_t c) const { return offset[c - first]; }
    size_t CharAt(int byte) const
    {
        // The last offset not beyond the byte belongs to the character that contains it. With
        // first 10 and offsets 0, 1, 3, 4, byte 2 finds entry 2, steps back to entry 1 and gives
        // character 11.
        return first + (std::upper_bound(offset.begin(), offset.end(), byte) - offset.begin() - 1);
    }
};

void Add(PangoAttrList* list, PangoAttribute* attr, int from, int to, bool replace = false)
{
    // A new attribute covers the whole text until its byte range is set. The list then takes
    // ownership, so the caller must not free it. With replace, attributes of the same type give
    // way inside the range; a plain insert leaves them there beside the new one.
    attr->start_index = static_cast<guint>(from);
    attr->end_index = static_cast<guint>(to);
    if (replace)
        pango_attr_list_change(list, attr);
    else
        pango_attr_list_insert(list, attr);
}

PangoAttribute* Colour(PangoAttribute* (*make)(guint16, guint16, guint16), ChatRgb c)
{
    // Multiplying by 257 stretches 8 bits evenly over 16: 0 stays 0 and 255 becomes 65535.
    return make(static_cast<guint16>(c.r * 257), static_cast<guint16>(c.g * 257), static_cast<guint16>(c.b * 257));
}

std::unique_ptr<ShapedRow> Shape(ChatFonts& fonts, const ChatLineLayout& l, size_t row, size_t selFrom, size_t selTo)
{
    auto shaped = std::make_unique<ShapedRow>();
    const size_t rb = l.rowStart[row], re = l.RowEnd(row);
    shaped->first = rb;
    std::string utf8;
    for (size_t c = rb; c < re; ++c) {
        shaped->offset.push_back(static_cast<int>(utf8.size()));
        AppendUtf8(utf8, static_cast<uint32_t>(l.text[c]));
    }
    shaped->offset.push_back(static_cast<int>(utf8.size()));
    const ShapedRow& rt = *shaped;

    PangoLayout* layout = pango_layout_new(ContextOf(fonts));
    shaped->layout.reset(layout);
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_font_description(layout, fonts.Get(0).GetNativeFontInfo()->description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    for (const ChatLineLayout::Run& run : l.runs) {
        const size_t from = std::max(run.firstChar, rb), to = std::min(run.endChar, re);
        if (from >= to)
            continue;
        const int a = rt.At(from), b = rt.At(to);
        Add(attrs, Colour(pango_attr_foreground_new, run.style.text), a, b);
        if (run.style.flags & kRunMonospace)
            Add(attrs, pango_attr_family_new("monospace"), a, b);
        if (run.style.flags & kRunBold)
            Add(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), a, b);
        if (run.style.flags & kRunItalic)
            Add(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC), a, b);
        if (run.style.flags & kRunUnderline)
            Add(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), a, b);
        if (run.style.flags & kRunStrike)
            Add(attrs, pango_attr_strikethrough_new(TRUE), a, b);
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
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_get_pixel_size(layout, &shaped->width, &shaped->height);
    return shaped;
}

// The row as shaped without a selection, shaped once while the line's
// layout lives.
const ShapedRow& CachedRow(ChatFonts& fonts, const ChatLineLayout& l, size_t row)
{
    if (l.shapedRows.size() != l.Rows())
        l.shapedRows.assign(l.Rows(), nullptr);
    std::shared_ptr<void>& slot = l.shapedRows[row];
    if (!slot)
        slot = std::shared_ptr<ShapedRow>(Shape(fonts, l, row, 0, 0));
    return *static_cast<const ShapedRow*>(slot.get());
}

// Fills the row's full height behind the characters [from, to), wherever
// the bidirectional order put them.
void FillBehind(cairo_t* cr, const ShapedRow& rt, size_t from, size_t to, int left, int top, int height,
                ChatRgb colour)
{
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(rt.layout.get(), 0), rt.At(from), rt.At(to),
                                   &ranges, &count);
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

std::unique_ptr<ChatTextMeasure> MakeChatTextMeasure(wxWindow* view)
{
    return std::make_unique<PangoTextMeasure>(view);
}

void DrawChatRow(wxDC& dc, ChatFonts& fonts, const ChatLineLayout& l, size_t row, int left, int top,
                 int height, size_t selFrom, size_t selTo)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr)
        return;
    const size_t rb = l.rowStart[row], re = l.RowEnd(row);
    const bool selected = std::max(selFrom, rb) < std::min(selTo, re);
    // A selected row is shaped for this paint only: its colours change.
    std::unique_ptr<ShapedRow> own;
    if (selected)
        own = Shape(fonts, l, row, selFrom, selTo);
    const ShapedRow& rt = selected ? *own : CachedRow(fonts, l, row);
    cairo_save(cr);
    for (const ChatLineLayout::Run& run : l.runs) {
        const size_t from = std::max(run.firstChar, rb), to = std::min(run.endChar, re);
        if (from < to && run.style.background != kChatBackground)
            FillBehind(cr, rt, from, to, left, top, height, run.style.background);
    }
    if (selected) {
        const wxColour hb = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        FillBehind(cr, rt, std::max(selFrom, rb), std::min(selTo, re), left, top, height,
                   {hb.Red(), hb.Green(), hb.Blue()});
    }
    // Centred in the row like the toolkit's own text.
    cairo_move_to(cr, left, top + (height - rt.height) / 2);
    pango_cairo_show_layout(cr, rt.layout.get());
    cairo_restore(cr);
}

ChatRowHit HitChatRow(ChatFonts& fonts, const ChatLineLayout& l, size_t row, int rowX)
{
    ChatRowHit hit;
    const ShapedRow& rt = CachedRow(fonts, l, row);
    const int w = rt.width;
    const size_t re = l.RowEnd(row);
    hit.onText = rowX >= 0 && rowX < w;
    if (rowX < 0 || re == rt.first) {
        hit.under = hit.caret = rt.first;  // left of a left-to-right row: its start
        return hit;
    }
    if (rowX >= w) {
        hit.under = re - 1;
        hit.caret = re;  // past the end of the row
        return hit;
    }
    // Pango maps the x to the character shown there, in whatever direction
    // its run reads; the caret goes to the edge of it nearer x, which in a
    // right-to-left run is its logical end when x lies on its left half.
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(rt.layout.get(), rowX * PANGO_SCALE, rt.height / 2 * PANGO_SCALE, &index, &trailing);
    hit.under = std::min(rt.CharAt(index), re - 1);
    int caretIndex = index;
    if (trailing > 0) {
        const char* text = pango_layout_get_text(rt.layout.get());
        caretIndex = static_cast<int>(g_utf8_offset_to_pointer(text + index, trailing) - text);
    }
    hit.caret = std::min(rt.CharAt(caretIndex), re);
    return hit;
}
