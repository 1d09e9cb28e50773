#pragma once

#include <QLabel>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <span>

// A reply may carry any number of rows. A screen that builds a widget per row draws the
// first few screenfuls and counts the rest: past that, widgets cost seconds and memory for
// nothing anyone reads (30,000 rows took 98 s and 1.2 GB).
inline constexpr std::size_t kDrawnRows = 100;

// The rows to draw: at most `cap` from the front of `rows`.
template <class List>
auto drawnRows(const List& rows, std::size_t cap = kDrawnRows) {
    using T = std::remove_reference_t<decltype(*std::data(rows))>;
    return std::span<T>(std::data(rows), std::min<std::size_t>(std::size(rows), cap));
}

// "and N more" for the rows past `cap`, or nothing when all are drawn. Its object name is
// "drawnRowsMore".
QLabel* moreRowsLabel(std::size_t total, std::size_t cap = kDrawnRows, QWidget* parent = nullptr);
