#include "chatui/NickCompletion.h"

#include "base/AsciiCase.h"

namespace {

bool IsWordBreak(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<CompletedLine> NickCompletion::Complete(const std::string& text, std::size_t cursor,
                                                      const std::vector<std::string>& nicks)
{
    if (cursor > text.size())
        cursor = text.size();

    const bool continuing = cycle_ && cycle_->produced == text && cycle_->producedCursor == cursor;
    if (!continuing) {
        std::size_t start = cursor;
        while (start > 0 && !IsWordBreak(text[start - 1]))
            --start;
        Cycle fresh;
        fresh.typed = text.substr(start, cursor - start);
        fresh.wordStart = start;
        fresh.after = text.substr(cursor);
        if (fresh.typed.empty()) {
            cycle_.reset();
            return std::nullopt;
        }
        cycle_ = std::move(fresh);
    }

    std::vector<const std::string*> matches;
    for (const std::string& nick : nicks)
        // Letter case is a matter of habit when typing a name, so the typed
        // part matches in any ASCII case; the inserted nickname keeps its own
        // spelling.
        if (!nick.empty() && StartsWithIgnoringAsciiCase(nick, cycle_->typed))
            matches.push_back(&nick);
    if (matches.empty()) {
        if (!continuing)
            cycle_.reset();
        return std::nullopt;
    }

    // The match after the one shown last; from the first when the last one
    // has left the list in the meantime.
    std::size_t next = 0;
    if (continuing) {
        for (std::size_t i = 0; i < matches.size(); ++i)
            if (*matches[i] == cycle_->lastNick) {
                next = (i + 1) % matches.size();
                break;
            }
    }

    const std::string& nick = *matches[next];
    CompletedLine line;
    line.text = text.substr(0, cycle_->wordStart) + nick;
    bool spaceFollows = false;
    if (cycle_->wordStart == 0) {
        // A space already after the cursor serves as the one after ":".
        line.text += ":";
        spaceFollows = !cycle_->after.empty() && IsWordBreak(cycle_->after.front());
        if (!spaceFollows)
            line.text += " ";
    }
    line.cursor = line.text.size() + (spaceFollows ? 1 : 0);
    line.text += cycle_->after;

    cycle_->lastNick = nick;
    cycle_->produced = line.text;
    cycle_->producedCursor = line.cursor;
    return line;
}

void NickCompletion::Reset()
{
    cycle_.reset();
}

std::string_view NickOfUserLine(std::string_view line)
{
    if (!line.empty() && std::string_view("@~&%+").find(line.front()) != std::string_view::npos)
        line.remove_prefix(1);
    return line;
}
