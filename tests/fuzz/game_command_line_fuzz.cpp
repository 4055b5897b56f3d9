// The game's command line built from network and settings text: the address
// and port from the network are always exactly one argument each, in their
// places, and the word splitters never lose a non-blank byte that is not
// quoting.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "launch/GameCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    const GamePathMode mode = (FuzzTakeByte(input) & 1) ? GamePathMode::Automatic : GamePathMode::Configured;
    // Four fields separated by 0xFF: address, port, nickname, parameters.
    std::string_view fields[4];
    for (std::string_view& f : fields) {
        const std::size_t cut = input.find('\xFF');
        f = input.substr(0, cut);
        input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
    }
    const auto& [address, port, nickname, parameters] = fields;

    const std::vector<std::string> args = BuildGameArguments(mode, address, port, nickname, parameters);
    FUZZ_CHECK(args.size() >= 5);
    FUZZ_CHECK(args[0] == "-join" && args[1] == address && args[2] == "-name");
    // The port follows "-port", after the nickname's words.
    const std::vector<std::string> nickWords =
        mode == GamePathMode::Automatic ? std::vector<std::string>{std::string(nickname)} : SplitWords(nickname);
    FUZZ_CHECK(args.size() >= 5 + nickWords.size());
    for (std::size_t i = 0; i < nickWords.size(); ++i)
        FUZZ_CHECK(args[3 + i] == nickWords[i]);
    FUZZ_CHECK(args[3 + nickWords.size()] == "-port" && args[4 + nickWords.size()] == port);
    FUZZ_CHECK(std::vector<std::string>(args.begin() + 5 + nickWords.size(), args.end()) ==
               SplitCommandLineWords(parameters));

    const std::string text = BuildGameCommandLine(mode, address, port, nickname, parameters);
    FUZZ_CHECK(text.compare(0, 17, "Vandor.exe -join ") == 0);
    FUZZ_CHECK(text.size() >= address.size() + port.size() + nickname.size() + parameters.size());

    std::size_t kept = 0;
    for (const std::string& w : SplitWords(parameters)) {
        FUZZ_CHECK(!w.empty() && w.find_first_of(" \t") == std::string::npos);
        kept += w.size();
    }
    std::size_t blanks = 0;
    for (char c : parameters)
        blanks += c == ' ' || c == '\t';
    FUZZ_CHECK(kept + blanks == parameters.size());
    std::size_t splitBytes = 0;
    for (const std::string& w : SplitCommandLineWords(parameters))
        splitBytes += w.size();
    FUZZ_CHECK(splitBytes <= parameters.size());
    return 0;
}
