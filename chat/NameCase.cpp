#include "chat/NameCase.h"

CaseMapping CaseMappingNamed(std::string_view value)
{
    if (value == "ascii")
        return CaseMapping::Ascii;
    if (value == "strict-rfc1459")
        return CaseMapping::StrictRfc1459;
    return CaseMapping::Rfc1459;
}

char FoldNameByte(char c, CaseMapping mapping)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    if (mapping == CaseMapping::Ascii)
        return c;
    switch (c) {
    case '[': return '{';
    case ']': return '}';
    case '\\': return '|';
    case '~': return mapping == CaseMapping::Rfc1459 ? '^' : c;
    default: return c;
    }
}

std::string FoldName(std::string_view name, CaseMapping mapping)
{
    std::string folded(name);
    for (char& c : folded)
        c = FoldNameByte(c, mapping);
    return folded;
}

bool SameName(std::string_view a, std::string_view b, CaseMapping mapping)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldNameByte(a[i], mapping) != FoldNameByte(b[i], mapping))
            return false;
    return true;
}
