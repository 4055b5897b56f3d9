#pragma once
// Text is bytes. For display only, bytes are read as UTF-8 when they are
// valid UTF-8 and as Windows-1252 otherwise; what the user types is sent as
// UTF-8. Nothing here changes what is stored, logged or sent.
#include <cstdint>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a
// number past U+10FFFF).
void AppendUtf8(std::string& out, uint32_t cp);

// Windows-1252 bytes as UTF-8 (the five undefined bytes map to U+FFFD).
std::string Cp1252ToUtf8(std::string_view bytes);

// The UTF-8 form to show for any byte sequence.
std::string DisplayUtf8(std::string_view bytes);
