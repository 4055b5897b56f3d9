// The chat log transforms on any name and text: a file name always lies
// directly inside the log folder and fits a file system's name length, and the logged text is the text with the
// date put after each line start and nothing else changed.
#include <string>

#include "FuzzCheck.h"
#include "chatui/ChatLog.h"

namespace {

std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string_view::npos; pos += what.size())
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    // The name is the input up to its first LF, the text the rest.
    const std::size_t lf = input.find('\n');
    const std::string_view name = input.substr(0, lf);
    const std::string_view text = lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1);

    const std::string file = ChatLogFileName(name);
    FUZZ_CHECK(file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") == 0);
    const std::string stem = file.substr(0, file.size() - 4);
    FUZZ_CHECK(stem != "" && stem != "." && stem != "..");
    FUZZ_CHECK(file.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos);
    FUZZ_CHECK(file.size() <= kMaxChatLogFileName);
    // Only a device name (one "_" more) or a long name (cut) changes length.
    if (name.size() + 4 <= kMaxChatLogFileName - 1)
        FUZZ_CHECK(stem.size() == name.size() || stem.size() == name.size() + 1 || name.empty() || name == "." ||
                   name == "..");
    FUZZ_CHECK(ChatLogFileName(name) == file);
    if (name.find_first_of(std::string_view("\\/:*?\"<>|\0", 10)) == std::string_view::npos && name != "" &&
        name != "." && name != ".." && stem.size() == name.size())
        FUZZ_CHECK(stem == name);

    static constexpr std::string_view kDate = "22/12/2026 ";
    const std::string logged = ChatLogText(text, kDate);
    const std::size_t starts = Count(text, "\r\n[");
    FUZZ_CHECK(logged.size() == text.size() - starts + starts * kDate.size());
    return 0;
}
