/*
 * Checks how locale names resolve to the Arabic or English text table, and how the active language
 * is switched and announced. The plain tests ask for a table by name and leave the active language
 * alone. The LanguageTest ones change it through RuntimeLocalizations::use, which is shared state,
 * and expect Arabic at their start. An unsupported name is treated differently by each path: the
 * direct look-up throws, use ignores it, and the widget look-up falls back to the active language.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWidget>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "fake_locale_store.h"

namespace {

using l10n_test::LanguageTest;

TEST(AppLanguage, SupportedCodesAndNativeNames) {
    EXPECT_EQ(AppLanguage::codes(), (QStringList{QStringLiteral("ar"), QStringLiteral("en")}));
    for (const char* yes : {"ar", "en"}) EXPECT_TRUE(AppLanguage::isSupported(QString::fromLatin1(yes))) << yes;
    // Codes must match exactly here: "EN" and "en_US" are refused, although lookupAppLocalizations
    // accepts such spellings.
    for (const char* no : {"", "fr", "EN", "en_US", "arabic"})
        EXPECT_FALSE(AppLanguage::isSupported(QString::fromLatin1(no))) << no;
    EXPECT_FALSE(AppLanguage::isSupported(QString()));
    EXPECT_EQ(AppLanguage::nativeName(u"en"), QStringLiteral("English"));
    EXPECT_EQ(AppLanguage::nativeName(u"ar"), QStringLiteral("العربية"));
    // An unsupported code gets the Arabic name, not an empty text.
    EXPECT_EQ(AppLanguage::nativeName(u"fr"), QStringLiteral("العربية"));
}

TEST(LookupAppLocalizations, CanonicalTablesAndUnsupportedError) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The language part alone picks the table, whichever separator or letter case is used: "EN_gb"
    // gives "en".
    for (const Case& c : {Case{"ar", "ar"}, Case{"ar_EG", "ar"}, Case{"en", "en"}, Case{"en-US", "en"},
                          Case{"EN_gb", "en"}})
        EXPECT_EQ(lookupAppLocalizations(QString::fromLatin1(c.locale)).localeName(), QString::fromLatin1(c.name))
            << c.locale;
    EXPECT_TRUE(lookupAppLocalizations(u"en").isEnglish());
    EXPECT_FALSE(lookupAppLocalizations(u"ar").isEnglish());
    // EXPECT_THROW would not show the message, which has to name the refused locale. FAIL leaves
    // the test if nothing was thrown.
    try {
        lookupAppLocalizations(u"fr_FR");
        FAIL() << "fr_FR gave a table";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("fr_FR"), std::string::npos) << e.what();
    }
    EXPECT_THROW(lookupAppLocalizations(u""), std::invalid_argument);
}

TEST(TradeCountdownDays, PluralsOfBothLanguages) {
    const QString clock = QStringLiteral("05:04:03");
    struct Case {
        int days;
        const char* ar;
        const char* en;
    };
    // The Arabic rows sit on the edges of the plural forms: 3 and 10 share one, 11 starts the
    // next, and 100 goes back to the singular noun. Two is a single word without its digit, and
    // zero takes the form of 3 to 10. The clock text follows unchanged in both languages.
    const Case cases[] = {
        {1, "1 يوم · 05:04:03", "1 day · 05:04:03"},     {2, "يومان · 05:04:03", "2 days · 05:04:03"},
        {3, "3 أيام · 05:04:03", "3 days · 05:04:03"},   {10, "10 أيام · 05:04:03", "10 days · 05:04:03"},
        {11, "11 يومًا · 05:04:03", "11 days · 05:04:03"}, {100, "100 يوم · 05:04:03", "100 days · 05:04:03"},
        {0, "0 أيام · 05:04:03", "0 days · 05:04:03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookupAppLocalizations(u"ar").tradeCountdownDays(c.days, clock), QString::fromUtf8(c.ar));
        EXPECT_EQ(lookupAppLocalizations(u"en").tradeCountdownDays(c.days, clock), QString::fromUtf8(c.en));
    }
}

TEST(ChatMonthName, TwelveKeysAndNothingElse) {
    const char* en[] = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    const char* ar[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                        "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
    for (int m = 1; m <= 12; ++m) {
        // Keys count from 1 and the arrays from 0, so "m7" is compared with entry 6, July.
        const QString key = QStringLiteral("m%1").arg(m);
        EXPECT_EQ(lookupAppLocalizations(u"en").chatMonthName(key), QString::fromUtf8(en[m - 1]));
        EXPECT_EQ(lookupAppLocalizations(u"ar").chatMonthName(key), QString::fromUtf8(ar[m - 1]));
    }
    // Near misses give an empty text, not a neighbouring month or an error: zero padding, a
    // capital M, a trailing space and numbers outside 1 to 12.
    for (const char* bad : {"m0", "m13", "m01", "m", "", "M1", "1", "m1 ", "m-1", "month1"}) {
        EXPECT_EQ(lookupAppLocalizations(u"en").chatMonthName(QString::fromLatin1(bad)), QString()) << bad;
        EXPECT_EQ(lookupAppLocalizations(u"ar").chatMonthName(QString::fromLatin1(bad)), QString()) << bad;
    }
}

TEST_F(LanguageTest, RuntimeUseKeepsLanguageOnlyAndSignalsChanges) {
    // The spy must exist before the first use call, since it records only signals sent after it is
    // connected.
    QSignalSpy spy(&LanguageSignal::instance(), &LanguageSignal::changed);
    EXPECT_EQ(RuntimeLocalizations::localeCode(), QStringLiteral("ar"));
    EXPECT_FALSE(RuntimeLocalizations::current().isEnglish());

    RuntimeLocalizations::use(QStringLiteral("en_US"));
    EXPECT_EQ(RuntimeLocalizations::localeCode(), QStringLiteral("en"));
    EXPECT_TRUE(RuntimeLocalizations::current().isEnglish());
    EXPECT_EQ(tr2(QStringLiteral("نعم"), QStringLiteral("yes")), QStringLiteral("yes"));
    EXPECT_FALSE(RuntimeLocalizations::arabic().isEnglish());  // Arabic whatever the language
    // ASSERT stops the test here, so spy.at(0) is not read from an empty list.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("en"));

    RuntimeLocalizations::use(QStringLiteral("fr"));     // unsupported: nothing changes
    RuntimeLocalizations::use(QStringLiteral("en-GB"));  // same language: no signal
    // A null name is ignored like an unsupported one.
    RuntimeLocalizations::use(QString());
    EXPECT_EQ(RuntimeLocalizations::localeCode(), QStringLiteral("en"));
    EXPECT_EQ(spy.count(), 1);

    RuntimeLocalizations::use(QStringLiteral("ar_EG"));
    EXPECT_EQ(RuntimeLocalizations::localeCode(), QStringLiteral("ar"));
    // Four more calls to use added one signal, because only this last one changed the language.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(LanguageTest, OfFollowsNearestSupportedLocaleThenRuntime) {
    QWidget root;
    // The child belongs to root and is deleted with it. It gets no locale of its own, so the later
    // setLocale calls on root reach it through Qt's inheritance.
    auto* child = new QWidget(&root);
    EXPECT_FALSE(AppLocalizations::of(child).isEnglish());
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_TRUE(AppLocalizations::of(child).isEnglish());
    // An explicit Arabic locale on the parent wins over the active English.
    root.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_FALSE(AppLocalizations::of(child).isEnglish());
    root.setLocale(QLocale(QLocale::French));  // unsupported scope: the active language
    EXPECT_TRUE(AppLocalizations::of(child).isEnglish());
    EXPECT_TRUE(AppLocalizations::of(nullptr).isEnglish());
}

}  // namespace
