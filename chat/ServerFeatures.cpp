/*
 * Reads the tokens of a 005 reply into ServerFeatures and answers questions from the result.
 * ReadServerFeatures splits each token into key and value and passes PREFIX and CHANMODES to their
 * own readers. A token replaces only the rules it names, so several replies add up in one object.
 */
#include "chat/ServerFeatures.h"

namespace {

constexpr std::string_view kCommonSymbols = "@~&%+";

void ReadPrefix(ServerFeatures& f, std::string_view value)
{
    // "(modes)symbols", as many of each; "" means no prefix modes.
    if (value.empty()) {
        f.prefixModes.clear();
        f.prefixSymbols.clear();
        return;
    }
    // "(ohv)@%+" has its bracket at 4, which gives the modes "ohv" and the symbols "@%+".
    const std::size_t close = value.find(')');
    if (value.front() != '(' || close == std::string_view::npos)
        return;
    const std::string_view modes = value.substr(1, close - 1);
    const std::string_view symbols = value.substr(close + 1);
    // Unequal lengths would break the pairing that SymbolOfMode indexes by, so the earlier rules
    // stay.
    if (modes.size() != symbols.size())
        return;
    f.prefixModes.assign(modes);
    f.prefixSymbols.assign(symbols);
}

// Keeps the first three comma-separated groups: "beI,k,l,imnst" gives "beI", "k" and "l", and the
// fourth is dropped because its modes take no argument.
void ReadChanModes(ServerFeatures& f, std::string_view value)
{
    std::string groups[3];
    for (std::string& group : groups) {
        const std::size_t comma = value.find(',');
        group.assign(value.substr(0, comma));
        // The last group has no comma after it. "b,k" ends here on its second round and leaves
        // setArgModes empty.
        if (comma == std::string_view::npos) {
            value = {};
            break;
        }
        value.remove_prefix(comma + 1);
    }
    f.listModes = groups[0];
    f.alwaysArgModes = groups[1];
    f.setArgModes = groups[2];
}

}  // namespace

bool ServerFeatures::IsChannel(std::string_view name) const
{
    return !name.empty() && channelTypes.find(name.front()) != std::string::npos;
}

bool ServerFeatures::TakesArgument(char mode, bool on) const
{
    if (prefixModes.find(mode) != std::string::npos || listModes.find(mode) != std::string::npos ||
        alwaysArgModes.find(mode) != std::string::npos)
        return true;
    // With the defaults, "+l" takes a word and "-l" does not.
    return on && setArgModes.find(mode) != std::string::npos;
}

char ServerFeatures::SymbolOfMode(char mode) const
{
    const std::size_t at = prefixModes.find(mode);
    return at == std::string::npos ? '\0' : prefixSymbols[at];
}

bool ServerFeatures::IsPrefixSymbol(char c) const
{
    return c != '\0' && (prefixSymbols.find(c) != std::string::npos || kCommonSymbols.find(c) != std::string_view::npos);
}

std::string ServerFeatures::ShownPrefix(std::string_view held) const
{
    // Goes by the server's ranking, not the order held: with "@+", holding "+@" shows "@".
    for (char symbol : prefixSymbols)
        if (held.find(symbol) != std::string_view::npos)
            return std::string(1, symbol);
    // A symbol the server's PREFIX does not list (it came from a names
    // list before the rules changed) still shows.
    return held.empty() ? std::string() : std::string(1, held.front());
}

bool ReadServerFeatures(ServerFeatures& f, const std::vector<std::string>& params)
{
    // Kept so that the result compares the mapping before and after the whole reply, not token by
    // token.
    const CaseMapping before = f.caseMapping;
    const ServerFeatures defaults;
    // params[0] is the nickname and the last one the trailing text.
    for (std::size_t i = 1; i + 1 < params.size(); ++i) {
        std::string_view token = params[i];
        // A leading "-" withdraws a feature, which puts the default rule back.
        const bool negated = !token.empty() && token.front() == '-';
        if (negated)
            token.remove_prefix(1);
        const std::size_t eq = token.find('=');
        const std::string_view key = token.substr(0, eq);
        // "PREFIX" and "PREFIX=" both give an empty value; only eq tells them apart, and the
        // PREFIX branch needs that.
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : token.substr(eq + 1);
        if (value.size() > ServerFeatures::kMaxValue)
            continue;
        if (key == "CASEMAPPING") {
            f.caseMapping = negated ? defaults.caseMapping : CaseMappingNamed(value);
        } else if (key == "CHANTYPES") {
            // Without channel types no line could reach a page; the classic
            // ones are kept rather than lose every channel line.
            f.channelTypes = negated || value.empty() ? defaults.channelTypes : std::string(value);
        } else if (key == "PREFIX") {
            // A bare "PREFIX" restores the default pairs, while "PREFIX=" reaches ReadPrefix and
            // clears them.
            if (negated || eq == std::string_view::npos) {
                f.prefixModes = defaults.prefixModes;
                f.prefixSymbols = defaults.prefixSymbols;
            } else {
                ReadPrefix(f, value);
            }
        } else if (key == "CHANMODES") {
            // The literal holds the default groups of ServerFeatures and must change along with
            // them.
            ReadChanModes(f, negated ? "beI,k,l" : value);
        }
    }
    return f.caseMapping != before;
}
