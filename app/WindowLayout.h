#pragma once
// The main window's geometry as stored in the layout file "quenlo_client_vars":
// exactly 76 bytes, 19 little-endian 32-bit slots.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/WholeFile.h"

struct WindowLayout {
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t maximised = 0;
    std::array<uint8_t, 3> padding{};  // kept as read
    int32_t mainSash = 0, browserSash = 0, detailsSash = 0;
    std::array<int32_t, 5> serverColumns{};
    std::array<int32_t, 4> playerColumns{};
    std::array<int32_t, 2> infoColumns{};

    bool operator==(const WindowLayout&) const = default;
};

inline constexpr size_t kWindowLayoutSize = 76;
inline constexpr const char* kLayoutFileName = "quenlo_client_vars";

std::string EncodeWindowLayout(const WindowLayout& l);
// Nothing for fewer than 76 bytes; bytes past 76 are ignored.
std::optional<WindowLayout> DecodeWindowLayout(const std::string& bytes);

std::optional<WindowLayout> ReadWindowLayoutFile(const std::string& path);
FileWriteResult WriteWindowLayoutFile(const std::string& path, const WindowLayout& l);
