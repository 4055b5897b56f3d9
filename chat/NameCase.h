#pragma once
// How a chat server compares channel names and nicknames. Servers fold
// letters before comparing; which bytes count as the same letter is the
// server's choice, told in its CASEMAPPING feature. "rfc1459" (also the rule
// when the server says nothing) takes []\~ as the capitals of {}|^, and
// "strict-rfc1459" leaves ~ and ^ apart; "ascii" folds letters only.
#include <string>
#include <string_view>

enum class CaseMapping { Ascii, Rfc1459, StrictRfc1459 };

// The mapping a CASEMAPPING value names; unknown values (a server's own
// rules, such as Unicode folding) keep the classic one, which compares at
// least the ASCII letters as the server does.
CaseMapping CaseMappingNamed(std::string_view value);

char FoldNameByte(char c, CaseMapping mapping);
std::string FoldName(std::string_view name, CaseMapping mapping);
bool SameName(std::string_view a, std::string_view b, CaseMapping mapping);
