/*
 * Finds the game's recorded folder in a Wine prefix and turns a folder plus arguments into a
 * process to run. The constructor settles the prefix once; the registry is read from it and wine
 * is started with it, so both use the same one. HowToStart finds the folder, then the program
 * file, then probes the file to choose between a direct start and one through wine; a step that
 * fails gives no process.
 */
#include "WineGameHost.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

#include "base/TextBytes.h"

namespace {

bool IsExecutableFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

bool IsDirectory(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

GameProgramKind ProbeGameProgram(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return GameProgramKind::Missing;
    char head[2] = {0, 0};
    std::ifstream in(file, std::ios::binary);
    // Tested before the execute permission, because wine is what gets executed and the game file
    // needs no such permission. A file shorter than two bytes fails the read and falls through to
    // the permission check.
    if (in.read(head, 2) && head[0] == 'M' && head[1] == 'Z')
        return GameProgramKind::Windows;
    return IsExecutableFile(file) ? GameProgramKind::Native : GameProgramKind::Missing;
}

std::optional<std::string> FindProgramOnPath(const std::string& name, const std::string& pathValue)
{
    size_t start = 0;
    while (start <= pathValue.size()) {
        size_t colon = pathValue.find(':', start);
        size_t end = colon == std::string::npos ? pathValue.size() : colon;
        std::string dir = pathValue.substr(start, end - start);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (IsExecutableFile(candidate)) {
                std::error_code ec;
                // PATH may hold relative folders, and the new process changes its folder before it
                // runs the program, so the path must not depend on the current folder.
                auto absolute = std::filesystem::absolute(candidate, ec);
                return (ec ? candidate : absolute).string();
            }
        }
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return std::nullopt;
}

// prefix_ is computed from the member environment_, not from the parameter, which has been moved
// from by then. This relies on environment_ being declared before prefix_ in the class.
WineGameHost::WineGameHost(EnvironmentLookup environment)
    : environment_(std::move(environment)), prefix_(WinePrefixFolder(environment_))
{
}

std::optional<std::string> WineGameHost::RecordedInstallFolder()
{
    auto found = ReadWineInstallFolder(prefix_, kGameRegistryKey, kGameRegistryValue, environment_);
    if (!found.recorded)
        return std::nullopt;
    return found.folder;
}

std::optional<GameProcess> WineGameHost::HowToStart(const std::string& folder, const std::vector<std::string>& args)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(folder, ec);
    if (ec)
        return std::nullopt;
    if (!IsDirectory(dir)) {
        // A folder chosen on Windows is stored with a trailing backslash.
        std::string trimmed = folder;
        while (!trimmed.empty() && trimmed.back() == '\\')
            trimmed.pop_back();
        // Without a trailing backslash to remove, a second try would only repeat the first.
        if (trimmed.empty() || trimmed == folder)
            return std::nullopt;
        dir = std::filesystem::absolute(trimmed, ec);
        if (ec || !IsDirectory(dir))
            return std::nullopt;
    }
    // Files copied from a Windows installation keep their Windows case.
    auto file = FindEntryIgnoringCase(dir, kGameProgramName);
    if (!file)
        return std::nullopt;

    GameProcess process;
    process.folder = dir.string();
    switch (ProbeGameProgram(*file)) {
    case GameProgramKind::Missing:
        return std::nullopt;
    case GameProgramKind::Native:
        // Absolute, since dir is, so it still names the same file after the change of folder.
        process.argv.push_back(file->string());
        process.argv.insert(process.argv.end(), args.begin(), args.end());
        return process;
    case GameProgramKind::Windows:
        break;
    }
    // Without a lookup function there is no PATH, so wine is not found and no process is returned.
    auto path = environment_ ? environment_("PATH") : std::nullopt;
    auto wine = FindProgramOnPath("wine", path.value_or(""));
    if (!wine)
        return std::nullopt;
    process.argv.push_back(*wine);
    // Relative to the working directory, as the game has always been started.
    process.argv.push_back(file->filename().string());
    // Wine reads its arguments as UTF-8 and hands them to the game in its
    // code page; a nickname stored in that code page is converted first.
    for (const auto& a : args)
        process.argv.push_back(DisplayUtf8(a));
    if (!prefix_.empty())
        process.environment.emplace_back("WINEPREFIX", prefix_);
    return process;
}
