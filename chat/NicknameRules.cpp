/*
 * Checks a typed nickname and reports the first problem found, or cuts a stored one short without
 * applying the other rules.
 */
#include "chat/NicknameRules.h"

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpecial(char c) { return std::string_view("[]\\`_^{|}").find(c) != std::string_view::npos; }

}  // namespace

std::optional<std::string> NicknameProblem(std::string_view nickname)
{
    if (nickname.empty())
        return "Nickname must NOT be empty.";
    for (char c : nickname) {
        // A space would fail the next test too; testing it first gives the more exact message.
        if (c == ' ')
            return "A nickname has no spaces.";
        if (!IsLetter(c) && !IsDigit(c) && !IsSpecial(c) && c != '-')
            return "A nickname has only letters, digits and []\\`_^{|}-.";
    }
    // front() needs the empty check above.
    if (IsDigit(nickname.front()) || nickname.front() == '-')
        return "A nickname does not start with a digit or \"-\".";
    return std::nullopt;
}

std::string UsableStoredNickname(std::string_view stored)
{
    std::size_t end = 0;
    // The cast keeps bytes from 0x80 up, which are negative where char is signed. "Bo b" gives
    // "Bo", and a leading space gives "".
    while (end < stored.size() && static_cast<unsigned char>(stored[end]) > ' ' && stored[end] != '\x7f')
        ++end;
    return std::string(stored.substr(0, end));
}
