/*
 * Builds the game's start arguments from one set of inputs, once as a line of text and once as a
 * vector, with the path mode deciding in both how the nickname is written. The vector is assembled
 * directly, not parsed from the text, so address and port never pass through a splitter. A
 * configured nickname goes through the plain blank splitter, the extra parameters through a state
 * machine for Windows quoting.
 */
#include "GameCommandLine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string BuildGameCommandLine(GamePathMode mode, std::string_view address, std::string_view port,
                                 std::string_view nickname, std::string_view parameters)
{
    std::string line = kGameProgramName;
    line += " -join ";
    line += address;
    if (mode == GamePathMode::Automatic) {
        line += " -name \"";
        line += nickname;
        line += "\" -port ";
    } else {
        line += " -name ";
        line += nickname;
        line += " -port ";
    }
    line += port;
    line += ' ';
    line += parameters;
    return line;
}

std::vector<std::string> BuildGameArguments(GamePathMode mode, std::string_view address, std::string_view port,
                                            std::string_view nickname, std::string_view parameters)
{
    std::vector<std::string> args{"-join", std::string(address), "-name"};
    if (mode == GamePathMode::Automatic) {
        args.emplace_back(nickname);
    } else {
        // A blank nickname adds no argument here, while the automatic branch passes even an empty
        // one on.
        for (auto& w : SplitWords(nickname))
            args.push_back(std::move(w));
    }
    args.emplace_back("-port");
    args.emplace_back(port);
    for (auto& w : SplitCommandLineWords(parameters))
        args.push_back(std::move(w));
    return args;
}

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        // Trailing blanks leave start at the end of the text; without this test they would add an
        // empty word.
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::vector<std::string> SplitCommandLineWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // a word has begun, even if it is still empty ("")
    bool quoted = false;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\\') {
            size_t run = 0;
            while (i < n && text[i] == '\\') {
                ++run;
                ++i;
            }
            inWord = true;
            if (i < n && text[i] == '"') {
                word.append(run / 2, '\\');
                // Three backslashes and a quote give one backslash and a literal quote, which is
                // skipped here so that the loop does not toggle on it.
                if (run % 2 == 1) {
                    word += '"';
                    ++i;
                }
                // an even run leaves the quote to be read as a quote
            } else {
                word.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            inWord = true;
            // Within a span, a""b gives a"b and the span stays open, so blanks after it still
            // belong to the word.
            if (quoted && i + 1 < n && text[i + 1] == '"') {
                word += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (IsBlank(c) && !quoted) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has unspecified content, so it is emptied before the next
                // word.
                word.clear();
                inWord = false;
            }
            ++i;
            continue;
        }
        word += c;
        inWord = true;
        ++i;
    }
    // The last word has no blank after it to end it; an unclosed quote also ends here and keeps
    // its text.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}
