#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTimeEdit>
#include <QWidget>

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
