// Signed out from the account page and signed in again: the user comes back to the home with
// its bottom bar, not to a page with no way out.
#include "e2e/journey_support.h"

namespace {

class SignInAgainJourney : public journey::RootJourney {};

TEST_F(SignInAgainJourney, FromTheAccountPageBackToTheWallet) {
    enum class Way { arrow, escape, altBack };
    struct Case {
        const char* name;
        bool english;  // switched on the account page before the sign-out
        Way way;
    };
    const Case cases[] = {
        {"arabic by the arrow", false, Way::arrow},
        {"arabic by Alt and the back arrow", false, Way::altBack},
        {"english by Escape", true, Way::escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<MemoryProtectedStore>();  // each case starts signed out
        start(AppWindow::main);
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
        ASSERT_TRUE(signInByHand());
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        ASSERT_TRUE(hands.click(QStringLiteral("حسابي")));
        ASSERT_TRUE(reaches(QStringLiteral("/profile")));
        if (c.english) {
            ASSERT_TRUE(hands.click(QStringLiteral("English")));
            ASSERT_TRUE(test_support::spinUntil([] { return RuntimeLocalizations::isEnglish(); }));
        }
        const QString logOut = tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Log out"));
        ASSERT_TRUE(hands.click(logOut));
        ASSERT_TRUE(hands.sees(tr2(QStringLiteral("هل تريد تسجيل الخروج من حسابك؟"), QStringLiteral("Are you sure you want to log out?"))));
        ASSERT_TRUE(hands.click(logOut));
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));

        // The next sign-in starts at the home, as a first one does, and its bottom bar leads on;
        // the wallet is left again by the arrow or the keys.
        ASSERT_TRUE(signInByHand());
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet"))));
        ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
        switch (c.way) {
            case Way::arrow: ASSERT_TRUE(backByArrow()); break;
            case Way::escape: hands.press(Qt::Key_Escape); break;
            case Way::altBack: hands.press(c.english ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier); break;
        }
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        app.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
}

}  // namespace
