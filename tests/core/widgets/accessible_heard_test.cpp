#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/theme/app_style.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/gold_cta_button.h"

namespace {

void heardSettle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QAccessibleInterface* heardOf(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

struct HeardInEnglish {
    QString before = RuntimeLocalizations::localeCode();
    HeardInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~HeardInEnglish() { RuntimeLocalizations::use(before); }
};

}  // namespace

// What a reader hears is what the screen shows: an "&" a button draws stays in its name, a
// picker is named by its caption with its choice as the value, one type of several is a radio
// button that says which one is taken.
TEST(AccessibleHeard, NamesAreTheWordsShownAndChoicesSayTheirState) {
    installAppStyle();
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    auto* next = new GoldCtaButton(QStringLiteral("Next — your role & value"));
    auto* qtDrawn = new QPushButton(QStringLiteral("R&&D"));
    auto* marked = new QPushButton(QStringLiteral("&Save"));
    col->addWidget(next);
    col->addWidget(qtDrawn);
    col->addWidget(marked);
    col->addWidget(new QLabel(QStringLiteral("Currency")));
    auto* currency = new QComboBox;
    currency->addItems({QStringLiteral("EGP"), QStringLiteral("USD")});
    col->addWidget(currency);
    auto* named = new QComboBox;
    named->setAccessibleName(QStringLiteral("Deal currency"));
    named->addItem(QStringLiteral("جنيه"));
    col->addWidget(named);
    auto* kinds = new QWidget;
    auto* kindRow = new QVBoxLayout(kinds);
    QList<AppCard*> cards;
    int picked = -1;
    for (int i = 0; i < 2; ++i) {
        AppCardOptions o;
        o.chosen = i == 0;
        o.onTap = [&picked, i] { picked = i; };
        cards << new AppCard(new QLabel(i == 0 ? QStringLiteral("Sale contract") : QStringLiteral("Lease contract")), o);
        kindRow->addWidget(cards.back());
    }
    col->addWidget(kinds);
    page.show();
    heardSettle();

    struct Case {
        QWidget* widget;
        QString name;
    };
    for (const Case& c : std::vector<Case>{{next, QStringLiteral("Next — your role & value")},
                                           {qtDrawn, QStringLiteral("R&D")},
                                           {marked, QStringLiteral("Save")},
                                           {currency, QStringLiteral("Currency")},
                                           {named, QStringLiteral("Deal currency")},
                                           {cards[0], QStringLiteral("Sale contract")}})
        EXPECT_EQ(heardOf(c.widget)->text(QAccessible::Name), c.name) << c.widget->metaObject()->className();
    EXPECT_EQ(heardOf(currency)->text(QAccessible::Value), QStringLiteral("EGP"));
    EXPECT_EQ(heardOf(named)->text(QAccessible::Value), QStringLiteral("جنيه")) << "the choice is its value, not its name";
    currency->setCurrentIndex(1);
    EXPECT_EQ(heardOf(currency)->text(QAccessible::Name), QStringLiteral("Currency"));
    EXPECT_EQ(heardOf(currency)->text(QAccessible::Value), QStringLiteral("USD"));

    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* card = heardOf(cards[i]);
        EXPECT_EQ(card->role(), QAccessible::RadioButton);
        EXPECT_TRUE(card->state().checkable);
        EXPECT_EQ(bool(card->state().checked), i == 0);
    }
    heardOf(cards[1])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picked, 1);
    AppCardOptions taken = cards[1]->options();
    taken.chosen = true;
    cards[1]->setOptions(taken);
    EXPECT_TRUE(heardOf(cards[1])->state().checked);
    AppCardOptions plain;
    plain.onTap = [] {};
    cards[0]->setOptions(plain);
    EXPECT_EQ(heardOf(cards[0])->role(), QAccessible::Button) << "a card that is no choice stays a button";
}

// A calendar's day is heard as its whole date, in the month it belongs to, and a weekday's
// heading as its weekday; the day the keyboard is on is the one a reader is told of.
TEST(AccessibleHeard, ACalendarsDaysAreWholeDates) {
    installAppStyle();
    HeardInEnglish english;
    QCalendarWidget calendar;
    styleCalendar(&calendar);
    calendar.setSelectedDate(QDate(2027, 1, 9));
    calendar.show();
    QApplication::setActiveWindow(&calendar);
    auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    days->setFocus(Qt::TabFocusReason);
    heardSettle();

    QAccessibleInterface* table = heardOf(days);
    ASSERT_TRUE(table);
    QAccessibleInterface* current = table->focusChild();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(QAccessible::Name), QStringLiteral("Saturday, 9 January 2027"));
    EXPECT_TRUE(current->state().focused);
    EXPECT_TRUE(current->state().selected);
    // January 2027 starts on a Friday: the weeks start on Saturday, so its first line ends on
    // the 1st and begins with the last days of December.
    // Numbered as Qt numbers them in its events: a place for each of the view's hidden headers.
    const int columns = days->model()->columnCount() + 1;
    const int firstDays = (calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1) + 1;
    struct Case {
        int row, column;
        QString heard;
    };
    for (const Case& c : {Case{firstDays, 0, QStringLiteral("Saturday, 26 December 2026")},
                          Case{firstDays, 6, QStringLiteral("Friday, 1 January 2027")},
                          Case{firstDays + 5, 6, QStringLiteral("Friday, 5 February 2027")}})
        EXPECT_EQ(table->child(c.row * columns + c.column + 1)->text(QAccessible::Name), c.heard);
    if (firstDays == 2) {
        EXPECT_EQ(table->child(columns + 1)->text(QAccessible::Name), QStringLiteral("Saturday"));
    }
    // The hidden headers' places are no cells a reader meets.
    EXPECT_TRUE(table->child(0)->state().invisible);
    EXPECT_TRUE(table->child(columns)->state().invisible);

    QTest::keyClick(days, Qt::Key_Right);
    heardSettle();
    ASSERT_TRUE(table->focusChild());
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), QStringLiteral("Sunday, 10 January 2027"));
}

