#pragma once
// The Windows registry as Wine keeps it: the text files of a Wine prefix
// (user.reg holds HKEY_CURRENT_USER), and the prefix's drive links that turn
// a Windows path into a local folder.
//
// user.reg is a header line ("WINE REGISTRY Version 2"), comment lines, and
// sections: a key line "[Software\\Farrowind\\Vandor] 1700000000" (the key
// name in Wine's escape form, then a time stamp) followed by value lines
// such as "DestDir"="C:\\Games\\Vandor\\" or "Path"=str(2):"%HOME%\\x".
// Key and value names compare case-insensitively, as in Windows.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Looks up an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment: the exact name first, then a case-insensitive
// match, since Windows variable names ignore case.
std::optional<std::string> ProcessEnvironment(const std::string& name);

struct WineRegistryString {
    std::string text;         // UTF-8; Wine's \x escapes are decoded
    bool expandable = false;  // written as str(2):"...", may hold %VAR% references
};

// Decodes a string in Wine's escape form, starting just after its opening
// delimiter and ending at the first unescaped `closing` character. Returns
// the decoded text and sets *end to the index after the closing character;
// nothing when the closing character never comes.
std::optional<std::string> DecodeWineString(std::string_view text, size_t start, char closing, size_t* end);

// The string value `valueName` of key `keyPath` (single backslashes, e.g.
// "Software\\Farrowind\\Vandor" in C++ source) in the text of a Wine registry
// file. Nothing when the key or the value is absent or the value is not a
// string.
std::optional<WineRegistryString> FindWineRegistryString(std::string_view fileText, std::string_view keyPath,
                                                         std::string_view valueName);

// Whether the registry file text holds key `keyPath`: a section of its own,
// or one of a key below it (Wine writes no section for a key that holds only
// subkeys).
bool HasWineRegistryKey(std::string_view fileText, std::string_view keyPath);

// Replaces each %NAME% whose NAME the lookup knows; unknown references and
// lone percent signs stay as they are.
std::string ExpandEnvironmentReferences(std::string_view text, const EnvironmentLookup& lookup);

// The prefix folder: $WINEPREFIX when set and not empty, else $HOME/.wine.
// Empty when neither can be found.
std::string WinePrefixFolder(const EnvironmentLookup& lookup);

// Maps an absolute Windows path ("C:\Games\Vandor\") to a local path through
// the prefix's dosdevices/<drive>: links. Components that do not exist with
// their exact case are matched case-insensitively against the folder's
// entries. Nothing for paths without a drive letter (relative or UNC) and
// for drives the prefix does not have.
std::optional<std::filesystem::path> MapWindowsPathToPrefix(const std::filesystem::path& prefix,
                                                            std::string_view windowsPath);

// The entry of folder `dir` named `name`: the exact name when it exists,
// else the first entry whose name equals it ignoring ASCII case.
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& dir, const std::string& name);

// The outcome of looking for the game's install folder in a prefix.
struct WineInstallFolder {
    bool recorded = false;  // the prefix, its user.reg and the key exist
    std::string folder;     // the local folder; empty when the value is missing, is
                            // not a string or does not map to one
};

// Reads `valueName` of HKEY_CURRENT_USER\<keyPath> from <prefix>/user.reg,
// expands an expandable value and maps the Windows path to a local folder.
WineInstallFolder ReadWineInstallFolder(const std::filesystem::path& prefix, std::string_view keyPath,
                                        std::string_view valueName, const EnvironmentLookup& lookup);
