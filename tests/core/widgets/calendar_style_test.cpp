#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QLocale>
#include <QTimeEdit>
#include <QWidget>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/calendar_style.h"

// In the Arabic interface (right to left, Egyptian locale) a clock field still reads 13:51,
// hours first, with the digits 0-9: the field took the window's direction before its own and
// showed the minutes first.
TEST(ClockTimeEdit, ReadsHoursFirstWithWesternDigitsInTheArabicInterface) {
    const Qt::LayoutDirection direction = QApplication::layoutDirection();
    const QLocale locale;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    {
        QWidget sheet;
        QTimeEdit* time = createClockTimeEdit(QTime(13, 51, 40), &sheet);
        EXPECT_EQ(time->text(), QStringLiteral("13:51"));
        EXPECT_EQ(time->sectionAt(0), QDateTimeEdit::HourSection);
        EXPECT_EQ(time->time(), QTime(13, 51));  // no seconds the field cannot show
        time->setTime(QTime(7, 5));
        EXPECT_EQ(time->text(), QStringLiteral("07:05"));
    }
    QLocale::setDefault(locale);
    QApplication::setLayoutDirection(direction);
}

// The Arabic calendar keeps its Arabic month and day names but writes its year, its year
// field and its days with 0-9, as every other number the app shows.
TEST(StyledCalendar, ArabicNamesWithWesternDigits) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    QCalendarWidget calendar;
    styleCalendar(&calendar);
    calendar.setSelectedDate(QDate(2026, 12, 18));
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    QStringList shown;
    for (auto* b : calendar.findChildren<QToolButton*>()) shown << b->text();
    for (auto* s : calendar.findChildren<QSpinBox*>()) shown << s->text();
    const QAbstractItemModel* days = calendar.findChild<QTableView*>()->model();
    for (int r = 0; r < days->rowCount(); ++r)
        for (int c = 0; c < days->columnCount(); ++c) shown << days->index(r, c).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2026"))) << shown.join(u' ').toStdString();
    EXPECT_TRUE(shown.contains(egypt.standaloneMonthName(12))) << shown.join(u' ').toStdString();
    EXPECT_TRUE(shown.contains(egypt.dayName(Qt::Saturday, QLocale::ShortFormat)) ||
                shown.contains(egypt.dayName(Qt::Saturday, QLocale::NarrowFormat)) ||
                shown.contains(egypt.dayName(Qt::Saturday)))
        << shown.join(u' ').toStdString();
    for (const QString& text : shown)
        for (QChar ch : text) EXPECT_FALSE(ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) << text.toStdString();
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(calendar.locale().standaloneMonthName(m), egypt.standaloneMonthName(m));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(calendar.locale().dayName(d, QLocale::ShortFormat), egypt.dayName(d, QLocale::ShortFormat));
}
