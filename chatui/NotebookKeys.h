#pragma once
// The keys that switch between the channel pages from anywhere in the
// window that holds them: Ctrl+PgDn and Ctrl+Tab to the next page,
// Ctrl+PgUp and Ctrl+Shift+Tab to the previous one (round the end), the
// keyboard focus then in the new page's input line.
class wxAuiNotebook;

void FollowPageKeys(wxAuiNotebook* notebook);
