#include <gtest/gtest.h>

#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTest>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_style.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/presentation/deal_create/create_trade_screen.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

struct CreateInEnglish {
    CreateInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~CreateInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// The form over the "dev" samples, as `scripts/run` shows it.
struct CreateFormFixture {
    di::ProviderContainer container{composeModules(AppConfig::developmentDefault(), appModules()).overrides};
    QWidget window;
    CreateTradeScreen* screen;
    CreateFormFixture() {
        screen = new CreateTradeScreen(container, CreateTradeArgs{}, &window);
        window.resize(480, 900);
        screen->resize(480, 900);
        window.show();
        QCoreApplication::processEvents();
    }
    template <class W = QWidget>
    W* child(const char* name) {
        return window.findChild<W*>(QString::fromLatin1(name));
    }
    QString shownError(const char* name) {
        auto* l = child<QLabel>(name);
        return l && l->isVisibleTo(screen) ? l->text() : QString();
    }
    void click(const char* name) {
        auto* b = child<QPushButton>(name);
        ASSERT_TRUE(b) << name;
        b->click();
        QCoreApplication::processEvents();
    }
};

// Every step's controls sit inside the form, and a deal filled in as a user would is created
// in the samples.
TEST(CreateTradeScreen, EveryStepHasItsControlsAndADealIsCreated) {
    CreateInEnglish en;
    CreateFormFixture f;
    for (const char* name : {"createTradeRoleSeller", "createTradeTypeProduct", "createTradeTypeService", "createTradeAmount",
                             "createTradeQuantityPlus", "createTradeSingle", "createTradeInstalments"}) {
        QWidget* w = f.child(name);
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(f.screen->isAncestorOf(w)) << name;
        EXPECT_TRUE(w->isVisibleTo(f.screen)) << name;
    }

    // The settings glyph is named for a screen reader, as its tooltip reads.
    EXPECT_EQ(f.child<QPushButton>("createTradeSettings")->accessibleName(), QStringLiteral("My deal settings"));

    // The delivery tiles are rebuilt with the form; the ones of the last build show.
    int shownTiles = 0;
    for (QPushButton* b : f.window.findChildren<QPushButton*>(QStringLiteral("createTradeMethodShipping"))) shownTiles += b->isVisibleTo(f.screen);
    EXPECT_EQ(shownTiles, 1);

    QTest::keyClicks(f.child<QLineEdit>("createTradeTitle"), QStringLiteral("Used laptop"));
    QTest::keyClicks(f.child<QLineEdit>("createTradeAmount"), QStringLiteral("1500"));
    f.click("createTradeMethodInPerson");
    f.screen->setDeadline(QDateTime::currentDateTime().addDays(2));
    f.click("createTradeSubmit");
    ASSERT_TRUE(spinUntil([&] { return f.child<QPushButton>("createTradeInviteLater") != nullptr; }, 3000))
        << f.shownError("createTradeAmountError").toStdString();
    f.click("createTradeInviteLater");
    spinUntil([&] { return !f.screen->flow()->busy(); }, 2000);

    auto repo = f.container.read(tradeRepositoryProvider);
    const TradeListResult all = test_support::runTask(repo->fetchTrades(std::nullopt));
    ASSERT_FALSE(all.trades.empty());
    const Trade& created = all.trades.front();  // the newest comes first
    EXPECT_EQ(created.title.value_or(QString()), QStringLiteral("Used laptop"));
    EXPECT_EQ(created.amountMinor.value_or(QString()), QStringLiteral("150000"));
}

// Errors come with the create button and go as soon as their field is fixed; typing never
// brings up a new one.
TEST(CreateTradeScreen, ErrorsClearOnceTheirFieldIsFixed) {
    CreateInEnglish en;
    CreateFormFixture f;
    f.click("createTradeSubmit");
    EXPECT_EQ(f.shownError("createTradeTitleError"), QStringLiteral("Enter the product name"));
    EXPECT_EQ(f.shownError("createTradeAmountError"), QStringLiteral("Enter a valid amount"));
    EXPECT_EQ(f.shownError("createTradeDeliveryDateError"), QStringLiteral("Set a delivery date — every deal is time-limited"));

    QTest::keyClicks(f.child<QLineEdit>("createTradeTitle"), QStringLiteral("L"));
    EXPECT_EQ(f.shownError("createTradeTitleError"), QStringLiteral("The product name is too short"));  // follows the field
    QTest::keyClicks(f.child<QLineEdit>("createTradeTitle"), QStringLiteral("aptop"));
    EXPECT_EQ(f.shownError("createTradeTitleError"), QString());
    f.child<QLineEdit>("createTradeTitle")->clear();
    EXPECT_EQ(f.shownError("createTradeTitleError"), QString());  // not reported while typing

    f.child<QLineEdit>("createTradeAmount")->setText(QStringLiteral("12."));
    EXPECT_EQ(f.shownError("createTradeAmountError"), QStringLiteral("Enter a valid amount"));  // still wrong
    f.child<QLineEdit>("createTradeAmount")->setText(QStringLiteral("12.5"));
    EXPECT_EQ(f.shownError("createTradeAmountError"), QString());

    f.screen->setDeadline(QDateTime::currentDateTime().addSecs(-60));
    EXPECT_EQ(f.shownError("createTradeDeliveryDateError"), QStringLiteral("Pick a date in the future"));
    f.screen->setDeadline(QDateTime::currentDateTime().addDays(1));
    EXPECT_EQ(f.shownError("createTradeDeliveryDateError"), QString());
}

// In Arabic the long fields start on the right as the short ones do, and a press at the end of
// the form brings the first error into sight instead of seeming to do nothing.
TEST(CreateTradeScreen, LongFieldsStartOnTheReadingSideAndAFailedPressShowsTheFirstError) {
    const Qt::LayoutDirection was = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);  // as the Arabic window is
    CreateFormFixture f;
    for (const char* name : {"createTradeDescription", "createTradeAdditionalTerms"}) {
        auto* field = f.child<QPlainTextEdit>(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->document()->defaultTextOption().alignment() & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute), Qt::AlignRight) << name;
    }
    auto* scroll = f.screen->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0) << "the form fits: nothing to show";
    f.click("createTradeSubmit");
    auto* error = f.child<QLabel>("createTradeTitleError");
    ASSERT_TRUE(error && error->isVisibleTo(f.screen));
    const QRect shown(error->mapTo(scroll->viewport(), QPoint(0, 0)), error->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << shown.y() << " of " << scroll->viewport()->height();
    QGuiApplication::setLayoutDirection(was);
}

