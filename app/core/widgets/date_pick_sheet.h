#pragma once

// The desktop's one-day picker: a sheet with one calendar held within the first and last
// selectable day, opening on the initial day (clamped into the bounds). A click picks the
// day; dismissing the sheet picks nothing.

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class ModalOverlay;

// Opens the sheet over `context` and returns its overlay (its result is the picked QDate).
ModalOverlay* openDatePickSheet(QWidget* context, QDate first, QDate last, QDate initial, const QString& objectName);
// The picked day, or nothing when dismissed.
QCoro::Task<std::optional<QDate>> showDatePickSheet(QWidget* context, QDate first, QDate last, QDate initial,
                                                    QString objectName = QStringLiteral("datePickCalendar"));
