/*
 * Checks the wallet's rules that need no screen or server: which requests count as money exits,
 * how a note is cut, in what order a PIN is judged, and how received transactions turn into titles
 * and labels. The rules are plain functions called with literal input, partly from tables of
 * cases. Titles and labels depend on a language set for the whole process, so the transaction
 * tests choose English first and switch to Arabic for their last check.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/money_exit_routes.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/domain/wallet_pin_rules.h"

namespace {

std::optional<MoneyExit> exitFor(const char* method, const QString& path) {
    return moneyExitFor(QByteArray(method), path, walletMoneyExitRoutes());
}

TEST(MoneyExitTable, MatchesWholePathsByMethodAndDecodesTheId) {
    struct Case {
        const char* method;
        const char* path;  // as the client sends it (percent-encoded)
        const char* action;  // nullptr: not a money exit
        const char* id;
    };
    // The method is compared without case, the path with it: "post" matches, /Trades/ does not.
    // The path is matched before it is decoded, so a%2Fb stays one segment and yields the id a/b.
    // Where a path holds two ids the route picks one: C9/deals/D4/fund targets D4. Routes without
    // an id give "self". The match must cover the whole path, so a trailing slash, an extra
    // segment, a prefix or a final newline, which some regular expression end anchors let through,
    // gives nothing.
    const Case cases[] = {
        {"POST", "/api/v1/trades/T1/confirm", "TRADE_RELEASE", "T1"},
        {"post", "/api/v1/trades/T1/confirm", "TRADE_RELEASE", "T1"},
        {"Post", "/api/v1/trades/T1/confirm", "TRADE_RELEASE", "T1"},
        {"GET", "/api/v1/trades/T1/confirm", nullptr, nullptr},
        {"PATCH", "/api/v1/trades/T1/confirm", nullptr, nullptr},
        {"DELETE", "/api/v1/wallet/withdraw", nullptr, nullptr},
        {"POST", "/api/v1/wallet/send", nullptr, nullptr},
        {"PUT", "/api/v1/me/deal-settings/payout-account", "PAYOUT_ACCOUNT_CHANGE", "self"},
        {"POST", "/api/v1/me/deal-settings/payout-account", nullptr, nullptr},
        {"POST", "/api/v1/trades/T1/milestones/M7/release", "TRADE_RELEASE", "T1"},
        {"POST", "/api/v1/freelancer/deals/F2/milestones/M1/release", "TRADE_RELEASE", "F2"},
        {"POST", "/api/v1/corporate/C9/deals/D4/fund", "CORPORATE_DEAL_PAY", "D4"},
        {"POST", "/api/v1/corporate/C9/deals/D4/confirm", "TRADE_RELEASE", "D4"},
        {"POST", "/api/v1/corporate/C9/settle", "CORPORATE_SETTLE", "C9"},
        {"POST", "/api/v1/chat/ledger/pages/P1/settle", "LEDGER_APPROVE", "P1"},
        {"POST", "/api/v1/creator/offers/X1/accept-counter", "CLIP_BUY", "X1"},
        {"POST", "/api/v1/reels/pro/subscribe", "ZENVAR_PRO_PAY", "self"},
        {"POST", "/api/v1/trades/deal%20one/confirm", "TRADE_RELEASE", "deal one"},
        {"POST", "/api/v1/trades/a%2Fb/confirm", "TRADE_RELEASE", "a/b"},
        {"POST", "/api/v1/wallet/withdraw", "WALLET_OUT", "self"},
        {"POST", "/api/v1/wallet/withdraw/", nullptr, nullptr},
        {"POST", "/api/v1/wallet/withdraw/extra", nullptr, nullptr},
        {"POST", "/proxy/api/v1/wallet/withdraw", nullptr, nullptr},
        {"POST", "/api/v1/wallet/withdraw\n", nullptr, nullptr},
        {"POST", "/api/v1/Trades/T1/confirm", nullptr, nullptr},
        {"POST", "/api/v1/trades//confirm", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto got = exitFor(c.method, QString::fromLatin1(c.path));
        if (!c.action) {
            EXPECT_FALSE(got) << c.method << ' ' << c.path << " gave " << got->action.toStdString();
            continue;
        }
        // ASSERT, since the next two lines dereference got; a miss ends the test and leaves the
        // later rows unchecked.
        ASSERT_TRUE(got) << c.method << ' ' << c.path;
        EXPECT_EQ(got->action, QString::fromLatin1(c.action)) << c.path;
        EXPECT_EQ(got->targetId, QString::fromLatin1(c.id)) << c.path;
    }
}

// Several routes share an action, for example TRADE_RELEASE for a whole trade and for one
// milestone, so 31 routes give 20 distinct names. A new route under a known action moves only the
// second count, a new action moves both.
TEST(MoneyExitTable, HasEveryActionName) {
    QSet<QString> actions;
    for (const auto& r : walletMoneyExitRoutes()) actions.insert(r.action);
    EXPECT_EQ(actions.size(), 20);
    EXPECT_EQ(walletMoneyExitRoutes().size(), 31u);
}

TEST(WalletNote, ClampsAt200UnitsWithoutSplittingAPair) {
    EXPECT_EQ(clampWalletNote(QString(250, QLatin1Char('a'))), QString(200, QLatin1Char('a')));
    EXPECT_EQ(clampWalletNote(QStringLiteral("   ")), QString());
    EXPECT_EQ(clampWalletNote(QStringLiteral("  hi  ")), QStringLiteral("hi"));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one pair, two units
    // The pair fills units 200 and 201, so a plain cut at 200 would keep a lone high surrogate,
    // which is not valid UTF-16. The clamp drops that half and returns 199 units.
    const QString splitAt200 = QString(199, QLatin1Char('a')) + emoji + QStringLiteral("tail");
    EXPECT_EQ(clampWalletNote(splitAt200), QString(199, QLatin1Char('a')));
    const QString pairEndsAt200 = QString(198, QLatin1Char('a')) + emoji + QStringLiteral("tail");
    EXPECT_EQ(clampWalletNote(pairEndsAt200), QString(198, QLatin1Char('a')) + emoji);
}

TEST(WalletPinRules, SubmitChecksInOrder) {
    using P = WalletPinProblem;
    struct Case {
        WalletPinMode mode;
        const char* pin;
        const char* confirmation;
        std::optional<P> problem;
    };
    // Create runs length, match, strength, and reports the first that fails. One repeated digit
    // and the runs 123456 and 654321 are weak, while the runs 234567 and 987654 pass. Enter checks
    // the length only: it needs no confirmation and accepts a PIN that create would call weak. A
    // letter shows up as a length problem, as in 12a456.
    const Case cases[] = {
        {WalletPinMode::create, "111111", "111111", P::weak},
        {WalletPinMode::create, "123456", "123456", P::weak},
        {WalletPinMode::create, "654321", "654321", P::weak},
        {WalletPinMode::create, "234567", "234567", std::nullopt},
        {WalletPinMode::create, "987654", "987654", std::nullopt},
        {WalletPinMode::create, "112233", "112233", std::nullopt},
        {WalletPinMode::create, "123321", "123321", std::nullopt},
        {WalletPinMode::create, "482913", "482914", P::mismatch},
        {WalletPinMode::create, "111111", "111112", P::mismatch},  // strength only after a match
        {WalletPinMode::create, "12345", "", P::length},           // length before the match
        {WalletPinMode::create, " 482913 ", "482913", std::nullopt},
        {WalletPinMode::enter, "111111", "", std::nullopt},
        {WalletPinMode::enter, "123456", "", std::nullopt},
        {WalletPinMode::enter, "12345", "", P::length},
        {WalletPinMode::enter, "12a456", "", P::length},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkWalletPin(c.mode, QString::fromLatin1(c.pin), QString::fromLatin1(c.confirmation)), c.problem)
            << c.pin << " / " << c.confirmation;
    // Non-digits go first and the cut to six comes after: 12ab3456789 becomes 123456789, then
    // 123456. Cutting first would leave 12ab34, so only 1234.
    EXPECT_EQ(walletPinFieldText(QStringLiteral("12ab3456789")), QStringLiteral("123456"));
    EXPECT_EQ(walletPinFieldText(QString::fromUtf8("١٢٣")), QString());  // ASCII digits only
}

TEST(WalletTransactions, TitlesAndFields) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    WalletTransactionDto deal;
    deal.id = QStringLiteral("t1");
    // The trade id is trimmed, and its presence makes the row a deal: the deal name then wins the
    // title over the phone.
    deal.tradeId = QStringLiteral(" T9 ");
    deal.dealName = QStringLiteral("Bike");
    deal.counterpartyPhone = QStringLiteral("+201001112223");
    auto item = mapWalletTransaction(deal);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, QStringLiteral("Bike"));
    EXPECT_EQ(item->dealName, QStringLiteral("Bike"));
    EXPECT_EQ(item->tradeId, QStringLiteral("T9"));
    EXPECT_TRUE(item->isDeal());

    // Without a trade id the phone wins the title and the item keeps no deal name. The side is
    // read trimmed and in any case, so "  credit " is inbound.
    WalletTransactionDto phone;
    phone.id = QStringLiteral("t2");
    phone.side = QStringLiteral("  credit ");
    phone.counterpartyPhone = QStringLiteral(" 01001112223 ");
    phone.dealName = QStringLiteral("ignored without a trade");
    item = mapWalletTransaction(phone);
    EXPECT_EQ(item->direction, TxDirection::inbound);
    EXPECT_EQ(item->title, QStringLiteral("From: 01001112223"));
    EXPECT_FALSE(item->dealName);

    // With neither trade nor phone the deal name still serves as title, though the item's own
    // dealName stays empty. A missing side counts as outbound and a missing amount shows as 0.00.
    WalletTransactionDto named;
    named.id = QStringLiteral("t3");
    named.dealName = QStringLiteral("Named deal");
    named.tradeDescription = QStringLiteral("not this");
    item = mapWalletTransaction(named);
    EXPECT_EQ(item->title, QStringLiteral("Named deal"));
    EXPECT_FALSE(item->dealName);
    EXPECT_FALSE(item->isDeal());
    EXPECT_EQ(item->direction, TxDirection::outbound);
    EXPECT_EQ(item->amountText, QStringLiteral("0.00"));

    WalletTransactionDto emptyName;  // a present empty deal_name hides the description
    emptyName.id = QStringLiteral("t4");
    emptyName.dealName = QString();
    emptyName.tradeDescription = QStringLiteral("desc");
    emptyName.entryType = QStringLiteral("psp_capture");
    // 01:30 at +03:00 is 22:30 UTC on the day before, hence 2027-01-31 in the subtitle.
    emptyName.createdAt = QDateTime::fromString(QStringLiteral("2027-02-01T01:30:00+03:00"), Qt::ISODate);
    item = mapWalletTransaction(emptyName);
    EXPECT_EQ(item->title, QStringLiteral("From the card's bank"));
    EXPECT_EQ(item->subtitle, QStringLiteral("2027-01-31"));  // the day in UTC

    WalletTransactionDto noId;
    EXPECT_FALSE(mapWalletTransaction(noId));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The title is worded while mapping, so the same record has to be mapped again after the
    // language changes.
    phone.side = QStringLiteral("DEBIT");
    EXPECT_EQ(mapWalletTransaction(phone)->title, QString::fromUtf8("إلى: 01001112223"));
}

TEST(WalletTransactions, EntryLabels) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Types match in any case, by whole name or by an ending such as _HOLD, _REFUND, _RELEASE or
    // _FEE. An empty or unrecognised type reads "Transaction".
    const std::pair<const char*, const char*> cases[] = {
        {"deposit", "Wallet top-up"},          {"DEPOSIT_EXTERNAL", "Wallet top-up"},
        {"PEER_TRANSFER", "Transfer"},         {"LOCK", "Held in escrow"},
        {"SPLIT", "Released from escrow"},     {"DISPUTE_AUTO_REFUND", "Refund"},
        {"EXPERT_OVERRUN_DEDUCTION", "Fee"},   {"LOYALTY_CASHBACK", "Loyalty points → balance"},
        {"PSP_REFUND", "From the card's bank"},  // the prefix is tested before the suffixes
        {"DEAL_HOLD", "Held in escrow"},       {"X_REFUND", "Refund"},
        {"MILESTONE_RELEASE", "Released from escrow"}, {"COURIER_FEE", "Fee"},
        {"SHIPPING_SETTLED_FROM_PROCEEDS", "Fee"}, {"", "Transaction"},
        {"SOMETHING", "Transaction"},
    };
    for (const auto& [type, label] : cases) EXPECT_EQ(walletEntryLabel(QString::fromLatin1(type)), QString::fromUtf8(label)) << type;
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(walletEntryLabel(QStringLiteral("ADMIN_ADJUSTMENT")), QString::fromUtf8("تسوية من CorvelPay"));
}

}  // namespace
