/*
 * Asks the shell for the roaming folder, converts the path to UTF-8 and appends the program's own
 * folder name.
 */
#include "base/UserDataFolder.h"

#include <windows.h>
#include <shlobj.h>

std::string UserDataFolder()
{
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &wide))) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        // n counts the terminating zero, hence the resize to n - 1.
        if (n > 1) {
            folder.resize(static_cast<size_t>(n - 1));
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder.data(), n, nullptr, nullptr);
            folder += "\\Quenlo";
        }
    }
    // Needed after a failed call too; a null pointer is accepted.
    CoTaskMemFree(wide);
    return folder;
}
