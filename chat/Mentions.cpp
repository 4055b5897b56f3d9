/*
 * Folds the text and the nick under the server's case mapping, then checks the bytes beside each
 * match.
 */
#include "chat/Mentions.h"

#include <string>

namespace {

bool NickByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           std::string_view("[]\\`_^{|}-").find(c) != std::string_view::npos;
}

}  // namespace

bool NamesNick(std::string_view text, std::string_view nick, CaseMapping mapping)
{
    if (nick.empty() || text.size() < nick.size())
        return false;
    // Folding swaps byte for byte, so a position in folded is also valid in text.
    const std::string folded = FoldName(text, mapping);
    const std::string wanted = FoldName(nick, mapping);
    // Resumes one byte after a failed match: for "me", "meme me" fails at 0 and 2 and succeeds at
    // 5.
    for (std::size_t at = folded.find(wanted); at != std::string::npos; at = folded.find(wanted, at + 1)) {
        const std::size_t end = at + wanted.size();
        if ((at == 0 || !NickByte(text[at - 1])) && (end == text.size() || !NickByte(text[end])))
            return true;
    }
    return false;
}
