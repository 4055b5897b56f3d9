#pragma once
// The chat colours: the 16 entries that colour codes and the own-text
// settings index, and the text colours of the five message styles. This is
// their one definition; the windows' wx colours are made from it.
#include <array>
#include <cstdint>

#include "chat/ChatStyle.h"

struct ChatRgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const ChatRgb&) const = default;
};

inline constexpr std::array<ChatRgb, 16> kChatPalette = {{
    {255, 255, 255}, {0, 0, 0},     {0, 0, 123},   {0, 146, 0},
    {255, 0, 0},     {123, 0, 0},   {156, 0, 156}, {255, 125, 0},
    {255, 255, 0},   {0, 255, 0},   {0, 146, 148}, {0, 255, 255},
    {0, 0, 255},     {255, 0, 255}, {123, 125, 123}, {214, 211, 214},
}};

inline constexpr ChatRgb kEventStyleColour{0, 0, 174};
inline constexpr ChatRgb kNoticeStyleColour{140, 0, 0};
inline constexpr ChatRgb kMessageStyleColour{0, 0, 0};
inline constexpr ChatRgb kAlertStyleColour{255, 0, 0};
inline constexpr ChatRgb kActionStyleColour{156, 0, 156};

// The colour a line written in `style` starts in.
constexpr ChatRgb StyleColour(ChatStyle style)
{
    switch (style) {
    case ChatStyle::Event:
        return kEventStyleColour;
    case ChatStyle::Notice:
        return kNoticeStyleColour;
    case ChatStyle::Alert:
        return kAlertStyleColour;
    case ChatStyle::Action:
        return kActionStyleColour;
    case ChatStyle::Message:
        break;
    }
    return kMessageStyleColour;
}

// Every append starts on this background; the reset code returns to black on it.
inline constexpr ChatRgb kChatBackground{255, 255, 255};
inline constexpr ChatRgb kChatResetText{0, 0, 0};
