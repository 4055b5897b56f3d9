/*
 * Checks the game's command line in its two forms: one text for a given mode, and the argument
 * vector for a process start. Table rows hold the inputs and the exact expected result, and one
 * loop per table makes the calls and names the failing row. Two splitters are then checked on
 * their own: one follows quotes and backslashes, the other cuts at blanks and nothing else.
 */
#include <gtest/gtest.h>

#include "launch/GameCommandLine.h"

namespace {

using Words = std::vector<std::string>;

struct LineCase {
    const char* what;
    GamePathMode mode;
    const char* address;
    const char* port;
    const char* nickname;
    const char* parameters;
    const char* line;
};

// The text is compared character by character, so the space before empty parameters and the double
// space around an empty bare name are part of the contract.
const LineCase kLines[] = {
    {"automatic quotes the name", GamePathMode::Automatic, "127.0.0.2", "19711", "Bob", "-windowed",
     "Vandor.exe -join 127.0.0.2 -name \"Bob\" -port 19711 -windowed"},
    {"configured leaves it bare", GamePathMode::Configured, "127.0.0.2", "19711", "Bob", "-windowed",
     "Vandor.exe -join 127.0.0.2 -name Bob -port 19711 -windowed"},
    {"automatic, empty parameters end in a space", GamePathMode::Automatic, "10.1.2.3", "7777", "Big Bob", "",
     "Vandor.exe -join 10.1.2.3 -name \"Big Bob\" -port 7777 "},
    {"configured, empty parameters end in a space", GamePathMode::Configured, "10.1.2.3", "7777", "Big Bob", "",
     "Vandor.exe -join 10.1.2.3 -name Big Bob -port 7777 "},
    {"configured, empty name keeps both spaces", GamePathMode::Configured, "a", "b", "", "",
     "Vandor.exe -join a -name  -port b "},
    {"automatic, empty name gives empty quotes", GamePathMode::Automatic, "a", "b", "", "x",
     "Vandor.exe -join a -name \"\" -port b x"},
    {"port text kept as sent", GamePathMode::Configured, "1.2.3.4", "019711", "n", "",
     "Vandor.exe -join 1.2.3.4 -name n -port 019711 "},
};

TEST(LaunchCommandLine, TextOfBothModes)
{
    for (const auto& c : kLines)
        EXPECT_EQ(BuildGameCommandLine(c.mode, c.address, c.port, c.nickname, c.parameters), c.line) << c.what;
}

struct ArgsCase {
    const char* what;
    GamePathMode mode;
    std::string address, port, nickname, parameters;
    Words args;
};

const ArgsCase kArgs[] = {
    {"automatic: a name with a space is one argument", GamePathMode::Automatic, "127.0.0.2", "19711", "Big Bob", "",
     {"-join", "127.0.0.2", "-name", "Big Bob", "-port", "19711"}},
    {"configured: the same name is two words", GamePathMode::Configured, "127.0.0.2", "19711", "Big Bob", "",
     {"-join", "127.0.0.2", "-name", "Big", "Bob", "-port", "19711"}},
    {"configured: runs of blanks are one separator", GamePathMode::Configured, "a", "1", " Big \t Bob ", "",
     {"-join", "a", "-name", "Big", "Bob", "-port", "1"}},
    {"configured: an empty name adds no argument", GamePathMode::Configured, "a", "1", "", "",
     {"-join", "a", "-name", "-port", "1"}},
    {"automatic: an empty name is one empty argument", GamePathMode::Automatic, "a", "1", "", "",
     {"-join", "a", "-name", "", "-port", "1"}},
    {"automatic: quotes in a name are part of it", GamePathMode::Automatic, "a", "1", "x\" -god \"y", "",
     {"-join", "a", "-name", "x\" -god \"y", "-port", "1"}},
    {"address and port from the network stay one argument each", GamePathMode::Configured,
     "1.2.3.4 -exec evil.cfg", "1 \"2\" $(id)", "n", "",
     {"-join", "1.2.3.4 -exec evil.cfg", "-name", "n", "-port", "1 \"2\" $(id)"}},
    {"empty address and port are still arguments", GamePathMode::Automatic, "", "", "n", "",
     {"-join", "", "-name", "n", "-port", ""}},
    {"parameters split like a command line", GamePathMode::Automatic, "a", "1", "n",
     "-windowed +map \"Frost Hollow\" -log C:\\logs\\",
     {"-join", "a", "-name", "n", "-port", "1", "-windowed", "+map", "Frost Hollow", "-log", "C:\\logs\\"}},
    {"bytes pass unchanged", GamePathMode::Automatic, "a", "1", "J\xE9r\xF4me", "\xFF$HOME*",
     {"-join", "a", "-name", "J\xE9r\xF4me", "-port", "1", "\xFF$HOME*"}},
};

TEST(LaunchCommandLine, ArgumentVector)
{
    for (const auto& c : kArgs)
        EXPECT_EQ(BuildGameArguments(c.mode, c.address, c.port, c.nickname, c.parameters), c.args) << c.what;
}

struct SplitCase {
    std::string text;
    Words words;
};

// Backslashes matter just before a quote: a pair gives one backslash, and an odd one left over
// makes the quote literal. Three backslashes, a quote and then a b thus give the words \"a and b,
// while the two in a\\b both stay. Inside a quoted span two quotes in a row give one quote, and an
// unclosed span runs to the end.
const SplitCase kSplits[] = {
    {"", {}},
    {"   \t ", {}},
    {"a b\tc", {"a", "b", "c"}},
    {"  a   b  ", {"a", "b"}},
    {"\"a b\" c", {"a b", "c"}},
    {"x\"a b\"y", {"xa by"}},
    {"\"\"", {""}},
    {"a \"\" b", {"a", "", "b"}},
    {"\"unterminated span", {"unterminated span"}},
    {"C:\\Games\\Vandor", {"C:\\Games\\Vandor"}},
    {"a\\\\b", {"a\\\\b"}},
    {"\\\"", {"\""}},
    {"\\\\\"a b\"", {"\\a b"}},
    {"\\\\\\\"a b", {"\\\"a", "b"}},
    {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
    {"trailing\\", {"trailing\\"}},
    {"$HOME `id` ~ *.cfg 'a b'", {"$HOME", "`id`", "~", "*.cfg", "'a", "b'"}},
};

TEST(LaunchCommandLine, CommandLineWords)
{
    // The brackets in the failure text make leading and trailing blanks of the input visible.
    for (const auto& c : kSplits)
        EXPECT_EQ(SplitCommandLineWords(c.text), c.words) << "[" << c.text << "]";
}

// Quotes and backslashes have no meaning to this splitter and stay in the words, so a quoted "Big
// Bob" still falls apart into two, each with one quote. Empty text gives no words, not one empty
// word.
TEST(LaunchCommandLine, PlainWordsKeepQuotes)
{
    EXPECT_EQ(SplitWords("\"Big Bob\""), (Words{"\"Big", "Bob\""}));
    EXPECT_EQ(SplitWords("a\\ b"), (Words{"a\\", "b"}));
    EXPECT_EQ(SplitWords(""), Words{});
}

}  // namespace
