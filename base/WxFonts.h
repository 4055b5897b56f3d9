#pragma once
// The program's two text fonts.
#include <wx/font.h>

// Server, player, rule, user and channel lists: 10 points, sans-serif.
wxFont ListFont();

// Chat text and the chat windows' input lines: 10 points, default family.
wxFont ChatFont();
