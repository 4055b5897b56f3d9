#include "base/UserDataFolder.h"

#include <cstdlib>

std::string UserDataFolder()
{
    // By the XDG base directory rules a relative XDG_DATA_HOME is invalid
    // and ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/quenlo";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/quenlo";
    return {};
}
