#include "app/core/widgets/calendar_style.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// The month arrows in the program's own icons, in the ink the gold bar carries; each points
// the way its month lies in the calendar's direction.
void setMonthArrows(QCalendarWidget* calendar) {
    const bool rtl = calendar->layoutDirection() == Qt::RightToLeft;
    const QColor ink = QColor::fromRgba(BrandColors::onGold);
    if (auto* prev = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setIcon(symbols::icon(rtl ? u"chevron_right" : u"chevron_left", ink));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(symbols::icon(rtl ? u"chevron_left" : u"chevron_right", ink));
}

// Friday and Saturday in a red that reads on the calendar's own ground: Qt's pure red is too
// dark on the dark ground and a light red too faint on the light one.
void setWeekendInk(QCalendarWidget* calendar) {
    const bool darkGround = calendar->palette().color(QPalette::Base).lightness() < 128;
    QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Monday);
    weekend.setForeground(QColor::fromRgba(darkGround ? 0xFFEF8A8A : 0xFFC62828));
    calendar->setWeekdayTextFormat(Qt::Friday, weekend);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
}

// Qt sets its own arrows again when the direction changes: ours follow right after. The
// weekend's red follows the ground.
class MonthArrowKeeper : public QObject {
public:
    explicit MonthArrowKeeper(QCalendarWidget* calendar) : QObject(calendar) { calendar->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutDirectionChange || type == QEvent::StyleChange || type == QEvent::PaletteChange) {
            QPointer<QCalendarWidget> calendar(static_cast<QCalendarWidget*>(watched));
            QTimer::singleShot(0, this, [calendar, type] {
                if (!calendar) return;
                if (type == QEvent::PaletteChange) setWeekendInk(calendar);
                else setMonthArrows(calendar);
            });
        }
        return false;
    }
};
}  // namespace

void styleCalendar(QCalendarWidget* calendar) {
    if (!calendar) return;
    // Qt's Egyptian locale writes the year button and field in Arabic-Indic digits; Libya's has
    // the same month and day names with the digits 0-9 the rest of the app shows.
    const QLocale ui = qt_translations::uiLocale(RuntimeLocalizations::localeCode());
    calendar->setLocale(ui.language() == QLocale::Arabic ? QLocale(QLocale::Arabic, QLocale::Libya) : ui);
    calendar->setFirstDayOfWeek(Qt::Saturday);
    // Week numbers are no part of how days are told here.
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt marks Saturday and Sunday by default: the working days' format, the weekend's colour.
    const QTextCharFormat workday = calendar->weekdayTextFormat(Qt::Monday);
    for (Qt::DayOfWeek d : {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday})
        calendar->setWeekdayTextFormat(d, workday);
    setWeekendInk(calendar);
    // Today stands out from the other days: bold, in gold, underlined.
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setFontUnderline(true);
    today.setForeground(QColor::fromRgba(BrandColors::gold));
    calendar->setDateTextFormat(QDate::currentDate(), today);
    setMonthArrows(calendar);
    new MonthArrowKeeper(calendar);
    // A reader hears what each part does: the arrows by the month they go to, the days' table
    // as the choice it is.
    if (auto* prev = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setAccessibleName(tr2(QStringLiteral("الشهر السابق"), QStringLiteral("Previous month")));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setAccessibleName(tr2(QStringLiteral("الشهر التالي"), QStringLiteral("Next month")));
    if (QWidget* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"))) {
        days->setAccessibleName(tr2(QStringLiteral("أيام الشهر"), QStringLiteral("Days of the month")));
        // Qt reaches the days only through the calendar's focus proxy, which a sheet's own Tab
        // never lands on: the days are a stop of their own, and the calendar (whose policy Qt
        // hands on to them) is no holder that gives up its stop to the controls inside it.
        calendar->setProperty("ownTabStop", true);
        calendar->setFocusPolicy(Qt::StrongFocus);
        days->setFocusPolicy(Qt::StrongFocus);
        days->setAccessibleDescription(tr2(QStringLiteral("الأسهم تنقل اليوم، و Enter يختاره"),
                                           QStringLiteral("The arrows move the day; Enter chooses it")));
    }
    // The calendar itself is named by what it picks.
    if (calendar->accessibleName().isEmpty()) calendar->setAccessibleName(tr2(QStringLiteral("التقويم"), QStringLiteral("Calendar")));
}

QTimeEdit* createClockTimeEdit(QTime initial, QWidget* parent) {
    auto* time = new QTimeEdit(QTime(initial.hour(), initial.minute()), parent);
    // The direction and locale come before the format: a field that is right-to-left when its
    // format is set lays the sections out reversed, so 13:51 read "51:13".
    time->setLayoutDirection(Qt::LeftToRight);
    time->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setAccessibleName(tr2(QStringLiteral("الوقت"), QStringLiteral("Time")));
    return time;
}
