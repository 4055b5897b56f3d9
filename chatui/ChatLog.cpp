#include "chatui/ChatLog.h"

#include "app/CivilTime.h"

#include <cstdio>
#include <filesystem>

std::string ChatLogDate(std::time_t when)
{
    const std::optional<std::tm> local = LocalTime(when);
    return local ? FormatCivilTime("%d/%m/%Y ", *local) : std::string();
}

std::string ChatLogText(std::string_view text, std::string_view date)
{
    static constexpr std::string_view kLineStart = "\r\n[";
    std::string out;
    out.reserve(text.size() + date.size());
    size_t from = 0;
    for (size_t at = text.find(kLineStart); at != std::string_view::npos;
         at = text.find(kLineStart, from)) {
        out.append(text.substr(from, at - from));
        out += "\n[";
        out.append(date);
        from = at + kLineStart.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string ChatLogFileName(std::string_view name)
{
    static constexpr std::string_view kUnusable("\\/:*?\"<>|\0", 10);
    std::string safe(name);
    for (char& c : safe) {
        if (kUnusable.find(c) != std::string_view::npos)
            c = '_';
    }
    // "" "." and ".." are not file names of their own; a name made only of
    // underscores is what a replacement produces anyway.
    if (safe.empty() || safe == "." || safe == "..")
        safe = std::string(safe.size() + (safe.empty() ? 1 : 0), '_');
    return safe + ".txt";
}

void LogChatTextAt(const std::string& folder, const std::string& name, const std::string& text,
                   std::time_t when)
{
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    const std::string path = folder + "/" + ChatLogFileName(name);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return;
    const std::string bytes = ChatLogText(text, ChatLogDate(when));
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void LogChatText(const std::string& name, const std::string& text)
{
    LogChatTextAt(kChatLogFolder, name, text, std::time(nullptr));
}
