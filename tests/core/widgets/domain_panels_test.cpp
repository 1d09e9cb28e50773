/*
 * Builds the money formatter's results and the small panel widgets without showing a window, then
 * reads back the text, child labels, buttons and colours. The money cases run under a language
 * chosen by a scope guard, because the currency word follows the language in use. The panel cases
 * find buttons by type or object name and click them to see that the callback they were given runs
 * once.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QAbstractButton>
#include <QLabel>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"

namespace {

// Holds a language for the length of a scope. The destructor sets Arabic rather than the language
// that was in use before, so an inner guard that ends early does not bring back the outer guard's
// language.
struct DomainPanelsLanguage {
    explicit DomainPanelsLanguage(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~DomainPanelsLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

TEST(MoneyFromMinor, Table) {
    DomainPanelsLanguage en("en");
    struct Case {
        std::optional<QString> minor;
        const char* currency;
        const char* shown;
    };
    // Amounts are whole hundredths in text form: "5" is padded to 0.05, and "-5" keeps its sign
    // although its whole part is 0. Outer spaces are dropped, "0x64" is read as hexadecimal 100
    // and so gives 1.00, and an empty currency falls back to EGP. The last amount has 23 digits,
    // more than a 64-bit integer holds, so the formatter must not pass it through one.
    const Case cases[] = {
        {std::nullopt, "EGP", "—"},
        {QStringLiteral(""), "EGP", "—"},
        {QStringLiteral("   "), "EGP", "—"},
        {QStringLiteral("12a"), "EGP", "—"},
        {QStringLiteral("1.5"), "EGP", "—"},
        {QStringLiteral(" 150 "), "EGP", "1.50 EGP"},
        {QStringLiteral("5"), "EGP", "0.05 EGP"},
        {QStringLiteral("123456"), "EGP", "1,234.56 EGP"},
        {QStringLiteral("100000000"), "EGP", "1,000,000.00 EGP"},
        {QStringLiteral("-199"), "EGP", "-1.99 EGP"},
        {QStringLiteral("-5"), "EGP", "-0.05 EGP"},
        {QStringLiteral("-50"), "EGP", "-0.50 EGP"},
        {QStringLiteral("+7"), "EGP", "0.07 EGP"},
        {QStringLiteral("0x64"), "EGP", "1.00 EGP"},
        {QStringLiteral("0xZZ"), "EGP", "—"},
        {QStringLiteral("250"), "USD", "2.50 USD"},
        {QStringLiteral("250"), "", "2.50 EGP"},
        {QStringLiteral("99999999999999999999999"), "EGP", "999,999,999,999,999,999,999.99 EGP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyFromMinor(c.minor, QString::fromLatin1(c.currency)), QString::fromUtf8(c.shown)) << c.minor.value_or("(none)").toStdString();
    // The English guard is still alive here; the language set last wins, so this call sees Arabic
    // and, with no currency given, the Arabic word for the default one.
    DomainPanelsLanguage ar("ar");
    EXPECT_EQ(moneyFromMinor(QStringLiteral("250")), QStringLiteral("2.50 جنيه"));
}

TEST(DomainCheckRow, DoneHidesHintAndActionAndAnActionNeedsBothParts) {
    DomainCheckRow::Options done{QStringLiteral("Verified"), true, false};
    done.hint = QStringLiteral("a hint");
    done.actionLabel = QStringLiteral("Go");
    done.onAction = [] {};
    DomainCheckRow row(done);
    EXPECT_EQ(row.findChild<QAbstractButton*>(), nullptr);
    for (AppText* t : row.findChildren<AppText*>()) EXPECT_NE(t->text(), QStringLiteral("a hint"));
    EXPECT_EQ(DomainCheckRow::markerColor(done), QColor::fromRgba(domain_look::kDone));

    DomainCheckRow::Options labelOnly{QStringLiteral("Pay"), false, false};
    labelOnly.actionLabel = QStringLiteral("Pay now");
    DomainCheckRow noAction(labelOnly);
    EXPECT_EQ(noAction.findChild<QAbstractButton*>(), nullptr);
    EXPECT_EQ(DomainCheckRow::markerColor(labelOnly), QColor::fromRgba(domain_look::kRequired));

    int ran = 0;
    // The options are reused with the missing half added: a label alone gave no button, a label
    // with a callback does. The callback holds a reference to ran, which therefore has to outlive
    // the row's clicks.
    labelOnly.onAction = [&] { ++ran; };
    DomainCheckRow withAction(labelOnly);
    // The object name is built from the label, so changing the label text also changes the name
    // this lookup needs.
    auto* b = withAction.findChild<QAbstractButton*>(QStringLiteral("check_action_Pay now"));
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(ran, 1);
    // The marker colour is worked out from the options alone, so no new row is needed. Optional
    // turns the same unfinished check from the required colour to the secondary text colour.
    labelOnly.optional = true;
    EXPECT_EQ(DomainCheckRow::markerColor(labelOnly), domain_look::textSecondary());
}

TEST(DomainMessageAndTile, RetryOnlyWithAnActionAndEmptySubtitleIsOneLine) {
    DomainMessage plain(QStringLiteral("Nothing here"));
    EXPECT_EQ(plain.findChild<QAbstractButton*>(), nullptr);
    int retried = 0;
    DomainMessage retry(QStringLiteral("Failed"), [&] { ++retried; });
    auto* b = retry.findChild<QAbstractButton*>(QStringLiteral("domainMessageRetry"));
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(retried, 1);

    DomainListTile tile({QStringLiteral("Invoice"), QStringLiteral(""), QStringLiteral("1.00 EGP"), QStringLiteral("receipt_long"),
                         QColor(0x4D, 0xD2, 0xB5), {}});
    QStringList texts;
    for (AppText* t : tile.findChildren<AppText*>()) texts << t->text();
    // The title is the only AppText: an empty subtitle creates none, and the amount is held by the
    // QLabel fetched next.
    EXPECT_EQ(texts, QStringList{QStringLiteral("Invoice")});
    auto* value = tile.findChild<QLabel*>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(value->styleSheet().contains(QColor(0x4D, 0xD2, 0xB5).name()));

    // An Arabic money value is not forced left to right: its currency word stays left of the
    // digits, the amount one isolated run.
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto* row = new DomainStatRow(QStringLiteral("المبلغ"), QStringLiteral("-1,250.00 جنيه"), std::nullopt, &page);
    QLabel* shown = nullptr;
    // The row also holds its caption, so the value is picked out by its currency word.
    for (QLabel* l : row->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("جنيه"))) shown = l;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->layoutDirection(), Qt::RightToLeft);
    // The sign and digits form one left-to-right run; without it, right-to-left text could move
    // the minus to the other side of the number.
    EXPECT_EQ(shown->text(), bidi::ltr(QStringLiteral("-1,250.00")) + QStringLiteral(" جنيه"));
}

}  // namespace
