#pragma once
// Finding text in a chat view's lines: the text as shown (format codes are
// already gone from the line store), ASCII letters compared without case.
// Bytes beyond ASCII are compared as they are, so that a search never
// splits or folds a multi-byte character wrongly.
#include <cstddef>
#include <optional>
#include <string_view>

#include "chatui/ChatLineStore.h"

// Older goes back in time (towards line 0), Newer towards the end.
enum class SearchDirection { Older, Newer };

struct LineMatch {
    size_t line = 0;
    size_t begin = 0;  // byte offsets into the line's text
    size_t end = 0;
    bool operator==(const LineMatch&) const = default;
};

// The next match of `needle` from the match `from` (or, without one, from
// past the end when going Older and before the start going Newer), wrapping
// round the ends once. A match is never found overlapping the start of
// `from` in the same direction twice: Older finds matches that begin before
// from.begin on from.line, Newer ones beginning after it. Empty needle: none.
std::optional<LineMatch> FindInLines(const ChatLineStore& store, std::string_view needle,
                                     std::optional<LineMatch> from, SearchDirection direction);
