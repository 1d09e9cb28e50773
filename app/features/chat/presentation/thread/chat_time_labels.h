#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// "09:05": local hour and minute, 24-hour clock; "" for no time.
QString chatClockLabel(const std::optional<QDateTime>& time);

// The time of a list row, counted in local calendar days from `now`: the clock label
// today (or later), "Yesterday", the weekday name within a week, then the day and month
// (this year) or day/month/year.
QString chatTimeLabel(const std::optional<QDateTime>& time, const QDateTime& now, bool english);

// The text of a day separator: "Today", "Yesterday", else the day and the month's name,
// with the year when it is not the current one.
QString chatDateSeparatorLabel(const QDate& day, const QDate& today, bool english);
