#pragma once
// Where a chat view is scrolled, in whole lines: the first visible line
// (position) within 0 .. maximum - page. The view is at the end when the
// position has reached maximum - page. The rows of a last line taller than
// the view that do not fit count one unit each, so that a view scrolled
// back inside that line is not at the end.
struct ScrollSnapshot {
    int minimum = 0;
    int maximum = 0;     // number of lines
    unsigned page = 0;   // lines that fit at the end; 0 while the view has no room
    int position = 0;    // first visible line
    int trackPosition = 0;

    bool operator==(const ScrollSnapshot&) const = default;
};

// position >= maximum - page.
bool ScrollAtEnd(const ScrollSnapshot& s);

// Also counts a view without room yet (page 0) as at the end; used where the
// decision is to follow new text.
bool ScrollAtEndOrUnsized(const ScrollSnapshot& s);