// "OK" on the day the calendar highlights keeps that day; the time reads hours first; the
// calendar is Egyptian: weeks from Saturday, Friday and Saturday the weekend.
TEST(CreateTradeScreen, TheHighlightedDayAndTheTypedTimeAreKept) {
    CreateFormFixture f;
    f.click("createTradeDeliveryDate");
    auto* calendar = f.child<QCalendarWidget>("createTradeDatePicker");
    ASSERT_TRUE(calendar);
    const QDate highlighted = calendar->selectedDate();
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Saturday);
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Friday), calendar->weekdayTextFormat(Qt::Saturday));
    EXPECT_NE(calendar->weekdayTextFormat(Qt::Sunday), calendar->weekdayTextFormat(Qt::Saturday));
    f.click("createTradeDateOk");
    ASSERT_TRUE(spinUntil([&] { return f.child("createTradeTimePicker") != nullptr; }, 1000));
    auto* time = f.child<QTimeEdit>("createTradeTimePicker");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->layoutDirection(), Qt::LeftToRight);
    time->setTime(QTime(13, 51));
    EXPECT_EQ(time->text(), QStringLiteral("13:51"));
    f.click("createTradeTimeOk");
    ASSERT_TRUE(spinUntil([&] { return f.screen->form().deadline.has_value(); }, 1000));
    EXPECT_EQ(*f.screen->form().deadline, QDateTime(highlighted, QTime(13, 51)));
}

