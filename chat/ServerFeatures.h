#pragma once
// What a chat server tells about its own rules in its 005 replies and the
// client needs to read its lines right: how names compare (CASEMAPPING),
// which names are channels (CHANTYPES), which channel modes give a user a
// list prefix and with which symbol (PREFIX), and which other channel modes
// take an argument (CHANMODES). Until the server says otherwise, the classic
// rules hold: rfc1459 case, "#&", "(ov)@+" and "beI,k,l".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chat/NameCase.h"

struct ServerFeatures {
    // Values past these sizes are not a server's rules but noise; such a
    // token is ignored and the rule before it stays.
    static constexpr std::size_t kMaxValue = 64;

    CaseMapping caseMapping = CaseMapping::Rfc1459;
    std::string channelTypes = "#&";
    // Parallel: prefixModes[i] gives the symbol prefixSymbols[i]; the first
    // pair ranks highest.
    std::string prefixModes = "ov";
    std::string prefixSymbols = "@+";
    std::string listModes = "beI";      // always an argument, a list entry
    std::string alwaysArgModes = "k";   // always an argument
    std::string setArgModes = "l";      // an argument only when set

    bool IsChannel(std::string_view name) const;
    // Whether mode takes an argument when set (on) or taken away.
    bool TakesArgument(char mode, bool on) const;
    // The symbol of a prefix mode, or 0 for another mode.
    char SymbolOfMode(char mode) const;
    // Whether c is a list prefix symbol: the server's, or one of the
    // symbols servers commonly use ("@~&%+").
    bool IsPrefixSymbol(char c) const;
    // The highest ranked of the symbols held (any order), or "" for none.
    std::string ShownPrefix(std::string_view held) const;
};

// Takes the tokens of one 005 reply: params between the nickname and the
// trailing text. Returns whether the case mapping changed.
bool ReadServerFeatures(ServerFeatures& features, const std::vector<std::string>& params);
