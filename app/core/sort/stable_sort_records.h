#pragma once

// A stable sort of records that moves each record once, into its place. std::stable_sort's
// in-place merge swaps records through a temporary, and GCC 12 then reports the optional
// fields of such a record as maybe unset, a false report made in the library's own code where
// no line of ours can silence it. Sorting their positions instead leaves nothing to report.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

template <class T, class Less>
void stableSortRecords(std::vector<T>& records, Less less) {
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(records[a], records[b]); });
    std::vector<T> sorted;
    sorted.reserve(records.size());
    for (const std::size_t i : order) sorted.push_back(std::move(records[i]));
    records = std::move(sorted);
}
