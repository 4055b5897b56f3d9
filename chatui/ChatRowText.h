#pragma once
// One row of a laid-out chat line on screen: drawing it, and finding what
// lies at an x in it. A row is shaped as one paragraph in logical order,
// with its runs, the selection and web addresses as attributes, so that
// right-to-left text reads in its own order next to left-to-right text.
// The text stack differs per platform: one implementation file each.
#include <wx/dc.h>

#include <cstddef>

#include "chatui/ChatLineLayout.h"

struct ChatRowHit {
    size_t under = 0;     // character under x (the nearest one beside the text)
    size_t caret = 0;     // caret place nearest x
    bool onText = false;  // x lies on the row's text
};

// Draws `row` of `l` with its left edge at `left` and its top at `top`;
// characters [selFrom, selTo) of the line are drawn selected.
void DrawChatRow(wxDC& dc, ChatFonts& fonts, const ChatLineLayout& l, size_t row, int left, int top,
                 int height, size_t selFrom, size_t selTo);

// What lies at `rowX` pixels from the row's left edge.
ChatRowHit HitChatRow(ChatFonts& fonts, const ChatLineLayout& l, size_t row, int rowX);
