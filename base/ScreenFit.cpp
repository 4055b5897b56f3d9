/*
 * Places window rectangles on the given work areas. Both public functions choose an area with
 * MostOf, which compares overlaps, and then run FitAxis once for x and once for y. Sums of a
 * position and a length are taken in 64 bits, so that they cannot overflow int before they are
 * compared or clamped. An empty list is answered first, because MostOf needs at least one area.
 */
#include "base/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b)
{
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    // Rectangles that only touch, or that have no positive size, count as no overlap.
    if (right <= left || bottom <= top)
        return 0;
    return (right - left) * (bottom - top);
}

bool Inside(const ScreenRect& r, const ScreenRect& area)
{
    return r.x >= area.x && r.y >= area.y && int64_t{r.x} + r.width <= int64_t{area.x} + area.width &&
           int64_t{r.y} + r.height <= int64_t{area.y} + area.height;
}

// One axis: the length shrunk to the room there is, the start moved so that
// the whole length is inside.
void FitAxis(int& start, int& length, int areaStart, int areaLength)
{
    // The inner max keeps the clamp's bounds in order for an area without length; the result is at
    // least 1.
    length = std::clamp(length, 1, std::max(areaLength, 1));
    // With an area of 0..1920 and a length of 800, latest is 1120, so a start of 1500 becomes
    // 1120.
    const int64_t latest = int64_t{areaStart} + areaLength - length;
    start = static_cast<int>(std::clamp<int64_t>(start, areaStart, std::max<int64_t>(latest, areaStart)));
}

// The work area that shows most of `r`, the first one when none does.
const ScreenRect& MostOf(const ScreenRect& r, const std::vector<ScreenRect>& workAreas)
{
    const ScreenRect* best = &workAreas.front();
    int64_t bestOverlap = 0;
    for (const ScreenRect& area : workAreas) {
        const int64_t overlap = OverlapArea(r, area);
        // Strictly greater, so the earlier area wins a tie.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    return *best;
}

}  // namespace

ScreenRect FitOnWorkAreas(const ScreenRect& saved, const std::vector<ScreenRect>& workAreas)
{
    if (workAreas.empty())
        return saved;
    // A rectangle without a positive size is not kept even when it lies inside: FitAxis must give
    // it a length of at least 1.
    for (const ScreenRect& area : workAreas)
        if (Inside(saved, area) && saved.width > 0 && saved.height > 0)
            return saved;
    const ScreenRect* best = &MostOf(saved, workAreas);
    ScreenRect fitted = saved;
    FitAxis(fitted.x, fitted.width, best->x, best->width);
    FitAxis(fitted.y, fitted.height, best->y, best->height);
    return fitted;
}

std::optional<ScreenRect> CentredBeside(const ScreenRect& reference, int width, int height,
                                        const std::vector<ScreenRect>& workAreas)
{
    if (workAreas.empty())
        return std::nullopt;
    const ScreenRect& area = MostOf(reference, workAreas);
    // 800 wide on an area of 1920 gives an offset of 560; 1000 wide on 800 gives -100, which
    // FitAxis moves back to the area's edge.
    ScreenRect placed{static_cast<int>(int64_t{area.x} + (int64_t{area.width} - width) / 2),
                      static_cast<int>(int64_t{area.y} + (int64_t{area.height} - height) / 2), width, height};
    // A window larger than the area keeps its top-left corner (and title
    // bar) on it.
    FitAxis(placed.x, placed.width, area.x, area.width);
    FitAxis(placed.y, placed.height, area.y, area.height);
    // FitAxis may have shrunk the lengths to find the position; the window still gets the size
    // asked for.
    placed.width = width;
    placed.height = height;
    return placed;
}
