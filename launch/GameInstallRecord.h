#pragma once
// Where the game's installer records its install folder: under
// HKEY_CURRENT_USER, this key's text value.
inline constexpr const char* kGameRegistryKey = "Software\\Farrowind\\Vandor";
inline constexpr const char* kGameRegistryValue = "DestDir";
