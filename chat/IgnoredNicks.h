#pragma once
// The nicks whose lines the user does not want to see, compared as the
// server compares nicks. Kept in the file "quenlo_ignore": one nick a line,
// as raw bytes, ending in LF (a CR before it is dropped).
//
// The file is the user's and may be edited or damaged: the reader keeps at
// most kMaxIgnoredNicks nicks of at most kMaxIgnoredNickLength bytes, skips
// lines that could not be a nick (empty, a space, comma, CR or NUL, or a
// repeat), and never fails.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chat/NameCase.h"

inline constexpr const char* kIgnoredNicksFileName = "quenlo_ignore";
inline constexpr std::size_t kMaxIgnoredNicks = 1000;
inline constexpr std::size_t kMaxIgnoredNickLength = 64;
inline constexpr std::size_t kMaxIgnoredNicksFileSize = 128 * 1024;

class IgnoredNicks {
public:
    // False when nick could not be one, is there already, or the list is full.
    bool Add(std::string_view nick, CaseMapping mapping);
    bool Remove(std::string_view nick, CaseMapping mapping);
    bool Contains(std::string_view nick, CaseMapping mapping) const;
    const std::vector<std::string>& Nicks() const { return nicks_; }

    std::string Encode() const;
    static IgnoredNicks Decode(std::string_view bytes, CaseMapping mapping = CaseMapping::Rfc1459);

private:
    std::vector<std::string> nicks_;
};
