#pragma once
// How a list is ordered by one of its columns. A click on a column's header
// orders by it ascending, a second descending, a third gives the list its
// own order back; a click on another column starts over there.
enum class SortDirection { None, Ascending, Descending };

struct ListSort {
    int column = -1;  // -1: the list's own order
    SortDirection direction = SortDirection::None;

    bool Active() const { return column >= 0 && direction != SortDirection::None; }
    bool operator==(const ListSort&) const = default;
};

// The order after a click on this column's header.
inline ListSort NextSort(ListSort current, int clicked)
{
    if (!current.Active() || current.column != clicked)
        return {clicked, SortDirection::Ascending};
    if (current.direction == SortDirection::Ascending)
        return {clicked, SortDirection::Descending};
    return {};
}
