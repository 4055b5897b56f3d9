/*
 * Turns a picture name into a bitmap bundle, a bitmap or an icon. Bitmap and Icon ask for a system
 * resource first and fall back to the embedded SVG table; Bundle goes straight to that table.
 */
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
    // The table's end is marked by an entry with a null name, so the array must keep that entry
    // last.
    for (const EmbeddedPicture* p = kEmbeddedPictures; p->name; ++p) {
        if (std::strcmp(p->name, name) == 0)
            return wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(p->svg.data()),
                                           p->svg.size(), size);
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