// The focus event a reader hears as the keyboard moves in a calendar names the day drawn and
// chosen, in both languages: it named one 11 or 12 days on (Qt counts a place for each of the
// view's hidden headers). Cells Qt told of while the calendar was set up, with the week numbers'
// column its style then hides, stand for no other day later (one day was heard twice, at one
// place). Qt sends the event only to a platform reader, which the test platform has none of:
// it is made here as the view makes it.
TEST(AccessibleHeard, ACalendarsFocusEventNamesTheDayTheKeyboardIsOn) {
    installAppStyle();
    const QString language = RuntimeLocalizations::localeCode();
    for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        RuntimeLocalizations::use(lang);
        QCalendarWidget calendar;
        auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(days);
        QAccessibleInterface* table = heardOf(days);
        ASSERT_TRUE(table);
        // As Qt's events do while the calendar is set up: each cell told of once.
        for (int i = 0; i < table->childCount(); ++i) table->child(i);
        styleCalendar(&calendar);
        // January 2027 starts on a Friday: the 2nd, a Saturday, opens its second line.
        calendar.setSelectedDate(QDate(2027, 1, 2));
        calendar.show();
        QApplication::setActiveWindow(&calendar);
        days->setFocus(Qt::TabFocusReason);
        heardSettle();
        const auto told = [&]() -> QAccessibleInterface* {
            const QModelIndex at = days->currentIndex();
            QAccessibleEvent event(days, QAccessible::Focus);
            event.setChild((at.row() + 1) * (days->model()->columnCount() + 1) + at.column() + 1);
            return event.accessibleInterface();
        };
        // Right and left swap sides in Arabic; down into the next month and back.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(days, key);
            heardSettle();
            const QString day = shown::dayInFull(calendar.selectedDate());
            SCOPED_TRACE(day.toStdString());
            QAccessibleInterface* cell = told();
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), day);
            EXPECT_TRUE(bool(cell->state().focused)) << "the cell told is not the one with the keyboard";
            ASSERT_TRUE(table->focusChild());
            EXPECT_EQ(table->focusChild()->text(QAccessible::Name), day);
            // Each day is heard at one place only.
            QSet<QString> heard;
            for (int i = 0; i < table->childCount(); ++i) {
                QAccessibleInterface* c = table->child(i);
                if (!c || c->role() != QAccessible::Cell) continue;
                const QString name = c->text(QAccessible::Name);
                EXPECT_FALSE(heard.contains(name)) << name.toStdString() << " heard twice";
                heard.insert(name);
                EXPECT_EQ(table->indexOfChild(c), i);
            }
        }
        if (lang == QLatin1String("en")) {
            EXPECT_EQ(calendar.selectedDate(), QDate(2027, 1, 30));
        }
    }
    RuntimeLocalizations::use(language);
}

// Two columns side by side, each marked to read as a block (a reel's caption and its rail of
// buttons): Tab goes down one, then the other, never from one to the other line by line.
TEST(AccessibleHeard, ColumnsSideBySideAreReadOneThroughThenTheOther) {
    installAppStyle();
    QWidget page;
    page.setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(&page);
    const auto column = [&](const QString& prefix) {
        auto* c = new QWidget;
        auto* l = new QVBoxLayout(c);
        QList<QPushButton*> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons << new QPushButton(prefix + QString::number(i));
            l->addWidget(buttons.back());
            l->addSpacing(20);
        }
        c->setProperty("readsAsBlock", true);
        row->addWidget(c);
        return buttons;
    };
    const QList<QPushButton*> caption = column(QStringLiteral("Caption "));
    const QList<QPushButton*> rail = column(QStringLiteral("Rail "));
    page.show();
    QApplication::setActiveWindow(&page);
    caption[0]->setFocus(Qt::TabFocusReason);
    heardSettle();
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        walked << qobject_cast<QPushButton*>(QApplication::focusWidget())->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("Caption 0"), QStringLiteral("Caption 1"), QStringLiteral("Caption 2"),
                                   QStringLiteral("Rail 0"), QStringLiteral("Rail 1"), QStringLiteral("Rail 2")}));
    EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();
}
