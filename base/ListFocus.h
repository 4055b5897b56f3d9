#pragma once
// Keeps the keyboard focus visible in a list: the toolkit's lists draw the
// focus only around their current row, and a list reached with Tab before
// any row was clicked has none, so the focus was nowhere to be seen. When
// such a list takes the focus, its first row becomes the current row
// (without selecting it).
class wxListCtrl;

void ShowFocusInList(wxListCtrl* list);
