#pragma once
// Where a window saved on one screen goes on the screens there are now: a
// layout saved on a bigger screen (or on a monitor since unplugged) must
// not put the window's title bar, menus or tool bar out of reach.
#include <optional>
#include <vector>

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The saved outer rectangle, kept as it is when it lies wholly inside one
// of the work areas; otherwise moved (and shrunk where it is larger) into
// the work area it overlaps most, the first one when it overlaps none.
// With no work area at all it stays as saved.
ScreenRect FitOnWorkAreas(const ScreenRect& saved, const std::vector<ScreenRect>& workAreas);

// Where a new window of `width` x `height` opens: centred on the work area
// that shows most of `reference` (the main window), so that it comes up on
// the monitor the user works on, and not always on the first one. Nothing
// when there is no work area.
std::optional<ScreenRect> CentredBeside(const ScreenRect& reference, int width, int height,
                                        const std::vector<ScreenRect>& workAreas);
