#pragma once

// The desktop's date-range picker: a sheet with one calendar held within the first and last
// selectable day. The first click picks the first day, the second the last (in either order);
// "Save" confirms, "Cancel" or dismissing leaves the range as it was.

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

using DateRange = std::pair<QDate, QDate>;

// The selection as the user clicks: a click after a whole range starts a new one; a second
// click before the first day makes it the first. Days outside the bounds are clamped.
class DateRangeSelection {
public:
    DateRangeSelection(QDate first, QDate last, std::optional<DateRange> initial);
    void click(QDate day);
    // A range once both ends are picked (a single day is a range of one day).
    std::optional<DateRange> range() const;
    QDate start() const { return start_; }
    std::optional<QDate> end() const { return end_; }
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return last_; }

private:
    QDate clamp(QDate d) const;
    QDate first_, last_;
    QDate start_;
    std::optional<QDate> end_;
};

// Opens the sheet over `context`; the chosen range, or nothing when cancelled.
QCoro::Task<std::optional<DateRange>> showDateRangeSheet(QWidget* context, QDate first, QDate last, std::optional<DateRange> initial);
