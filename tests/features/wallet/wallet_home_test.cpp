/*
 * Checks the wallet's text rules and its home, send and all-transactions screens, plus the home
 * page's receive slot. The rule tests call plain functions with fixed input. The screen tests pass
 * a wallet snapshot through a fixed repository and a dependency container to a real widget, then
 * spin the event loop until the loaded state can be seen. The language in use is one setting
 * shared by the whole process, so tests choose it before they build widgets, and the fixture puts
 * Arabic back afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/home/data/home_services.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/money_text.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/screens/wallet_home_screen.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_activation_notice.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/run_task.h"
#include "tests/support/typed_text_side.h"

using test_support::spinUntil;

namespace {

// U+2066 and U+2069 are the Unicode left-to-right isolate and its closing mark. Expected phone
// numbers need both, because the string comparisons see these invisible characters too.
const QChar kLtrStart(0x2066), kLtrEnd(0x2069);
QString homeLtr(const char* s) { return kLtrStart + QString::fromUtf8(s) + kLtrEnd; }

// Builds an item with a fixed id and title and only the named fields filled. An unknown key is
// ignored without an error, so a misspelt key in a test table leaves its field at the default.
TxItem homeTx(std::initializer_list<std::pair<const char*, const char*>> fields) {
    TxItem t;
    t.id = QStringLiteral("t");
    t.title = QStringLiteral("Title");
    for (const auto& [k, v] : fields) {
        const QString key = QString::fromLatin1(k), value = QString::fromUtf8(v);
        if (key == "phone") t.counterpartyPhone = value;
        if (key == "deal") t.dealName = value;
        if (key == "trade") t.tradeId = value;
        if (key == "contact") t.contactName = value;
        if (key == "name") t.counterpartyName = value;
        if (key == "account") t.counterpartyAccount = value;
    }
    return t;
}

// Only shown amounts are split: "1,200.50" becomes "1,200" and ".50", and "24,580" gains ".00". A
// hidden balance gives six dots whatever its length, with an empty fraction, so neither size nor
// decimals leak out.
TEST(WalletHomeRules, BalanceMaskingAndTheZeroTest) {
    EXPECT_EQ(walletBalanceParts(QStringLiteral("24,580"), true), std::make_pair(QStringLiteral("24,580"), QStringLiteral(".00")));
    EXPECT_EQ(walletBalanceParts(QStringLiteral("1,200.50"), true), std::make_pair(QStringLiteral("1,200"), QStringLiteral(".50")));
    EXPECT_EQ(walletBalanceParts(QStringLiteral("1,200.50"), false), std::make_pair(QStringLiteral("••••••"), QString()));
    // An empty text, a negative zero and a zero behind a currency label count as zero too. In the
    // next loop "90" guards against a test that merely looks for a 0 digit.
    for (const char* zero : {"0.00", "0", "", "-0.00", "EGP 0"}) EXPECT_TRUE(isZeroAmountText(QString::fromLatin1(zero))) << zero;
    for (const char* nonZero : {"0.01", "1,000", "90"}) EXPECT_FALSE(isZeroAmountText(QString::fromLatin1(nonZero))) << nonZero;
}

TEST(TransactionTile, LineRules) {
    // The rows fix the order of preference. A deal name beats the contact for the first line, and
    // the contact beats the counterparty name for the second. Names are trimmed, and one made only
    // of blanks counts as missing, so in the fourth row the phone moves up to the first line. With
    // nothing known the item's own title is used.
    const struct {
        TxItem tx;
        TransactionTileLines lines;
    } cases[] = {
        {homeTx({{"contact", "Mona"}, {"phone", "201001234567"}}), {QStringLiteral("Mona"), homeLtr("01001234567")}},
        {homeTx({{"deal", "Phone sale"}, {"contact", "Mona"}, {"name", "Mona A."}}), {QStringLiteral("Phone sale"), QStringLiteral("Mona")}},
        {homeTx({{"trade", "T1"}, {"name", " Karim "}}), {QStringLiteral("Title"), QStringLiteral("Karim")}},
        {homeTx({{"name", "  "}, {"phone", "01001234567"}}), {homeLtr("01001234567"), std::nullopt}},
        {homeTx({{"account", " EG12 "}}), {QStringLiteral("EG12"), std::nullopt}},
        {homeTx({}), {QStringLiteral("Title"), std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(transactionTileLines(c.tx), c.lines) << c.lines.first.toStdString();

    // The currency label in a signed amount follows the language in use, so the language is set
    // before the amounts are built.
    RuntimeLocalizations::use(QStringLiteral("en"));
    TxItem in = homeTx({});
    in.amountText = QStringLiteral("1,500.00");
    in.direction = TxDirection::inbound;
    EXPECT_EQ(bidi::plain(transactionSignedAmount(in)), QStringLiteral("+ EGP 1,500.00"));
    in.direction = TxDirection::outbound;
    // Outgoing money carries the true minus sign U+2212, not the keyboard hyphen, so a comparison
    // with "-" would fail.
    EXPECT_EQ(bidi::plain(transactionSignedAmount(in)), QChar(0x2212) + QStringLiteral(" EGP 1,500.00"));
    // Written left to right in Arabic too: the sign, the label, the amount, each its own piece.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(transactionSignedAmount(in), bidi::ltrPieces({QString(QChar(0x2212)), QStringLiteral("جنيه"), QStringLiteral("1,500.00")}));
    // The detail labels below are compared in English, so the Arabic used for the amount check has
    // to be undone first.
    RuntimeLocalizations::use(QStringLiteral("en"));

    // Detail rows: a deal has no phone row; the phone shows in its local form.
    TxItem person = homeTx({{"contact", "Mona"}, {"phone", "+201001234567"}});
    QStringList labels;
    for (const auto& [label, value] : transactionDetailRows(person)) labels << label;
    // "Rail" is listed although the item sets no such field. The order matters as well, since the
    // next check reads the phone from index 1.
    EXPECT_EQ(labels, (QStringList{"Contact", "Phone number", "Rail"}));
    EXPECT_EQ(transactionDetailRows(person)[1].second, homeLtr("01001234567"));
    labels.clear();
    // The item has a phone number, yet no phone row is expected, because the deal name takes
    // precedence. The name "K" then supplies the "Other party" row.
    for (const auto& [label, value] : transactionDetailRows(homeTx({{"deal", "Sale"}, {"phone", "0100"}, {"name", "K"}}))) labels << label;
    EXPECT_EQ(labels, (QStringList{"Deal", "Other party", "Rail"}));
    RuntimeLocalizations::use(QStringLiteral("ar"));

    // Digits are kept in the script they were typed in, together with the comma, the point and the
    // Arabic decimal mark. The letters and the minus are dropped, so a negative amount cannot be
    // typed.
    EXPECT_EQ(filterAmountTyping(QStringLiteral("1a٢,۳.-٫x")), QStringLiteral("1٢,۳.٫"));
}

// Answers from a public field instead of a backend. Set the snapshot before the container hands
// the repository out, because a screen may fetch as soon as it is built.
class FixedWallet : public WalletRepository {
public:
    WalletSnapshot snapshot;
    // Returns a copy, so the stored snapshot stays intact and a second fetch gets the same data.
    QCoro::Task<WalletSnapshot> fetchSnapshot() override { co_return WalletSnapshot(snapshot); }
};

class WalletHomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    // Arabic is restored even after a failed assertion, because the language outlives the fixture
    // and would reach the next test.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Shared with the container, so a test can seed a preference here and the screen reads it
    // through the provider. Seeding has to come before the screen is built.
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    // Replaces just the wallet repository and the protected store; other providers keep their
    // normal definitions. Tests hold the result in a variable declared before the screen, so the
    // screen is destroyed first and never outlives the container it was given.
    std::unique_ptr<di::ProviderContainer> container(WalletSnapshot s) {
        auto repo = std::make_shared<FixedWallet>();
        repo->snapshot = std::move(s);
        return std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            walletRepositoryProvider.overrideWithValue(std::shared_ptr<WalletRepository>(repo)),
            protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
        });
    }
    // Collects what a user could read. isVisibleTo(w) asks whether a child would show if w were
    // shown, so texts inside hidden sections are left out even when w itself is not on screen.
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (AppText* t : w->findChildren<AppText*>())
            if (t->isVisibleTo(w)) out << t->text();
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) out << l->text();
        return out;
    }
};

TEST_F(WalletHomeScreenTest, HiddenBalancesMaskOnlyTheWalletAmounts) {
    // The preference is stored as text, so hiding is the word "false". It must be in place before
    // the screen starts its read.
    store->seed(QString::fromLatin1(SecureWalletPreferencesStore::kBalanceVisibleKey), QStringLiteral("false"));
    auto c = container(MockWalletRepository::sample());
    WalletHomeScreen screen(*c);
    screen.resize(420, 1500);
    screen.show();
    // The snapshot and the preference both arrive through the event loop, so the label may be
    // missing or still unmasked at first. The lambda therefore looks it up afresh on each pass.
    ASSERT_TRUE(spinUntil([&] {
        auto* whole = screen.findChild<AppText*>(QStringLiteral("walletBalanceWhole"));
        return whole && whole->text() == QStringLiteral("••••••");
    }));
    // One more turn of the event loop lets a late update arrive, and the mask must still stand
    // after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.findChild<AppText*>(QStringLiteral("walletBalanceWhole"))->text(), QStringLiteral("••••••"));
    // A masked balance has an empty fraction, so that label must not exist at all.
    EXPECT_FALSE(screen.findChild<AppText*>(QStringLiteral("walletBalanceFraction")));
    bool masked = false;
    // The amount is drawn in pieces, so the test looks for at least one piece of the masked kind
    // rather than comparing a whole string.
    for (const MoneyText::Piece& p : screen.findChild<MoneyText*>(QStringLiteral("walletAvailableAmount"))->pieces())
        masked = masked || p.kind == MoneyText::Piece::Kind::masked;
    EXPECT_TRUE(masked);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("walletDealWalletAmount"))->text(), QStringLiteral("••••••"));
    // State tiles and transactions keep their amounts; all three tiles are non-zero.
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("walletStateLocked")));
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("walletStateInbound")));
    auto* recent = screen.findChild<TransactionListView*>(QStringLiteral("walletRecentList"));
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->rows()->rowCount(), 5);
}

// The recent activity's "See all" is drawn whole in both languages: the link measured its box
// to the text and Arabic shaping came out wider, so the second word wrapped out of sight.
TEST_F(WalletHomeScreenTest, TheRecentActivityLinkDrawsItsWholeText) {
    for (const char* language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        RuntimeLocalizations::use(QString::fromLatin1(language));
        auto c = container(MockWalletRepository::sample());
        WalletHomeScreen screen(*c);
        // The screen has no application root here to give it a direction, so the test sets the one
        // that goes with the language.
        screen.setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
        screen.resize(420, 1500);
        screen.show();
        // tr2 picks its text from the language in use, so the label has to be made after the
        // switch at the top of the loop.
        const QString label = tr2(QStringLiteral("عرض الكل"), QStringLiteral("See all"));
        AppLinkButton* link = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            // The links are searched again on every pass, since this one appears only after the
            // snapshot has loaded. It is matched by its text.
            for (AppLinkButton* b : screen.findChildren<AppLinkButton*>())
                if (b->text() == label) link = b;
            return link != nullptr;
        }));
        QCoreApplication::processEvents();
        // The columns that carry ink, against the button's empty corner.
        const QImage img = link->grab().toImage();
        // These start values make a blank picture fail: with no differing pixel, last - first is
        // -1 minus the width, which is below any expected width.
        int first = img.width(), last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) != img.pixel(0, 0)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        const int textWidth = link->sizeHint().width() - 16;  // less the padding at both ends
        // The ink may be somewhat narrower than the measured text, since glyphs do not fill their
        // full advance. For a text 60 wide the limit is 60 * 85 / 100 = 51, so the ink must span
        // more than 51 columns, which a lost second word would not reach.
        EXPECT_GT(last - first, textWidth * 85 / 100) << "ink from " << first << " to " << last << " of " << textWidth;
    }
}

TEST_F(WalletHomeScreenTest, NotProvisionedShowsOnlyTheNotice) {
    WalletSnapshot s = MockWalletRepository::sample();
    s.provisioned = false;
    // The three state amounts are zero as well, so the snapshot matches a wallet that has never
    // been used.
    s.lockedText = s.pendingText = s.inboundTodayText = QStringLiteral("0.00");
    auto c = container(s);
    WalletHomeScreen screen(*c);
    screen.show();
    // Waiting for the notice first matters: the absence checks that follow would also pass on a
    // screen that had not loaded yet.
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<WalletActivateFirstState*>() != nullptr; }));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("walletBalanceHero")));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("walletNumber")));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("walletStates")));
    EXPECT_TRUE(texts(&screen).contains(QStringLiteral("Wallet not set up yet")));

    // The send screen shows the same notice for the same wallet.
    SendMoneyScreen send(*c, std::nullopt);
    send.show();
    // Here the wait is for visibility, not existence. The found pointer is used directly, so the
    // send screen must own its notice from the moment it is built.
    ASSERT_TRUE(spinUntil([&] { return send.findChild<WalletActivateFirstState*>()->isVisible(); }));
}

TEST_F(WalletHomeScreenTest, AllTransactionsShowsTenMoreAtATime) {
    WalletSnapshot s = MockWalletRepository::sample();
    s.transactions.clear();
    for (int i = 0; i < 25; ++i) {
        TxItem t = homeTx({});
        // homeTx gives every item the id "t", so the loop replaces it with t0 to t24 to keep the
        // 25 ids distinct.
        t.id = QStringLiteral("t%1").arg(i);
        s.transactions.push_back(t);
    }
    auto c = container(s);
    AllTransactionsScreen screen(*c);
    screen.show();
    ASSERT_TRUE(spinUntil([&] { return screen.list() != nullptr; }));
    EXPECT_EQ(screen.list()->rows()->rowCount(), 10);
    // No event loop runs between a click and the next count, so the new rows must be added within
    // the click itself. The steps are 10, 20 and then 25, where the last click adds only the five
    // that remain and hides the button.
    screen.showMoreButton()->click();
    EXPECT_EQ(screen.list()->rows()->rowCount(), 20);
    screen.showMoreButton()->click();
    EXPECT_EQ(screen.list()->rows()->rowCount(), 25);
    EXPECT_FALSE(screen.showMoreButton()->isVisibleTo(&screen));
}

}  // namespace

// The home's "Receive" slot, as the composed application fills it, opens the wallet's sheet.
TEST(HomeReceiveSlot, OpensTheWalletReceiveSheet) {
    // Uses the overrides the application itself composes instead of test doubles, so a module that
    // stops filling the slot makes this test fail.
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    QWidget page;
    page.resize(420, 760);
    page.show();
    const HomeReceiveSheet open = container.read(homeReceiveSheetProvider);
    // The slot holds a callable that may be empty, and calling an empty one would end the run, so
    // this must stop the test first.
    ASSERT_TRUE(open);
    open(&page);
    QApplication::processEvents();
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("walletReceiveSheet")));
}

// A transfer's note starts on the reading side: Arabic on the right in the Arabic window,
// English on the left in the English one.
TEST_F(WalletHomeScreenTest, TheSendNoteStartsOnTheReadingSide) {
    const struct {
        const char* lang;
        const char16_t* note;
        typed_text::Side side;
    } cases[] = {{"ar", u"إيجار شهر ديسمبر", typed_text::Side::right}, {"en", u"December rent", typed_text::Side::left}};
    for (const auto& k : cases) {
        RuntimeLocalizations::use(QString::fromLatin1(k.lang));
        auto c = container(MockWalletRepository::sample());
        QWidget page;
        page.setLayoutDirection(QString::fromLatin1(k.lang) == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        // The page owns the screen through the parent pointer. The container is declared before
        // the page and so outlives both.
        auto* send = new SendMoneyScreen(*c, std::nullopt, &page);
        // No layout joins the two widgets, so each one is given its size by hand.
        page.resize(700, 900);
        send->resize(700, 900);
        page.show();
        // The note field shows only after the wallet has loaded, and it has to be visible before
        // it can take focus and typed text.
        ASSERT_TRUE(spinUntil([&] { return send->noteField()->isVisible(); })) << k.lang;
        send->noteField()->setFocus();
        typed_text::type(send->noteField(), QString::fromUtf16(k.note));
        EXPECT_EQ(typed_text::startSide(send->noteField()), k.side) << k.lang << " starts " << typed_text::sideName(typed_text::startSide(send->noteField()));
    }
}
