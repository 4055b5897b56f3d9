/*
 * Folds names one byte at a time, so a folded name keeps its length and SameName can compare
 * without building strings.
 */
#include "chat/NameCase.h"

#include "base/AsciiCase.h"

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
    const char lower = AsciiLower(c);
    // A byte that AsciiLower changed was a capital letter and is done; under Ascii nothing else
    // folds.
    if (lower != c || mapping == CaseMapping::Ascii)
        return lower;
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

// "Nick[1]" and "nick{1}" are the same under Rfc1459 and StrictRfc1459, but differ under Ascii.
bool SameName(std::string_view a, std::string_view b, CaseMapping mapping)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldNameByte(a[i], mapping) != FoldNameByte(b[i], mapping))
            return false;
    return true;
}
