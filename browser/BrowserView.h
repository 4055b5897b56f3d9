#pragma once
// Everything the browser session does to the windows around it: the rows of
// the "ServerList", the two detail lists, and the commands and alert lines
// of BrowserCommands. The
// server browser's window glue implements it; unit tests implement it with
// a recording stand-in. No operation calls back into the session.
//
// Rows are the list's item numbers. The list reads a row's cells from the
// session's directory whenever it draws, so a row's content needs no call of
// its own beyond RowChanged.
#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "browser/BrowserCommands.h"
#include "browser/ServerStatus.h"

class BrowserView : public BrowserCommands {
public:
    // The link is down and a connect is due in this many seconds (then
    // BrowserSession::GlobalReconnectDue), or no longer waits (nothing).
    virtual void WaitForGlobalReconnect(std::optional<int> /*seconds*/) {}

    // --- the server list ---
    // Rows were appended at the end: the list now has count rows.
    virtual void RowsAppended(int32_t count) = 0;
    // This row's server has a new status.
    virtual void RowChanged(int32_t row) = 0;
    // These rows went, in this order, each numbered as the list stands after
    // the ones before it went. The rows behind a gone row move up, and the
    // selection with them.
    virtual void RowsDeleted(const std::vector<int32_t>& rows) = 0;
    virtual void AllRowsDeleted() = 0;
    // Whether this row is the selected one.
    virtual bool IsRowSelected(int32_t row) const = 0;
    // No more rows are on their way for now: a count held back to spare
    // repaints is shown at once.
    virtual void RowsSettled() = 0;
    // Selects this row as a click would (the selection event follows).
    virtual void SelectRow(int32_t) {}

    // --- the detail lists ---
    // "PlayerList" and "InfoList" rebuilt from this status.
    virtual void ShowDetails(const ServerStatus& status) = 0;
    // Both emptied.
    virtual void ClearDetails() = 0;
};
