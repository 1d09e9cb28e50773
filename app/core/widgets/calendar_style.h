#pragma once

class QCalendarWidget;

// Every calendar of the application as an Egyptian user reads one: month and day names in
// the interface's language, weeks from Saturday, Friday and Saturday marked as the weekend.
void styleCalendar(QCalendarWidget* calendar);
