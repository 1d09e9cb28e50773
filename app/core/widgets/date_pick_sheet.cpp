/*
 * Opens a sheet holding one calendar and turns the day picked there into the sheet's result. The
 * builder given to the sheet sets up the calendar, whose signals close the sheet with the day in a
 * QVariant. The coroutine waits for that result and unpacks it.
 */
#include "app/core/widgets/date_pick_sheet.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/calendar_style.h"

ModalOverlay* openDatePickSheet(QWidget* context, QDate first, QDate last, QDate initial, const QString& objectName) {
    // An invalid initial day opens on the first. With bounds 3 to 20, an initial 25 opens on 20.
    // std::clamp requires that first is not after last.
    const QDate opening = std::clamp(initial.isValid() ? initial : first, first, last);
    return openAppBottomSheet(
        context,
        [first, last, opening, objectName](ModalOverlay* sheet) -> QWidget* {
            sheet->setAccessibleName(tr2(QStringLiteral("اختر اليوم"), QStringLiteral("Choose a day")));
            // Held clear of the sheet's edges: flush with the window's bottom its last week
            // reads as cut off.
            auto* box = new QWidget(sheet);
            auto* col = new QVBoxLayout(box);
            col->setContentsMargins(24, 16, 24, 24);
            auto* calendar = new QCalendarWidget(box);
            col->addWidget(calendar);
            styleCalendar(calendar);
            calendar->setObjectName(objectName);
            calendar->setMinimumDate(first);
            calendar->setMaximumDate(last);
            // Set after both bounds: a new calendar selects today and moves that selection when a
            // bound excludes it, so the opening day has to come last.
            calendar->setSelectedDate(opening);
            QObject::connect(calendar, &QCalendarWidget::activated, sheet, [sheet](const QDate& d) { sheet->close(QVariant(d)); });
            QObject::connect(calendar, &QCalendarWidget::clicked, sheet, [sheet](const QDate& d) { sheet->close(QVariant(d)); });
            return box;
        },
        std::nullopt, std::nullopt);
}

QCoro::Task<std::optional<QDate>> showDatePickSheet(QWidget* context, QDate first, QDate last, QDate initial, QString objectName) {
    ModalOverlay* overlay = openDatePickSheet(context, first, last, initial, objectName);
    const std::optional<QVariant> picked = co_await ModalOverlay::result(overlay);
    // No result and an invalid QVariant both count as no pick, so toDate only sees a value that
    // was given to close.
    if (!picked || !picked->isValid()) co_return std::nullopt;
    co_return picked->toDate();
}
