#include "Pictures.h"

#include "app/PictureResources.h"

#include <cstring>
#include <string_view>

struct EmbeddedPicture {
    const char* name;
    std::string_view svg;
};
extern const EmbeddedPicture kEmbeddedPictures[];

namespace Pictures {

wxBitmapBundle Bundle(const char* name, wxSize size)
{
    for (const EmbeddedPicture* p = kEmbeddedPictures; p->name; ++p) {
        if (std::strcmp(p->name, name) != 0)
            continue;
        const wxBitmapBundle svg =
            wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(p->svg.data()), p->svg.size(), size);
        // An SVG bundle offers only its own size and twice it, so at 125% and
        // 150% the toolkit would take the 100% picture: the picture drawn at
        // each common scale instead.
        wxVector<wxBitmap> drawn;
        for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            drawn.push_back(svg.GetBitmap(wxSize(wxRound(size.x * scale), wxRound(size.y * scale))));
        return wxBitmapBundle::FromBitmaps(drawn);
    }
    return {};
}

wxBitmap Bitmap(const char* name, wxSize size)
{
    if (wxIcon resource = ResourceIcon(name, size); resource.IsOk()) {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(resource);
        return bitmap;
    }
    return Bundle(name, size).GetBitmap(size);
}

wxIcon Icon(const char* name, wxSize size)
{
    if (wxIcon resource = ResourceIcon(name, size); resource.IsOk())
        return resource;
    wxIcon icon;
    // Reached only without a usable resource, so Bitmap normally ends up drawing the SVG here.
    icon.CopyFromBitmap(Bitmap(name, size));
    return icon;
}

}  // namespace Pictures
