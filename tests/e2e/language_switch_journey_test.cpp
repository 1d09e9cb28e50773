// The language switch reaches every shown text at once: the home (header, wallet card,
// actions, bottom bar), the account page and the contracts seen before it, both ways, with no
// restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTextDocument>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "e2e/journey_support.h"
#include "e2e/keyboard_journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

enum class LanguageSwitchLetters { arabic, english };

// A shown text of the other language: an Arabic letter in English, or two English words
// running together in Arabic (names of products and ids stay Latin in either language).
bool languageSwitchForeign(const QString& text, LanguageSwitchLetters shown) {
    static const QRegularExpression arabicLetter(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    static const QRegularExpression englishWords(QStringLiteral("\\b[A-Za-z][a-z]+[ ,]+[a-z]{2,}\\b"));
    return shown == LanguageSwitchLetters::english ? text.contains(arabicLetter) : text.contains(englishWords);
}

class LanguageSwitchJourney : public journey::RootJourney {
protected:
    // The texts a user sees on the current page: labels, buttons and the names of painted controls.
    QStringList shownTexts() const {
        QStringList out;
        for (QWidget* w : app->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != app->window()) continue;
            // A language's own name is shown in that language in either interface.
            if (w->objectName().startsWith(QLatin1String("language_choice_"))) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                QTextDocument d;
                d.setHtml(l->text());
                out << (Qt::mightBeRichText(l->text()) ? d.toPlainText() : l->text());
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
            if (!w->accessibleName().isEmpty()) out << w->accessibleName();
        }
        out.removeAll(QString());
        return out;
    }
    // Waits until no shown text is of the other language; names the ones left if any stay.
    ::testing::AssertionResult speaksOnly(LanguageSwitchLetters language) {
        QStringList left;
        const bool ok = spinUntil([&] {
            left.clear();
            for (const QString& t : shownTexts())
                if (languageSwitchForeign(t, language)) left << t;
            return left.isEmpty();
        }, 5000);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "left in the other language: " << left.join(QStringLiteral(" | ")).toStdString();
    }
    // Back from the account page as a person does: Escape at the focused control.
    void leaveByEscape() {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : app.get();
        QTest::keyClick(at, Qt::Key_Escape);
    }
    // The title a home section's card shows, as the card holds it now.
    QString sectionTitle(const char* slug) const {
        for (QWidget* card : app->findChildren<QWidget*>(QStringLiteral("homeSection_") + QString::fromLatin1(slug)))
            if (card->isVisible())
                for (AppText* t : card->findChildren<AppText*>())
                    if (!t->text().isEmpty()) return t->text();
        return QString();
    }
    // The contracts list's card of the contract numbered `number`, as a reader hears it (its
    // title, status, type...).
    QString contractCard(const char* number) {
        auto* list = find<QListView>("contractsHomeList");
        if (!list) return {};
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex i = list->model()->index(row, 0);
            if (i.data(Qt::AccessibleTextRole).toString().contains(QLatin1String(number))) return i.data(Qt::AccessibleTextRole).toString();
        }
        return {};
    }
    void choose(const char* language, const char* code) {
        click(language);
        ASSERT_TRUE(spinUntil([&] { return RuntimeLocalizations::localeCode() == QLatin1String(code); }));
    }
};

TEST(LanguageSwitchLetters, TellTheOtherLanguage) {
    struct Case {
        const char* text;
        LanguageSwitchLetters shown;
        bool foreign;
    };
    const Case cases[] = {
        {"Send money", LanguageSwitchLetters::arabic, true},     {"Corvel Pay", LanguageSwitchLetters::arabic, false},
        {"KX-7Q4M2B", LanguageSwitchLetters::arabic, false},     {"أرسل", LanguageSwitchLetters::english, true},
        {"Wallet · EGP 12.50", LanguageSwitchLetters::english, false},
    };
    for (const Case& c : cases) EXPECT_EQ(languageSwitchForeign(QString::fromUtf8(c.text), c.shown), c.foreign) << c.text;
}

