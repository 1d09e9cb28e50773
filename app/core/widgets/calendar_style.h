#pragma once

#include <QTime>

class QCalendarWidget;
class QTimeEdit;
class QWidget;

// Every calendar of the application as an Egyptian user reads one: month and day names in
// the interface's language, weeks from Saturday, Friday and Saturday marked as the weekend.
void styleCalendar(QCalendarWidget* calendar);

// A 24-hour clock field ("13:51") that reads hours first with the digits 0-9 in either
// language.
QTimeEdit* createClockTimeEdit(QTime initial, QWidget* parent = nullptr);
