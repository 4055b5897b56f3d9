#pragma once
// Bytes written as hex pairs, each followed by one separator ("03 00 61 "),
// as file formats are written down.
#include <string>

inline std::string Hex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}
