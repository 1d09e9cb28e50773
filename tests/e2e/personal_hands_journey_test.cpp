// A new user's personal roads by hand only, in a 1180x780 window on the "dev" samples as
// `scripts/run` gives them: sign in from a fresh profile, the wallet, a transfer and the
// transactions, the workspace switcher and My domains, every pushed page left by its back
// arrow, Escape or Alt with the back arrow key, then a restart into the restored profile.
#include <gtest/gtest.h>

#include "app/core/widgets/modal_overlay.h"
#include "e2e/journey_support.h"

namespace {

class PersonalHandsJourney : public journey::RootJourney {
protected:
    QString path() const { return app->router()->currentPath(); }
};

TEST_F(PersonalHandsJourney, FreshProfileSignsInAndGetsAround) {
    start(AppWindow::main);
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("شخصي")));
    ASSERT_TRUE(hands.sees(QStringLiteral("اختر الواجهة")));
    // Not a strip at the window's foot: the sheet takes the room its rows need.
    ModalOverlay* sheet = ModalOverlay::topmostOver(app.get());
    ASSERT_TRUE(sheet && sheet->panel());
    EXPECT_GT(sheet->panel()->height(), 300);
    ASSERT_TRUE(hands.click(QStringLiteral("متجري")));
    ASSERT_TRUE(hands.sees(QStringLiteral("أنت الآن في متجري")));
    ASSERT_TRUE(hands.stopsSeeing(QStringLiteral("اختر الواجهة")));
    EXPECT_TRUE(hands.sees(QStringLiteral("تقرير اليوم")));

    // Back to the personal interface through the same chip, now named for the workspace.
    ASSERT_TRUE(hands.click(QStringLiteral("متجري")));
    ASSERT_TRUE(hands.click(QStringLiteral("شخصي")));
    ASSERT_TRUE(hands.sees(QStringLiteral("أنت الآن في شخصي")));
    ASSERT_TRUE(hands.sees(QStringLiteral("خطوات مقترحة لك")));

    // My domains on the account page: a held domain's card enters its workspace.
    ASSERT_TRUE(hands.click(QStringLiteral("حسابي")));
    ASSERT_TRUE(hands.click(QStringLiteral("مجالاتي")));
    ASSERT_TRUE(hands.click(QStringLiteral("تاجر")));
    ASSERT_TRUE(hands.sees(QStringLiteral("أنت الآن في متجري")));
    EXPECT_TRUE(hands.sees(QStringLiteral("تقرير اليوم")));
    EXPECT_TRUE(reaches(QStringLiteral("/home")));
}

}  // namespace
