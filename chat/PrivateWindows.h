#pragma once
// The open private conversations, in order of opening: the peer's nickname
// (also the window's title) and the window. Lookups by nickname compare
// as the server compares names and take the first match.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/ChatHandles.h"
#include "chat/NameCase.h"

struct PrivateWindow {
    std::string nick;
    PrivateWindowHandle window{};
};

std::optional<std::size_t> FindPrivateWindow(const std::vector<PrivateWindow>& windows, std::string_view nick,
                                             CaseMapping mapping);
std::optional<std::size_t> FindPrivateWindowByHandle(const std::vector<PrivateWindow>& windows,
                                                     PrivateWindowHandle window);
