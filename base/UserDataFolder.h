#pragma once
// The per-user data folder: ${XDG_DATA_HOME:-~/.local/share}/quenlo on
// Linux (the folder the desktop launcher starts the program in),
// %APPDATA%\Quenlo (the roaming application data folder) on Windows.
#include <string>

// Empty when the system names none.
std::string UserDataFolder();
