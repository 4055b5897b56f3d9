/*
 * Does nothing, so the list keeps drawing its rows itself.
 */
#include "ServerListRows.h"

void DrawServerRowsOurselves(ServerListCtrl&) {}
