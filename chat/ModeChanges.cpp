/*
 * Reads the mode letters in one pass, carrying the current sign and the index of the next unused
 * argument word.
 */
#include "chat/ModeChanges.h"

std::vector<ModeChange> ReadModeChanges(const std::vector<std::string>& words, const ServerFeatures& features)
{
    std::vector<ModeChange> changes;
    if (words.empty())
        return changes;
    const std::string& modes = words.front();
    std::size_t next = 1;
    // Letters before the first sign count as being set.
    bool on = true;
    for (char c : modes) {
        if (c == '+' || c == '-') {
            on = c == '+';
            continue;
        }
        if (changes.size() >= kMaxModeChanges)
            break;
        ModeChange change{on, c, {}};
        // With the default features, "-l+k key" leaves l without an argument and gives "key" to k.
        if (features.TakesArgument(c, on) && next < words.size())
            change.argument = words[next++];
        changes.push_back(std::move(change));
    }
    return changes;
}
