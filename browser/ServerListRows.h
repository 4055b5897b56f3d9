#pragma once
// Where the server list's rows are drawn by the program itself instead of
// by the toolkit's generic list: that list measures and draws every cell
// through a text layout of its own and repaints the whole list at every
// change of the row count, which takes some 10 ms for 30 rows while
// thousands of replies come in. One implementation per platform; where the
// list is the system's own (Windows), the system draws it.
class ServerListCtrl;

void DrawServerRowsOurselves(ServerListCtrl& list);
