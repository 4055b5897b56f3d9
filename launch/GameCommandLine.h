#pragma once
// The game's command line, in two forms: the text the game has always been
// started with, and the argument vector that is really handed to the
// process. The game is never started through a shell.
//
// How the text maps to the vector (A address, P port, N nickname, O the
// optional parameters):
//   "-join", A, "-name", N..., "-port", P, O...
// - A and P come from the network: each is exactly one argument, whatever
//   it contains (spaces, quotes, an empty text), so nothing received can add
//   or change an argument.
// - N is one argument with the automatic path, as the quotes around it in
//   the text mean. With the configured path it stands bare in the text, so it
//   becomes one argument per word (words separated by spaces or tabs;
//   quotes in it are ordinary characters).
// - O is split the way the game's C runtime splits a Windows command line:
//   spaces and tabs separate words, double quotes group, and backslashes are
//   literal unless they precede a double quote. Nothing is expanded.
// The program itself is not part of the vector: the platform layer decides
// how it is named (a path of its own, or "wine Vandor.exe").
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kGameProgramName = "Vandor.exe";

enum class GamePathMode {
    Automatic,   // folder from the installer's record; nickname quoted
    Configured,  // folder from the settings; nickname bare
};

// The command line text: "Vandor.exe -join A -name "N" -port P O" or
// "Vandor.exe -join A -name N -port P O". One space always precedes O, so
// with empty parameters the text ends with a space.
std::string BuildGameCommandLine(GamePathMode mode, std::string_view address, std::string_view port,
                                 std::string_view nickname, std::string_view parameters);

// The arguments after the program name, mapped from the text as described above.
std::vector<std::string> BuildGameArguments(GamePathMode mode, std::string_view address, std::string_view port,
                                            std::string_view nickname, std::string_view parameters);

// Words separated by runs of spaces and tabs; every other character is text.
std::vector<std::string> SplitWords(std::string_view text);

// Words of a Windows command line as its C runtime reads them:
// - spaces and tabs outside quotes separate words;
// - a double quote starts or ends a quoted span and is dropped; inside a
//   span, two double quotes in a row give one literal double quote;
// - 2n backslashes before a double quote give n backslashes (the quote
//   keeps its meaning), 2n+1 give n backslashes and a literal double quote;
//   backslashes anywhere else are literal;
// - "" on its own is an empty word.
std::vector<std::string> SplitCommandLineWords(std::string_view text);
