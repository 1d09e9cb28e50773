// The creator market's main road through the real root on the "dev" samples, as a new user
// walks it: open the Dravel window, sign in, browse the grid, open a clip, buy a copy from the
// wallet and find it under "Bought".
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/l10n/bidi_text.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/creator_rows.h"
#include "app/core/widgets/app_text.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_field.h"
#include "e2e/keyboard_journey_support.h"
#include "e2e/workspace_journey_support.h"

namespace {

using CreatorMarketJourney = journey::WorkspaceJourney;

TEST_F(CreatorMarketJourney, ANewUserBuysACopyOfAClipAndFindsItUnderBought) {
    signedIn(AppWindow::dravel);
    if (HasFatalFailure()) return;

    // The market tab shows the grid of listings (in Arabic, the window's first language), the
    // first one a product ad with its copy price.
    auto* grid = find<ClipGridView>("clipGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(test_support::spinUntil([&] { return grid->model()->rowCount() > 0; }));
    const QModelIndex first = grid->model()->index(0, 0);
    const ClipTileTexts& tile = grid->gridModel()->texts(0);
    EXPECT_EQ(tile.title, QStringLiteral(u"سماعة لاسلكية · X2"));
    EXPECT_EQ(bidi::plain(tile.copyLine), QStringLiteral(u"نسخة ١٥٠ جنيه"));

    // A click on the tile opens the clip's page with its buying box.
    const QRect cell = grid->visualRect(first);
    ASSERT_FALSE(cell.isEmpty());
    ASSERT_TRUE(clickRow(grid, 0));
    const QString id = grid->gridModel()->items().front().card.id;
    ASSERT_TRUE(reaches(QStringLiteral("/dravel/v/") + id));
    auto* title = find<AppText>("clipTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->text().startsWith(QStringLiteral(u"سماعة لاسلكية")));
    ASSERT_TRUE(find<QWidget>("clipBuyBox"));

    // Buying a copy: the confirmation sheet pays from the wallet once the PIN is typed. The PIN
    // sheet has the keyboard as it opens: the PIN is typed with no click into its field.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    click("clipBuyCopy");
    click("clipConfirmPay");
    ASSERT_TRUE(find<QWidget>("walletPinTitle", 5000));
    ASSERT_TRUE(test_support::spinUntil([] { return qobject_cast<WalletPinField*>(QApplication::focusWidget()) != nullptr; }))
        << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    ASSERT_TRUE(me.type(journey::kSamplePin));
    ASSERT_TRUE(tap(QStringLiteral("اعتماد")));
    EXPECT_TRUE(says(QStringLiteral(u"تمّ الشراء. الفيديو النظيف جاهز للتنزيل."), 5000));

    // The page now shows the purchase instead of the buying box, and the keyboard is on it,
    // not on the page's back arrow, where the next Space would leave the page.
    QWidget* purchase = find<QWidget>("clipPurchaseBox", 8000);
    EXPECT_TRUE(purchase);
    EXPECT_TRUE(test_support::spinUntil([&] { return purchase && purchase->isAncestorOf(QApplication::focusWidget()); }, 3000))
        << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

    // Back in the shell, "My videos" then "Bought" lists the clip.
    click("walletPageBack");
    ASSERT_TRUE(reaches(QStringLiteral("/dravel")));
    click("creatorNav_2");
    click("creatorBoughtTab");
    auto* bought = find<CreatorRowList>("creatorPurchasesList");
    ASSERT_TRUE(bought);
    ASSERT_TRUE(test_support::spinUntil([&] { return bought->rowModel()->rowCount() > 0; }));
    EXPECT_EQ(bought->rowModel()->rows().front().id, id);
}

// A clip opened by the keyboard from the grid and left by Esc gives the keyboard back to its
// tile, not to the page's first control: the person goes on from where they were.
TEST_F(CreatorMarketJourney, AClipLeftByEscGivesTheKeyboardBackToItsTile) {
    signedIn(AppWindow::dravel);
    if (HasFatalFailure()) return;
    auto* grid = find<ClipGridView>("clipGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(test_support::spinUntil([&] { return grid->model()->rowCount() > 1; }));
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != grid; ++tabs) me.press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid) << "Tab never reached the grid";
    const int row = 1;
    // The next tile along the reading direction, whichever arrow Qt maps to it.
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down})
        if (grid->currentIndex().row() != row) me.press(arrow);
    ASSERT_EQ(grid->currentIndex().row(), row);
    const QString id = grid->gridModel()->items().at(std::size_t(row)).card.id;
    me.press(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/dravel/v/") + id));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/dravel")));
    EXPECT_TRUE(test_support::spinUntil([&] { return QApplication::focusWidget() == grid && grid->currentIndex().row() == row; }, 3000))
        << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing")
        << ", row " << grid->currentIndex().row();
}

