#pragma once
// One received chat line split into its parts, and the splitter.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ChatMessage {
    std::string prefix;               // origin: "nick!user@host" or a server name
    std::string command;              // as received, e.g. "PRIVMSG" or "353"
    std::vector<std::string> params;  // middle words, then the trailing text (always)
    std::string trailing;             // the text after the first " :", else empty

    // params[index], or an empty text past the end.
    const std::string& Param(std::size_t index) const;
};

struct ReceivedLine {
    bool prefixed = false;  // the line started with ":"
    ChatMessage message;
};

// Splits one line (without its CR LF). A prefixed line: prefix up to the
// first space; trailing after the first " :"; the words between (runs of
// spaces are one separator) are the command and the middle params. An
// unprefixed line: the command is everything before the first space; the
// rest is split the same way. Any bytes, NUL included, are kept as they are.
ReceivedLine SplitChatLine(std::string_view line);
