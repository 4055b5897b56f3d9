#pragma once
// Tab completion of nicknames in an input line. Text and nicknames are the
// UTF-8 bytes the input line shows; the cursor is a byte offset into the text.
// Repeated completions cycle through the matching nicknames in the order
// given (the user list's order); a nickname completed at the start of the
// line gets ": " after it, the usual form of addressing someone.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CompletedLine {
    std::string text;
    std::size_t cursor = 0;  // byte offset, just after the inserted nickname (and ": ")
    bool operator==(const CompletedLine&) const = default;
};

class NickCompletion {
public:
    // One Tab. Completes the word that ends at the cursor; when text and
    // cursor are what the previous completion produced, the next match
    // replaces it instead. Nothing when the word is empty or nothing matches.
    std::optional<CompletedLine> Complete(const std::string& text, std::size_t cursor,
                                          const std::vector<std::string>& nicks);
    // Forget the cycle (the user typed something else).
    void Reset();

private:
    struct Cycle {
        std::string typed;         // the word the user had typed
        std::size_t wordStart = 0;
        std::string after;         // the text after the cursor, untouched
        std::string produced;      // the line the last completion left
        std::size_t producedCursor = 0;
        std::string lastNick;
    };
    std::optional<Cycle> cycle_;
};

// The nickname in a user list line: the line without its one status prefix
// ("@", "~", "&", "%" or "+").
std::string_view NickOfUserLine(std::string_view line);
