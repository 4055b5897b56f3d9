/*
 * FindInLines folds the needle once, then tries the start line beyond `from`, the other lines in
 * wrapping order, and last the remainder of the start line. LastIn serves Older and FirstIn serves
 * Newer, so the hit in a line is the one nearest in the direction of travel. No state is kept
 * here: the caller passes the previous match back in to move on.
 */
#include "chatui/LineSearch.h"

#include <algorithm>
#include <string>

namespace {

// One byte becomes one byte, so offsets found by folded comparison hold for the original text.
char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// First match in `text` beginning in [lo, hi], or npos.
size_t FirstIn(std::string_view text, std::string_view folded, size_t lo, size_t hi)
{
    // Keeps the unsigned subtraction below from wrapping.
    if (text.size() < folded.size()) {
        return std::string_view::npos;
    }
    // The last start at which the needle still fits: 10 bytes of text and a needle of 3 give 7.
    // When lo lies beyond it, the loop does not run.
    const size_t last = std::min(hi, text.size() - folded.size());
    // Needs a needle that is not empty, which FindInLines ensures.
    const char first = folded[0];
    for (size_t i = lo; i <= last && i != std::string_view::npos; ++i) {
        if (Fold(text[i]) != first) {
            continue;
        }
        size_t k = 1;
        while (k < folded.size() && Fold(text[i + k]) == folded[k]) {
            ++k;
        }
        if (k == folded.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Last match in `text` beginning in [lo, hi], or npos.
size_t LastIn(std::string_view text, std::string_view folded, size_t lo, size_t hi)
{
    if (text.size() < folded.size()) {
        return std::string_view::npos;
    }
    // One past the last start, because the loop compares before it decrements. With 5 bytes of
    // text, a needle of 2 and lo 0, i starts at 4 and the starts tried are 3, 2, 1, 0.
    size_t i = std::min(hi, text.size() - folded.size()) + 1;
    while (i-- > lo) {
        size_t k = 0;
        while (k < folded.size() && Fold(text[i + k]) == folded[k]) {
            ++k;
        }
        if (k == folded.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<LineMatch> FindInLines(const ChatLineStore& store, std::string_view needle,
                                     std::optional<LineMatch> from, SearchDirection direction)
{
    const size_t count = store.LineCount();
    if (needle.empty() || count == 0) {
        return std::nullopt;
    }
    std::string folded(needle);
    for (char& c : folded) {
        c = Fold(c);
    }
    const size_t npos = std::string_view::npos;
    const size_t n = folded.size();
    // A match whose line number is past the end of the store cannot be a start; the search then
    // begins as if there were none.
    if (from && from->line >= count) {
        from.reset();
    }

    if (direction == SearchDirection::Older) {
        size_t line = from ? from->line : count - 1;
        // The start line: before the current match only, then every line
        // older, wrapping to the end, and finally the rest of the start line.
        if (from) {
            // At offset 0 nothing lies before the match, and begin - 1 would wrap and search the
            // whole line.
            if (from->begin > 0) {
                // Only the beginning must lie earlier, so matches may overlap: in "aaa", "aa" at 1
                // is followed by "aa" at 0.
                const size_t at = LastIn(store.LineText(line), folded, 0, from->begin - 1);
                if (at != npos) {
                    return LineMatch{line, at, at + n};
                }
            }
        } else {
            const size_t at = LastIn(store.LineText(line), folded, 0, npos - 1);
            if (at != npos) {
                return LineMatch{line, at, at + n};
            }
        }
        for (size_t step = 1; step < count; ++step) {
            const size_t l = (line + count - step) % count;
            const size_t at = LastIn(store.LineText(l), folded, 0, npos - 1);
            if (at != npos) {
                return LineMatch{l, at, at + n};
            }
        }
        if (from) {
            // Includes from->begin itself, so a sole match is found again instead of being
            // reported as missing.
            const size_t at = LastIn(store.LineText(line), folded, from->begin, npos - 1);
            if (at != npos) {
                return LineMatch{line, at, at + n};
            }
        }
        return std::nullopt;
    }

    size_t line = from ? from->line : 0;
    if (from) {
        const size_t at = FirstIn(store.LineText(line), folded, from->begin + 1, npos - 1);
        if (at != npos) {
            return LineMatch{line, at, at + n};
        }
    } else {
        const size_t at = FirstIn(store.LineText(line), folded, 0, npos - 1);
        if (at != npos) {
            return LineMatch{line, at, at + n};
        }
    }
    for (size_t step = 1; step < count; ++step) {
        const size_t l = (line + step) % count;
        const size_t at = FirstIn(store.LineText(l), folded, 0, npos - 1);
        if (at != npos) {
            return LineMatch{l, at, at + n};
        }
    }
    if (from) {
        // The upper limit includes the current match, for the same reason as when going Older.
        const size_t at = FirstIn(store.LineText(line), folded, 0, from->begin);
        if (at != npos) {
            return LineMatch{line, at, at + n};
        }
    }
    return std::nullopt;
}