TEST_F(LanguageSwitchJourney, HomeAndAccountFollowTheSwitchBothWays) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::arabic));

    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    choose("language_choice_en", "en");
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::english)) << "the account page";
    EXPECT_EQ(find<QWidget>("accountPage")->layoutDirection(), Qt::LeftToRight);
    leaveByEscape();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::english)) << "the home";
    EXPECT_TRUE(spinUntil([&] { return sectionTitle("start-here") == QStringLiteral("Start Here"); })) << sectionTitle("start-here").toStdString();
    auto* wallet = find<QWidget>("homeNav_wallet");
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->accessibleName(), QStringLiteral("Wallet"));

    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    choose("language_choice_ar", "ar");
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::arabic)) << "the account page";
    EXPECT_EQ(find<QWidget>("accountPage")->layoutDirection(), Qt::RightToLeft);
    leaveByEscape();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::arabic)) << "the home";
    // The home's section cards are read again in Arabic, not kept from the English visit.
    EXPECT_TRUE(spinUntil([&] { return sectionTitle("start-here") == QStringLiteral("ابدأ من هنا"); })) << sectionTitle("start-here").toStdString();
}

// Contracts read in Arabic before the switch read in English after it, on the list and on the
// page: the sample's title, its type and the page's own headings.
TEST_F(LanguageSwitchJourney, ContractsSeenBeforeTheSwitchFollowIt) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(hands.click(QStringLiteral("توريد 200 علبة تغليف مطبوعة"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    ASSERT_TRUE(hands.sees(QStringLiteral("KC-2026-000103"), 8000));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    choose("language_choice_en", "en");
    leaveByEscape();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("Contracts")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    const QString supply = QStringLiteral("Supply of 200 printed packaging boxes");
    EXPECT_TRUE(spinUntil([&] { return contractCard("KC-2026-000103").startsWith(supply); }, 5000)) << contractCard("KC-2026-000103").toStdString();
    EXPECT_TRUE(contractCard("KC-2026-000103").contains(QStringLiteral("Supply contract"))) << contractCard("KC-2026-000103").toStdString();
    EXPECT_TRUE(contractCard("KC-2026-000101").contains(QStringLiteral("Service contract"))) << contractCard("KC-2026-000101").toStdString();
    ASSERT_TRUE(hands.click(supply, 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    EXPECT_TRUE(hands.sees(QStringLiteral("Supply contract"), 8000));
    EXPECT_TRUE(hands::scrollTo(hands, QStringLiteral("Official contract text"), 8000));
    EXPECT_TRUE(speaksOnly(LanguageSwitchLetters::english)) << "the contract's page";
}

using LanguageSwitchByKeys = journey::KeyboardJourney;

// By keys alone, both ways: the language chosen keeps the keyboard as the page comes back in it
// (not the page's back arrow), and the account entry that opened the page takes it back when
// the page is left (not the home's first control).
TEST_F(LanguageSwitchByKeys, TheLanguageChosenKeepsTheKeyboardAndTheEntryThatOpenedThePageTakesItBack) {
    begin(AppWindow::main);
    signInByKeys();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    const struct {
        const char* to;
        const char16_t* entry;    // the home's entry, in the language before
        const char16_t* choice;   // the language's own name
        const char16_t* entryAfter;
    } ways[] = {{"en", u"حسابي", u"English", u"Account"}, {"ar", u"Account", u"العربية", u"حسابي"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.to);
        ASSERT_TRUE(tabToHeard(QString::fromUtf16(way.entry)));
        key(Qt::Key_Return);
        ASSERT_TRUE(reaches(QStringLiteral("/profile")));
        ASSERT_TRUE(tabToHeard(QString::fromUtf16(way.choice)));
        key(Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return RuntimeLocalizations::localeCode().startsWith(QString::fromLatin1(way.to)); }, 3000));
        expectKeyboardOnHeard(QString::fromUtf16(way.choice), "the page made again in the language chosen");
        // Still there once the page has shown what it loads again.
        spinUntil([] { return false; }, 600);
        expectKeyboardOnHeard(QString::fromUtf16(way.choice), "a moment later");
        key(Qt::Key_Escape);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        expectKeyboardOnHeard(QString::fromUtf16(way.entryAfter), "back on the home");
    }
}

}  // namespace
