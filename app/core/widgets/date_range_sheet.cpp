/*
 * Lets the user pick a first and last day on one calendar and returns them once saved.
 * DateRangeSelection holds the rules and knows nothing of widgets; each calendar click goes
 * through it, and the marks, the text line and the Save button are then refreshed from it. The
 * sheet closes with a list of two days, or an invalid QVariant on cancel, and the coroutine turns
 * that back into a range.
 */
#include "app/core/widgets/date_range_sheet.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/calendar_style.h"

// Bounds given in the wrong order collapse to the single day first, which keeps std::clamp valid
// everywhere below.
DateRangeSelection::DateRangeSelection(QDate first, QDate last, std::optional<DateRange> initial)
    : first_(first), last_(std::max(first, last)) {
    if (initial) {
        start_ = clamp(initial->first);
        // The end is never before the start: with bounds 1 to 31, an initial 20 to 10 becomes 20
        // to 20, and 28 to 40 days on would end at 31.
        end_ = std::max(start_, clamp(initial->second));
    } else {
        // The end stays empty, so range() gives nothing and Save starts disabled.
        start_ = last_;
    }
}

QDate DateRangeSelection::clamp(QDate d) const { return std::clamp(d, first_, last_); }

// An empty end_ means the selection is still open. With 10 open, a click on 5 gives 5 to 10, and a
// click on 10 itself gives the one-day range 10 to 10. A further click on 20 drops that range and
// leaves 20 open.
void DateRangeSelection::click(QDate day) {
    day = clamp(day);
    if (end_) {
        start_ = day;
        end_.reset();
        return;
    }
    if (day < start_) {
        end_ = start_;
        start_ = day;
    } else {
        end_ = day;
    }
}

std::optional<DateRange> DateRangeSelection::range() const {
    if (!end_) return std::nullopt;
    return DateRange{start_, *end_};
}

namespace {

QString dateRangeLine(const DateRangeSelection& s) {
    const QString from = s.start().toString(Qt::ISODate);
    if (!s.end()) return tr2(QStringLiteral("من ") + from + QStringLiteral(" — اختر آخر يوم"), QStringLiteral("From ") + from +
                                                                                                    QStringLiteral(" — pick the last day"));
    // The arrow comes from the icon set, pointing along the reading direction.
    const QStringView arrow = RuntimeLocalizations::isEnglish() ? u"arrow_forward" : u"arrow_back";
    return from + u' ' + symbols::inlineIcon(arrow) + u' ' + s.end()->toString(Qt::ISODate);
}

// Removes the marks of the previous selection before setting the new ones, since the calendar
// keeps a date's format until it is replaced. Going from 5 to 10 to an open 20 resets six days and
// marks one. Both loops include their last day.
void dateRangePaint(QCalendarWidget* calendar, const DateRangeSelection& s, const std::optional<DateRange>& painted) {
    if (painted) {
        for (QDate d = painted->first; d <= painted->second; d = d.addDays(1)) calendar->setDateTextFormat(d, QTextCharFormat());
    }
    const QDate last = s.end().value_or(s.start());
    QTextCharFormat mark;
    mark.setBackground(QColor(0xD4, 0xB0, 0x74, 110));
    for (QDate d = s.start(); d <= last; d = d.addDays(1)) calendar->setDateTextFormat(d, mark);
}

}  // namespace

QCoro::Task<std::optional<DateRange>> showDateRangeSheet(QWidget* context, QDate first, QDate last, std::optional<DateRange> initial) {
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [first, last, initial](ModalOverlay* sheet) -> QWidget* {
            auto* box = new QWidget(sheet);
            auto* col = new QVBoxLayout(box);
            col->setContentsMargins(16, 16, 16, 16);
            // Shared because the click handlers outlive this builder: their copies of the pointers
            // keep the selection and the painted range alive.
            auto selection = std::make_shared<DateRangeSelection>(first, last, initial);
            auto painted = std::make_shared<std::optional<DateRange>>();
            auto* line = new QLabel(dateRangeLine(*selection));
            // Set outright, as QLabel otherwise guesses from the content whether a text is rich,
            // and this one can hold an inline icon.
            line->setTextFormat(Qt::RichText);
            line->setObjectName(QStringLiteral("dateRangeLine"));
            col->addWidget(line);
            auto* calendar = new QCalendarWidget;
            styleCalendar(calendar);
            calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
            // The bounds come from the selection, not from the arguments, so the calendar offers
            // exactly the days that click() accepts unchanged.
            calendar->setMinimumDate(selection->firstDay());
            calendar->setMaximumDate(selection->lastDay());
            calendar->setSelectedDate(selection->start());
            calendar->setGridVisible(false);
            col->addWidget(calendar);
            auto* buttons = new QHBoxLayout;
            auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")));
            cancel->setObjectName(QStringLiteral("dateRangeCancel"));
            auto* save = new QPushButton(tr2(QStringLiteral("حفظ"), QStringLiteral("Save")));
            save->setObjectName(QStringLiteral("dateRangeSave"));
            save->setEnabled(selection->range().has_value());
            buttons->addStretch();
            buttons->addWidget(cancel);
            buttons->addWidget(save);
            col->addLayout(buttons);
            dateRangePaint(calendar, *selection, std::nullopt);
            *painted = DateRange{selection->start(), selection->end().value_or(selection->start())};
            QObject::connect(calendar, &QCalendarWidget::clicked, box, [=](const QDate& d) {
                selection->click(d);
                // Must run while painted still holds the old range; updated first, the old marks
                // would stay on the calendar.
                dateRangePaint(calendar, *selection, *painted);
                *painted = DateRange{selection->start(), selection->end().value_or(selection->start())};
                line->setText(dateRangeLine(*selection));
                save->setEnabled(selection->range().has_value());
            });
            // The invalid QVariant is what the coroutine below reads as no choice.
            QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->close(QVariant()); });
            QObject::connect(save, &QPushButton::clicked, sheet, [sheet, selection] {
                // Closes only with a whole range, so the list always carries both days, first then
                // last.
                if (std::optional<DateRange> r = selection->range()) sheet->close(QVariant(QVariantList{r->first, r->second}));
            });
            return box;
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> picked = co_await ModalOverlay::result(overlay);
    if (!picked || !picked->isValid()) co_return std::nullopt;
    const QVariantList pair = picked->toList();
    // A result of another shape is treated as no choice, which also keeps the two index reads
    // below within the list.
    if (pair.size() != 2) co_return std::nullopt;
    co_return DateRange{pair[0].toDate(), pair[1].toDate()};
}