// The day is picked first and the time after it; dismissing the time keeps the day at 23:59.
TEST(CreateTradeScreen, ADayPickedWithoutATimeEndsAt2359) {
    CreateFormFixture f;
    f.click("createTradeDeliveryDate");
    auto* calendar = f.child<QCalendarWidget>("createTradeDatePicker");
    ASSERT_TRUE(calendar);
    const QDate day = QDate::currentDate().addDays(5);
    calendar->setSelectedDate(day);
    f.click("createTradeDateOk");
    ASSERT_TRUE(spinUntil([&] { return f.child("createTradeTimePicker") != nullptr; }, 1000));
    ModalOverlay::topmostOver(f.child("createTradeTimePicker"))->dismiss();
    ASSERT_TRUE(spinUntil([&] { return f.screen->form().deadline.has_value(); }, 1000));
    EXPECT_EQ(*f.screen->form().deadline, QDateTime(day, QTime(23, 59)));

    // A dismissed day changes nothing.
    f.click("createTradeDeliveryDate");
    ASSERT_TRUE(spinUntil([&] { return f.child("createTradeDatePicker") != nullptr; }, 1000));
    ModalOverlay::topmostOver(f.child("createTradeDatePicker"))->dismiss();
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(*f.screen->form().deadline, QDateTime(day, QTime(23, 59)));
}

// A reader hears the deadline field without its required mark once a day is set, the picker's
// days as whole dates, and the currency box by what it is, its currency as its value.
TEST(CreateTradeScreen, TheDateTheDeadlineAndTheCurrencyAreHeardByWhatTheyAre) {
    installAppStyle();
    CreateInEnglish english;
    CreateFormFixture f;
    auto* date = f.child<QPushButton>("createTradeDeliveryDate");
    ASSERT_TRUE(date);
    const auto heard = [](QWidget* w, QAccessible::Text t = QAccessible::Name) { return QAccessible::queryAccessibleInterface(w)->text(t); };
    EXPECT_TRUE(heard(date).startsWith(QStringLiteral("Delivery date (required)"))) << heard(date).toStdString();
    auto* currency = f.child<QComboBox>("createTradeCurrency");
    ASSERT_TRUE(currency);
    EXPECT_EQ(heard(currency), QStringLiteral("Deal currency"));
    EXPECT_EQ(heard(currency, QAccessible::Value), currency->currentText());

    f.click("createTradeDeliveryDate");
    auto* calendar = f.child<QCalendarWidget>("createTradeDatePicker");
    ASSERT_TRUE(calendar);
    const QDate day = QDate::currentDate().addDays(5);
    calendar->setSelectedDate(day);
    auto* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    days->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(days)->focusChild();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(QAccessible::Name), QLocale(QLocale::English).dayName(day.dayOfWeek()) + QStringLiteral(", ") +
                                                  QString::number(day.day()) + QLatin1Char(' ') + QLocale(QLocale::English).monthName(day.month()) +
                                                  QLatin1Char(' ') + QString::number(day.year()));
    f.click("createTradeDateOk");
    ASSERT_TRUE(spinUntil([&] { return f.child("createTradeTimePicker") != nullptr; }, 1000));
    ModalOverlay::topmostOver(f.child("createTradeTimePicker"))->dismiss();
    ASSERT_TRUE(spinUntil([&] { return f.screen->form().deadline.has_value(); }, 1000));
    EXPECT_TRUE(heard(date).startsWith(QStringLiteral("Delivery date: "))) << heard(date).toStdString();
    EXPECT_FALSE(heard(date).contains(QStringLiteral("required")));
    EXPECT_TRUE(date->text().contains(QStringLiteral("(required)"))) << "the label shown keeps its mark";
}

}  // namespace
