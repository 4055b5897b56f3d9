/*
 * Cuts one received line into prefix, command, middle words and trailing text. SplitChatLine finds
 * the first " :" and the first space in the whole line, then leaves the words between them to
 * AppendWords. Everything is copied into strings, so the result does not depend on the caller's
 * buffer.
 */
#include "chat/ChatMessage.h"

namespace {

void AppendWords(std::string_view text, std::vector<std::string>& words)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        words.emplace_back(text.substr(start, end - start));
        pos = end;
    }
}

}  // namespace

const std::string& ChatMessage::Param(std::size_t index) const
{
    // Static because a reference is returned: it must outlive the call.
    static const std::string empty;
    return index < params.size() ? params[index] : empty;
}

ReceivedLine SplitChatLine(std::string_view line)
{
    ReceivedLine result;
    ChatMessage& m = result.message;
    result.prefixed = !line.empty() && line.front() == ':';

    const std::size_t colon = line.find(" :");
    if (colon != std::string_view::npos)
        m.trailing = std::string(line.substr(colon + 2));

    // The " :" may begin at the very space that ends the first part, so the
    // middle part can be empty; its end never lies before its start.
    const std::size_t firstSpace = line.find(' ');
    std::string_view first = line.substr(0, firstSpace);
    std::string_view middle;
    if (firstSpace != std::string_view::npos) {
        const std::size_t end = colon == std::string_view::npos ? line.size() : colon;
        if (end > firstSpace)
            middle = line.substr(firstSpace + 1, end - firstSpace - 1);
    }

    std::vector<std::string> words;
    if (result.prefixed) {
        // A prefixed line starts with ":", so first holds at least that character and substr(1)
        // cannot throw.
        m.prefix = std::string(first.substr(1));
        AppendWords(middle, words);
        if (!words.empty()) {
            m.command = std::move(words.front());
            words.erase(words.begin());
        }
    } else {
        m.command = std::string(first);
        AppendWords(middle, words);
    }
    m.params = std::move(words);
    // Pushed even when empty, so the last param is the trailing text: "MODE #x +v bob" gives "#x",
    // "+v", "bob", "".
    m.params.push_back(m.trailing);
    return result;
}
