/*
 * Finds the game through the registry reader it was given, checks that the program file is there,
 * and builds the command line to start it with. HowToStart puts the bare program name first in
 * argv, so the start depends on the folder being made current. GameCommandLineToStart later checks
 * the plan's text against that argv and quotes the arguments itself only when the two differ.
 */
#include "launch/WindowsGameHost.h"

#include <filesystem>
#include <system_error>

#include "base/TextBytes.h"

namespace {

// Names are shown as valid UTF-8 or else as Windows-1252; the file system
// sees the same characters the user sees.
std::filesystem::path PathFromBytes(const std::string& bytes)
{
    const std::string utf8 = DisplayUtf8(bytes);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

WindowsGameHost::WindowsGameHost(RegistryTextReader registry) : registry_(std::move(registry)) {}

std::optional<std::string> WindowsGameHost::RecordedInstallFolder()
{
    if (!registry_)
        return std::nullopt;
    return registry_(kGameRegistryKey, kGameRegistryValue);
}

std::optional<GameProcess> WindowsGameHost::HowToStart(const std::string& folder, const std::vector<std::string>& args)
{
    if (folder.empty())
        return std::nullopt;
    // With an error code the check does not throw: a folder that cannot be read counts as one
    // without the program.
    std::error_code ec;
    const std::filesystem::path program = PathFromBytes(folder) / kGameProgramName;
    if (!std::filesystem::is_regular_file(program, ec))
        return std::nullopt;
    GameProcess process;
    process.folder = folder;
    process.argv.push_back(kGameProgramName);
    process.argv.insert(process.argv.end(), args.begin(), args.end());
    return process;
}

// Backslashes are held back until the next character shows whether they must be doubled. For
// example, a"b becomes "a\"b", while the backslash in a b\c stays single.
std::string QuoteCommandLineArgument(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a double quote.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::string GameCommandLineToStart(const GameLaunchPlan& plan)
{
    std::vector<std::string> meant = plan.process.argv;
    if (meant.empty())
        return plan.commandLine;
    if (SplitCommandLineWords(plan.commandLine) == meant)
        return plan.commandLine;
    std::string text;
    for (size_t i = 0; i < meant.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += QuoteCommandLineArgument(meant[i]);
    }
    return text;
}
