#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The one form of each kind of date the interface shows, in the runtime language with the
// digits 0-9, all in the words of `displayDateTime` (core/money/display_formats.h), which is the
// day-and-time form; the year only when it is not the current one:
//   day           "5 March", "5 March 2024"                 "5 مارس", "5 مارس 2024"
//   dayAndTime    "5 March · 3:07 PM"                       "5 مارس · 3:07 م"
//   ago           "Now", "5m ago", "3h ago", "2d ago", from 7 days the day
//                 "الآن", "منذ 5 دقائق", "منذ 3 ساعات", "منذ يومين"
// A page whose own form is prescribed (a chat time label, a notification's date) keeps it.
namespace shown {

QString day(const QDate& day, const QDate& today = QDate::currentDate());
// The day as a reader hears a calendar's day: its weekday, then the day with its year always
// ("Saturday, 9 January 2027", "السبت، 9 يناير 2027").
QString dayInFull(const QDate& day);
// At the local clock.
QString dayAndTime(const QDateTime& at);
QString dayAndTime(const QDateTime& at, const QDateTime& now);
// The time from `at` to `now`, rounded down; a time in the future reads as now.
QString ago(const QDateTime& at, const QDateTime& now);
// The ago form below a week, nothing from then on (a page then writes its own date).
QString agoWithinWeek(const QDateTime& at, const QDateTime& now);

}  // namespace shown
