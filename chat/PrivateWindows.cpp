/*
 * Searches the open windows from the front and returns an index into the caller's list, which
 * holds only until that list changes.
 */
#include "chat/PrivateWindows.h"

std::optional<std::size_t> FindPrivateWindow(const std::vector<PrivateWindow>& windows, std::string_view nick,
                                             CaseMapping mapping)
{
    // With two nicknames that fold alike, the earlier window wins.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (SameName(windows[i].nick, nick, mapping))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> FindPrivateWindowByHandle(const std::vector<PrivateWindow>& windows,
                                                     PrivateWindowHandle window)
{
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].window == window)
            return i;
    return std::nullopt;
}