class CreatorMarketByKeys : public journey::KeyboardJourney {
protected:
    void startIn(const QString& lang) { startSignedIn(lang, AppWindow::dravel); }
    // The control holding the keyboard, heard as `words` and shown where a person sees it.
    ::testing::AssertionResult keyboardSeenOn(const QString& words) {
        QWidget* at = nullptr;
        spinUntil([&] {
            at = QApplication::focusWidget();
            return at && a11y::accessibleNameOf(at) == words && hands::whyUnreachable(at, app.get()).isEmpty();
        }, 3000);
        if (!at) return ::testing::AssertionFailure() << "nothing has the keyboard";
        if (a11y::accessibleNameOf(at) != words)
            return ::testing::AssertionFailure() << "the keyboard is on " << a11y::accessibleNameOf(at).toStdString();
        const QString why = hands::whyUnreachable(at, app.get());
        if (!why.isEmpty()) return ::testing::AssertionFailure() << words.toStdString() << " has the keyboard but is " << why.toStdString();
        return ::testing::AssertionSuccess();
    }
};

// By keys, both languages: the ready videos' tab chosen by Space keeps the keyboard, the topic
// chips at the row's far end are scrolled into sight as Tab reaches them, and the one chosen by
// Space keeps the keyboard in sight as the row is made again.
TEST_F(CreatorMarketByKeys, TheReadyVideosTabAndItsTopicsKeepTheKeyboardInSight) {
    const struct {
        const char* lang;
        const char16_t* ready;
        const char16_t* kids;
        const char16_t* other;
    } runs[] = {{"ar", u"فيديوهات جاهزة", u"أطفال", u"أخرى"}, {"en", u"Ready videos", u"Kids", u"Other"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.lang);
        startIn(QString::fromLatin1(run.lang));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(reaches(QStringLiteral("/dravel")));
        const QString ready = QString::fromUtf16(run.ready);
        ASSERT_TRUE(tabToHeard(ready));
        key(Qt::Key_Space);
        EXPECT_TRUE(keyboardSeenOn(ready));
        for (const char16_t* topic : {run.kids, run.other}) {
            ASSERT_TRUE(tabToHeard(QString::fromUtf16(topic)));
            EXPECT_TRUE(keyboardSeenOn(QString::fromUtf16(topic)));
        }
        key(Qt::Key_Space);
        EXPECT_TRUE(keyboardSeenOn(QString::fromUtf16(run.other)));
        auto* chosen = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        EXPECT_TRUE(chosen && chosen->isChecked()) << "the topic was not chosen";
    }
}

// By keys: an offer sent from its sheet asks for the passcode, and on the way from the one sheet
// to the other a reader hears nothing outside the clip's page and the sheets (never the window's
// own "Open CorvelPay" in passing).
TEST_F(CreatorMarketByKeys, AReaderHearsNothingElseBetweenTheOfferAndThePasscode) {
    startIn(QStringLiteral("ar"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reaches(QStringLiteral("/dravel")));
    auto* grid = find<ClipGridView>("clipGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->model()->rowCount() > 0; }));
    ASSERT_TRUE(tabTo(grid->objectName()));
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return app->router()->currentPath().startsWith(QStringLiteral("/dravel/v/")); }, 5000));
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"اعرض سعرك")));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"المبلغ الذي تعرضه (جنيه)")));
    type(QStringLiteral("100"));
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"أرسل العرض")));
    static QStringList told;
    told.clear();
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() != QAccessible::Focus) return;
        auto* w = qobject_cast<QWidget*>(event->object());
        if (!w) return;
        // Heard where a person is: on a sheet or on the clip's page.
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<ModalOverlay*>(p) || p->objectName() == QLatin1String("clipDetailScreen")) return;
        told << a11y::accessibleNameOf(w) + QStringLiteral(" (") + w->objectName() + QLatin1Char(')');
    });
    key(Qt::Key_Return);
    const bool asked = spinUntil([] { return qobject_cast<WalletPinField*>(QApplication::focusWidget()) != nullptr; }, 5000);
    QAccessible::installUpdateHandler(before);
    QAccessible::setActive(wasActive);
    ASSERT_TRUE(asked) << "no passcode asked";
    EXPECT_EQ(told, QStringList()) << "heard on the way";
    type(journey::kSamplePin);
    key(Qt::Key_Return);
    EXPECT_TRUE(says(QStringLiteral(u"أُرسل عرضك. سنخبرك بالردّ."), 8000));
}

}  // namespace
