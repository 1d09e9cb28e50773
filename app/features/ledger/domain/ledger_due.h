#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The due day a message names in Egyptian Arabic (بكره, بعد 3 ايام, اخر الشهر, هدفع يوم
// الخميس), as "yyyy-MM-dd", or none. Days are counted on the calendar from `today`.
std::optional<QString> parseLedgerDue(QStringView text, const QDate& today);
// The same from the device's local date.
std::optional<QString> parseLedgerDue(QStringView text);

// "yyyy-MM-dd": the day-only wire form of due days.
QString ledgerDayWire(const QDate& day);
