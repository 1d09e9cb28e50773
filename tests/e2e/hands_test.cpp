// The journey hands refuse what a person could not press, and press what they could with
// real mouse events.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "app/core/widgets/modal_overlay.h"
#include "hands.h"
#include "hands_more.h"

namespace {

struct HandsPlanted {
    const char* fault;
    const char* reason;  // what the refusal must say
    std::function<void(QWidget* window, QPushButton* pay)> plant;
};

TEST(JourneyHands, RefusesWhatAPersonCannotPress) {
    const HandsPlanted cases[] = {
        {"hidden", "hidden", [](QWidget*, QPushButton* pay) { pay->hide(); }},
        {"disabled", "disabled", [](QWidget*, QPushButton* pay) { pay->setEnabled(false); }},
        {"covered by a sheet", "covered by",
         [](QWidget* window, QPushButton*) {
             auto* sheet = new ModalOverlay(window, ModalOverlay::Placement::bottom, QColor(0, 0, 0, 140));
             auto* panel = new QLabel(QStringLiteral("a sheet"));
             panel->setMinimumHeight(700);
             sheet->setPanel(panel);
             sheet->open();
         }},
        {"outside the window", "outside the window", [](QWidget*, QPushButton* pay) { pay->move(1300, 40); }},
        {"cut off by its holder", "cut off",
         [](QWidget* window, QPushButton* pay) {
             auto* holder = new QWidget(window);
             holder->setGeometry(10, 10, 60, 30);
             pay->setParent(holder);
             pay->move(200, 0);
             holder->show();
             pay->show();
         }},
    };
    for (const HandsPlanted& c : cases) {
        SCOPED_TRACE(c.fault);
        QWidget window;
        window.resize(hands::kWindowWidth, hands::kWindowHeight);
        auto* pay = new QPushButton(QStringLiteral("Pay"), &window);
        pay->setGeometry(400, 300, 120, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        hands::Hands h(&window);
        ASSERT_TRUE(h.locate(QStringLiteral("Pay"), false, 500)) << "the plain button is reachable";
        c.plant(&window, pay);
        QSignalSpy clicked(pay, &QPushButton::clicked);
        EXPECT_FALSE(h.locate(QStringLiteral("Pay"), false, 200));
        EXPECT_TRUE(h.refusal().contains(QString::fromLatin1(c.reason))) << h.refusal().toStdString();
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_FALSE(h.shownTexts().contains(QStringLiteral("Pay"))) << h.shownTexts().join('|').toStdString();
    }
}

TEST(JourneyHands, PressesByMouseScrollsToControlsAndPicksListRows) {
    QWidget window;
    window.resize(hands::kWindowWidth, hands::kWindowHeight);
    auto* col = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    auto* page = new QWidget;
    auto* pageCol = new QVBoxLayout(page);
    auto* spacer = new QLabel(QStringLiteral("A tall text"));
    spacer->setMinimumHeight(1500);
    pageCol->addWidget(spacer);
    auto* far = new QPushButton(QStringLiteral("Send"));
    pageCol->addWidget(far);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    col->addWidget(scroll, 1);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("\u2067Mona Adel\u2069"), QStringLiteral("Karim")});
    col->addWidget(list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    hands::Hands h(&window);
    QSignalSpy sent(far, &QPushButton::clicked);
    EXPECT_TRUE(h.click(QStringLiteral("Send")));  // below the fold: the wheel brings it up
    EXPECT_EQ(sent.count(), 1);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    QSignalSpy picked(list, &QListWidget::itemClicked);
    EXPECT_TRUE(h.click(QStringLiteral("Mona Adel")));  // direction marks are not what a person reads
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(list->currentRow(), 0);

    auto* field = new QLineEdit(&window);
    field->setPlaceholderText(QStringLiteral("Amount"));
    col->addWidget(field);
    EXPECT_TRUE(h.typeInto(QStringLiteral("Amount"), QStringLiteral("250")));
    EXPECT_EQ(field->text(), QStringLiteral("250"));
}

TEST(JourneyHands, ClicksAListRowWhereItShowsThoughTheListRunsBelowTheFold) {
    QWidget window;
    window.resize(hands::kWindowWidth, hands::kWindowHeight);
    auto* col = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    auto* page = new QWidget;
    auto* pageCol = new QVBoxLayout(page);
    auto* list = new QListWidget;
    for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("Clip %1").arg(i));
    list->setMinimumHeight(3 * hands::kWindowHeight);  // its middle lies far below the fold
    pageCol->addWidget(list);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    col->addWidget(scroll, 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    hands::Hands h(&window);
    QSignalSpy picked(list, &QListWidget::itemClicked);
    EXPECT_TRUE(hands::clickPoint(h, list->viewport(), list->visualItemRect(list->item(0)).center()));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(list->currentRow(), 0);

    // A row out of sight is no place to click.
    bool clicked = true;
    {
        ::testing::TestPartResultArray failures;
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        clicked = hands::clickPoint(h, list->viewport(), list->visualItemRect(list->item(199)).center());
    }
    EXPECT_FALSE(clicked);
    EXPECT_EQ(picked.count(), 1);
}

}  // namespace
