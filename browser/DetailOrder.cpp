/*
 * Works out a display order as a list of row indexes and leaves the rows untouched. Each public
 * function passes a lambda that turns one row into a Key; Ordered builds the keys once, before
 * sorting, so that comparisons don't parse or fold text again. Both lists share its comparison and
 * its handling of ties.
 */
#include "DetailOrder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>

#include "browser/ServerFilter.h"

namespace {

// Compared first, then second, then text. A field the sort column leaves at its default is equal
// in all rows and decides nothing.
struct Key {
    int64_t first = 0;
    int64_t second = 0;
    std::string text;
};

template <class KeyOf>
std::vector<int> Ordered(size_t count, ListSort sort, KeyOf keyOf)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (!sort.Active())
        return order;
    std::vector<Key> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i)
        keys.push_back(keyOf(i));
    const bool descending = sort.direction == SortDirection::Descending;
    // Descending swaps the operands rather than reversing the result, so ties stay in reply order
    // both ways.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& x = keys[static_cast<size_t>(a)];
        const Key& y = keys[static_cast<size_t>(b)];
        const auto tx = std::tie(x.first, x.second, x.text);
        const auto ty = std::tie(y.first, y.second, y.text);
        return descending ? ty < tx : tx < ty;
    });
    return order;
}

}  // namespace

std::vector<int> PlayerRowOrder(const ServerStatus& s, ListSort sort)
{
    // The count is held to the records present: with 32 records, 40 becomes 32 and -1 becomes 0.
    const size_t count = static_cast<size_t>(std::clamp<int32_t>(s.playerCount, 0, static_cast<int32_t>(s.players.size())));
    return Ordered(count, sort, [&](size_t i) {
        const PlayerRecord& p = s.players[i];
        Key k;
        switch (sort.column) {
        case PlayerColumnName: k.text = FoldedShownText(p.name); break;
        case PlayerColumnScore:
            k.first = LeadingNumber(p.frags);
            k.second = LeadingNumber(p.secondScore);
            break;
        case PlayerColumnTeam: k.text = FoldedShownText(p.team); break;
        case PlayerColumnPing: k.first = LeadingNumber(p.ping); break;
        default: break;
        }
        return k;
    });
}

std::vector<int> RuleRowOrder(const std::vector<RuleRow>& rules, ListSort sort)
{
    return Ordered(rules.size(), sort, [&](size_t i) {
        Key k;
        k.text = FoldedShownText(sort.column == 1 ? std::string_view(rules[i].value) : rules[i].key);
        return k;
    });
}
