/*
 * Checks a payment point's pure text and number rules, its screen and sheets, and its QR poster,
 * down to the exact sentences, request bodies and page sizes. The rule and poster tests call free
 * functions directly, while the widget tests share a fixture holding a fake HTTP backend, a
 * provider container and a host window. In those tests a reply is set on the backend, a widget is
 * found by object name and pressed, the event loop spins until the result shows, and the backend's
 * request log is read. Replies must be in place before the widget that asks for them opens or is
 * pressed.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include "app/core/money/display_formats.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"
#include "app/features/cashpoint/poster/ccash_poster.h"
#include "app/features/cashpoint/presentation/ccash_point_screen.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "cashpoint_test_support.h"
#include "features/merchant/ops_qr_decode.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace ccash;
using cashpoint_test::cashpointFind;
using cashpoint_test::CashpointLanguage;
using test_support::spinUntil;

namespace {

// Minor units are hundredths, and one decimal digit counts as tens of them: "12.5" gives 1250
// while "12.05" gives 1205. Outer spaces, leading zeros and commas at any place between digits are
// accepted, so "1,2,3" reads as 123 pounds. A sign, an inner space, a bare dot, a third decimal or
// Arabic digits give nullopt, which is distinct from the valid result 0.
TEST(CcashPointRulesTest, PoundsToMinorReadsOnlyPlainAsciiAmounts) {
    const struct {
        const char* typed;
        std::optional<qint64> minor;
    } cases[] = {
        {"1,000", 100000}, {"12.5", 1250},      {"12.05", 1205},          {"0.5", 50},         {" 42 ", 4200},   {"007", 700},
        {"0", 0},          {"999999999999.99", 99999999999999}, {"1,2,3", 12300}, {"12.", std::nullopt}, {".5", std::nullopt},
        {"1.234", std::nullopt}, {"-5", std::nullopt}, {"1 000", std::nullopt}, {"\u0665\u0660", std::nullopt}, {"12\u066B5", std::nullopt},
        {"", std::nullopt}, {"1000000000000", std::nullopt}, {"1,000,000,000,000", std::nullopt}, {"+5", std::nullopt},
    };
    // The largest accepted amount has twelve digits before the dot; a thirteenth is refused with
    // or without commas, so the limit applies to the digits and not to the typed length.
    for (const auto& k : cases) EXPECT_EQ(poundsToMinor(QString::fromUtf8(k.typed)), k.minor) << k.typed;
}

// The braces fill the alert in the order kind, count, total in minor units, label. A missing count
// reads as 0 and a missing total as a dash, whereas a label that is missing in effect, being only
// spaces, switches to a different sentence with no quotes in it.
TEST(CcashPointRulesTest, AlertSentencesQuoteLabelsPerLanguageAndFallBackForUnknownKinds) {
    CashpointLanguage en{"en"};
    const struct {
        CcashAlert alert;
        const char* english;
        const char* arabic;
    } cases[] = {
        {{"overdue_debts", 3, QStringLiteral("150000"), std::nullopt}, "3 debts are past due, \u20661,500.00\u2069 EGP in all.", nullptr},
        {{"overdue_debts", std::nullopt, std::nullopt, std::nullopt}, "0 debts are past due, — in all.", nullptr},
        {{"wallet_near_cap", std::nullopt, std::nullopt, QStringLiteral(" Kiosk ")}, "Wallet \" Kiosk \" is near its daily ceiling.",
         "محفظة « Kiosk » قاربت سقفها اليومي."},
        {{"wallet_near_cap", std::nullopt, std::nullopt, QStringLiteral("   ")}, "One of your wallets is near its daily ceiling.",
         "إحدى محافظك قاربت سقفها اليومي."},
        {{"wallet_terminating", std::nullopt, std::nullopt, QStringLiteral("Main")}, "The agency on wallet \"Main\" is ending.", "وكالة محفظة «Main» في طَور الإنهاء."},
        {{"failed_payments", 4, std::nullopt, std::nullopt}, "4 payment attempts failed recently.", "4 محاولة دفعٍ لم تنجح مؤخّرًا."},
        {{"unsettled_payment_attempts", 2, std::nullopt, std::nullopt}, "2 payment attempts failed recently.", nullptr},
        {{"Overdue_Debts", 1, std::nullopt, std::nullopt}, "An alert from Corvel about your point. Update the app to see it in full.", nullptr},
        {{"", std::nullopt, std::nullopt, std::nullopt}, "An alert from Corvel about your point. Update the app to see it in full.",
         "تنبيهٌ من CorvelPay يخصّ نقطتك. حدّث التطبيق لتراه كاملًا."},
    };
    // A label with real text is quoted with its outer spaces kept, as " Kiosk " shows. Kinds match
    // by exact case, so "Overdue_Debts" falls to the same general sentence as an empty kind.
    for (const auto& k : cases) {
        EXPECT_EQ(alertSentence(true, k.alert), QString::fromUtf8(k.english)) << k.alert.kind.toStdString();
        // Rows with a null Arabic text are checked in English only.
        if (k.arabic) { EXPECT_EQ(alertSentence(false, k.alert), QString::fromUtf8(k.arabic)) << k.alert.kind.toStdString(); }
    }
    // Danger is decided here from the kind alone, since both alerts leave their other fields
    // empty.
    EXPECT_TRUE(alertIsDanger({"overdue_debts", {}, {}, {}}));
    EXPECT_FALSE(alertIsDanger({"shift_needs_close", {}, {}, {}}));
}

TEST(CcashPointRulesTest, TheTransferConfirmationNamesEachAmountOnce) {
    // The Arabic sentence carries its own "جنيهًا" after the net figure; the money text with its
    // currency there would read "… جنيه جنيهًا".
    VibanQuote q;
    // Quote amounts are held as strings of minor units: "123456789" must come out as 1,234,567.89.
    q.netMinor = QStringLiteral("123456789");
    q.feeMinor = QStringLiteral("1500");
    {
        // The language object lives only inside this block, so it is destroyed before the English
        // one below is built. transferConfirmText takes no language argument and follows the
        // current one.
        CashpointLanguage ar{"ar"};
        // bidi::plain takes the direction marks out so that the words can be compared as typed;
        // the next check covers the marks themselves.
        EXPECT_EQ(bidi::plain(transferConfirmText(q)),
                  QStringLiteral("سيصل حسابك 1,234,567.89 جنيهًا، بعد رسوم قدرها 15.00 جنيه. لا يمكن التراجع بعد التأكيد."));
        EXPECT_TRUE(transferConfirmText(q).contains(bidi::ltr(QStringLiteral("1,234,567.89")))) << "one left-to-right run";
    }
    CashpointLanguage en{"en"};
    // 98500 becomes 985.00. Here the marks stay in the expected text: U+2066 opens a left-to-right
    // run and U+2069 closes it around each number, with the currency outside.
    q.netMinor = QStringLiteral("98500");
    EXPECT_EQ(transferConfirmText(q), QStringLiteral("\u2066985.00\u2069 EGP will reach your account, after a fee of \u206615.00\u2069 EGP. "
                                                     "There is no undo after you confirm."));
}

TEST(CcashPointRulesTest, KeysStemsAndNearbyLines) {
    // The key joins a fixed prefix, the first eight characters of the vault id, the amount in
    // minor units and the last number as given. "abcdefghijk" is cut to "abcdefgh"; the shorter
    // "ab-12" below is used in full, its hyphen included.
    EXPECT_EQ(mintIdempotencyKey(QStringLiteral("abcdefghijk"), 250000, 1700000000123), QStringLiteral("ccash-viban-abcdefgh-250000-1700000000123"));
    EXPECT_EQ(mintIdempotencyKey(QStringLiteral("ab-12"), 5, 7), QStringLiteral("ccash-viban-ab-12-5-7"));
    // A file stem keeps the code's ASCII letters, digits and hyphens and drops the rest, so "AB-12
    // 34/x" becomes "AB-1234x". If nothing is left, or there is no code, the word "point" stands
    // in. Dots and slashes go too, so a code cannot move the file into another folder.
    const struct {
        std::optional<QString> code;
        const char* stem;
    } stems[] = {{QStringLiteral("AB-12 34/x"), "corvel-code-AB-1234x"}, {QStringLiteral("نقطة"), "corvel-code-point"}, {std::nullopt, "corvel-code-point"},
                 {QStringLiteral("../../etc"), "corvel-code-etc"}};
    for (const auto& s : stems) {
        QrPoster p;
        p.pointCode = s.code;
        EXPECT_EQ(posterFileStem(p), QString::fromLatin1(s.stem));
    }
    // Without a name, the title falls back to the shop id.
    NearbyPoint bare;
    bare.shopId = QStringLiteral("shop-9");
    EXPECT_EQ(nearbyTitle(bare), QStringLiteral("shop-9"));
    // An unset open flag is not the same as closed: it adds nothing, and with no other part the
    // subtitle is nullopt rather than an empty string.
    EXPECT_EQ(nearbySubtitle(true, bare), std::nullopt);
    bare.open = false;
    EXPECT_EQ(nearbySubtitle(true, bare), QStringLiteral("Closed now"));
    bare.city = QStringLiteral("Giza");
    bare.workingHours = QStringLiteral("9-5");
    // The parts that are present are joined with a middle dot, and the closed note comes last.
    EXPECT_EQ(nearbySubtitle(true, bare), QStringLiteral("Giza · 9-5 · Closed now"));
}

// The point's page and sheets against the fake backend, with a money-exit prompt that answers
// as the test says and counts how often it was asked.
class CcashPointTest : public ::testing::Test {
protected:
    // The fallback and the client come first, then the container built on that client, and then
    // the two routes the transfer sheet needs. Tests add or replace further routes before they
    // open a widget.
    void SetUp() override {
        window.resize(420, 900);
        window.show();
        backend = test_support::startFakeBackend();
        // Routes without a reply of their own get an empty success, so a page's other loads do not
        // fail and a test sets up only what it looks at.
        backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        auto client = buildPlainClient(o);
        // The interceptor takes two functions: one supplies the prompt, the other decides from
        // method and path whether a request moves money out and must be prompted for.
        client->addInterceptor(std::make_shared<MoneyExitInterceptor>(
            [this]() -> MoneyExitAuthorizer {
                // The flag is read when the prompt is asked, not when the client is built, so a
                // test can change the answer midway. nullopt stands for a cancelled prompt; the
                // returned text is what the transfer test later finds in the
                // x-action-authorization header.
                return [this](QString, QString) -> QCoro::Task<std::optional<QString>> {
                    ++prompts;
                    if (!approve) co_return std::nullopt;
                    co_return QStringLiteral("pin-ok");
                };
            },
            [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); }));
        c = cashpoint_test::cashpointContainer(client);
        // Two wallets of different types are returned so that the sheet has one to offer and one
        // to leave out.
        backend->on("GET", "/api/v1/ccash/wallets/overview",
                    FakeReply::json(200, R"({"success":true,"data":{"wallets":[
                        {"vaultId":"vault-meeza-1","walletType":"MEEZA","availableMinor":845000,"label":"Kiosk"},
                        {"vaultId":"vault-bank","walletType":"VIBAN","availableMinor":100}]}})"));
        backend->on("POST", "/api/v1/ccash/viban-transfer/quote", [](const FakeRequest& r) {
            // The amount is parsed from the request, and the reply quotes one unit less. For
            // 250000 it returns the amount "249999" as a string, a fee of 500 and a net of 249499
            // as numbers. The odd unit lets a test tell the quoted amount from the typed one.
            const qint64 amount = json::parse(r.body).value["amountMinor"].toInt64().value_or(0);
            // The server quotes its own reading of the amount.
            const QByteArray body = R"({"success":true,"data":{"amountMinor":")" + QByteArray::number(amount - 1) + R"(","feeMinor":500,"netMinor":)" +
                                    QByteArray::number(amount - 501) + "}}";
            return FakeReply::json(200, body);
        });
    }
    // Copies the transfer requests out of the log in the order they were logged. The path is
    // compared in full, so quote requests, whose path merely starts the same way, are not counted.
    std::vector<FakeRequest> transfers() const {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : backend->log())
            if (r.method == "POST" && r.path == QLatin1String("/api/v1/ccash/viban-transfer")) out.push_back(r);
        return out;
    }
    // An absent or hidden error label reads as an empty string, so one comparison covers both.
    // isHidden looks at the label's own state and does not depend on whether its parents are
    // shown.
    static QString errorOf(QWidget* sheet) {
        auto* l = sheet->findChild<QLabel*>(QStringLiteral("ccashSheetError"));
        return l && !l->isHidden() ? l->text() : QString();
    }
    // True means only that the button was found. Clicking a disabled button does nothing, so a
    // caller must check the effect and not this result.
    bool press(QWidget* root, const char* name) {
        auto* b = cashpointFind<QAbstractButton>(root, QString::fromLatin1(name));
        if (!b) return false;
        b->click();
        return true;
    }
    // Whether some shown text under `root` reads `text`.
    static bool label(QWidget* root, const QString& text) {
        // isVisibleTo asks whether the text would show if root were shown, so the window's own
        // state does not matter. AppText and plain labels are searched in separate passes because
        // they are looked up by type.
        for (AppText* t : root->findChildren<AppText*>())
            if (t->isVisibleTo(root) && t->text() == text) return true;
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->isVisibleTo(root) && l->text() == text) return true;
        return false;
    }
    // Opens the sheet over the window and finds it again by type, since openSheet returns the
    // overlay and not its content. The overlay is kept in the fixture so that the test can dismiss
    // it.
    TransferSheet* openTransfer() {
        overlay = ccash_ui::openSheet(&window, [this](ModalOverlay* s) -> QWidget* { return new TransferSheet(*c, s); });
        return overlay->findChild<TransferSheet*>();
    }
    // Presses the transfer button and answers the dialog with yes.
    void transferOnce(TransferSheet* sheet) {
        // An ASSERT in a helper leaves only the helper, so after a failure here the calling test
        // still runs on.
        ASSERT_TRUE(press(sheet, "doTransfer"));
        // The dialog's button is searched from the window because it does not sit inside the
        // sheet.
        ASSERT_TRUE(spinUntil([&] { return cashpointFind<QAbstractButton>(&window, QStringLiteral("confirmTransfer")) != nullptr; }));
        ASSERT_TRUE(press(&window, "confirmTransfer"));
    }

    // Declared first, so the language is set before the window is built and lasts until the other
    // members are destroyed.
    CashpointLanguage en{"en"};
    QWidget window;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> c;
    ModalOverlay* overlay = nullptr;
    // Counts prompts asked, cancelled ones included, because the increment comes before the answer
    // is chosen.
    int prompts = 0;
    bool approve = true;
};

TEST_F(CcashPointTest, TheTransferPicksTheLoneWalletShowsTheFeeAndARefusalEndsItsKey) {
    TransferSheet* sheet = openTransfer();
    // Only the MEEZA wallet is offered, and it is chosen by itself.
    ASSERT_TRUE(spinUntil([&] {
        auto* r = cashpointFind<QRadioButton>(sheet, QStringLiteral("wallet_vault-meeza-1"));
        return r && r->isChecked();
    }));
    EXPECT_FALSE(cashpointFind<QRadioButton>(sheet, QStringLiteral("wallet_vault-bank")));
    auto* amount = cashpointFind<QLineEdit>(sheet, QStringLiteral("transferAmount"));
    // "0" and "0.00" parse well but are not above zero, while the other two do not parse; both
    // groups give the same message.
    for (const char* bad : {"0", "0.00", "-5", "12.345"}) {
        amount->setText(QString::fromLatin1(bad));
        ASSERT_TRUE(press(sheet, "getQuote"));
        EXPECT_EQ(errorOf(sheet), QStringLiteral("Enter a description and a valid amount.")) << bad;
    }
    // The four bad amounts were stopped in the sheet, before any request.
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/viban-transfer/quote"), 0);
    amount->setText(QStringLiteral("2,500"));
    ASSERT_TRUE(press(sheet, "getQuote"));
    ASSERT_TRUE(spinUntil([&] { return sheet->quote().has_value(); }));
    // "vault-me" is the first eight characters of the vault id, and 250000 comes from the typed
    // 2,500, not from the 249999 in the quote.
    EXPECT_TRUE(sheet->key().startsWith(QStringLiteral("ccash-viban-vault-me-250000-")));
    ASSERT_TRUE(cashpointFind(sheet, QStringLiteral("doTransfer")));
    const QString firstKey = sheet->key();

    // The first try is refused: the quote stays, and the second press is a new transfer under a
    // new key (a key-honouring server would replay the refusal).
    backend->on("POST", "/api/v1/ccash/viban-transfer", FakeReply::json(409, R"({"success":false,"error":{"code":"viban_not_active"}})"));
    transferOnce(sheet);
    ASSERT_TRUE(spinUntil([&] { return !errorOf(sheet).isEmpty(); }));
    EXPECT_EQ(errorOf(sheet), QStringLiteral("Your point has no active bank account. Activate one first, then try again."));
    // The key is already replaced when the refusal shows, before the second press.
    EXPECT_NE(sheet->key(), firstKey);
    backend->on("POST", "/api/v1/ccash/viban-transfer", FakeReply::json(200, R"({"success":true,"data":{"requestId":"r1"}})"));
    transferOnce(sheet);
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("transferSent")) != nullptr; }));
    // Once the request is sent the form is gone, so the same sheet cannot send the amount again.
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("transferAmount")));
    EXPECT_EQ(AppSnackHost::of(&window)->current()->message(), QStringLiteral("The transfer request was sent."));
    const std::vector<FakeRequest> sent = transfers();
    ASSERT_EQ(sent.size(), 2u);
    // Approval is asked for on each attempt; the first answer is not reused for the second.
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(json::parse(sent[0].body).value["idempotencyKey"].toString(), firstKey);
    EXPECT_NE(json::parse(sent[1].body).value["idempotencyKey"].toString(), firstKey);
    for (const FakeRequest& r : sent) {
        const json::Value body = json::parse(r.body).value;
        EXPECT_EQ(body["fromVaultId"].toString(), QStringLiteral("vault-meeza-1"));
        // The amount the server quoted, not the field's.
        EXPECT_EQ(body["amountMinor"].toInt64(), 249999);
        EXPECT_EQ(r.header("x-action-authorization"), QByteArray("pin-ok"));
    }
    overlay->dismiss();
}

// A lost answer differs from a refusal: the server may have carried the transfer out. Sending it
// again must therefore reuse the old key, so that the server can recognise the repeat instead of
// moving the money twice.
TEST_F(CcashPointTest, ATransferWhoseAnswerWasLostCarriesItsKeyFromASheetOpenedAgain) {
    // A queued reply is used once and ahead of the standing one, so the first transfer loses its
    // connection and the next one gets the success set below.
    backend->queue("POST", "/api/v1/ccash/viban-transfer", FakeReply::drop());
    backend->on("POST", "/api/v1/ccash/viban-transfer", FakeReply::json(200, R"({"success":true,"data":{"requestId":"r1"}})"));
    // Brings a sheet to the point where it can transfer. The wallet is awaited first because it
    // arrives from the backend and selects itself; the same amount is typed both times, which
    // makes the second attempt the same transfer.
    const auto quoted = [&](TransferSheet* sheet) {
        EXPECT_TRUE(spinUntil([&] {
            auto* r = cashpointFind<QRadioButton>(sheet, QStringLiteral("wallet_vault-meeza-1"));
            return r && r->isChecked();
        }));
        cashpointFind<QLineEdit>(sheet, QStringLiteral("transferAmount"))->setText(QStringLiteral("2,500"));
        EXPECT_TRUE(press(sheet, "getQuote"));
        EXPECT_TRUE(spinUntil([&] { return sheet->quote().has_value(); }));
    };
    TransferSheet* sheet = openTransfer();
    quoted(sheet);
    transferOnce(sheet);
    ASSERT_TRUE(spinUntil([&] { return errorOf(sheet) == moneyOutcomeUnknownText(); }));
    ASSERT_EQ(transfers().size(), 1u);
    // The key is taken from the request body, which is what went out, and not from the sheet.
    const QString lost = json::parse(transfers()[0].body).value["idempotencyKey"].toString();

    // Closed and opened again: a new quote, but the same transfer carries the lost answer's key.
    overlay->dismiss();
    // The overlay may delete itself while closing, so it is watched through a QPointer, and either
    // being gone or being finished counts as closed.
    QPointer<ModalOverlay> closed = overlay;
    ASSERT_TRUE(spinUntil([&] { return !closed || closed->isFinished(); }));
    sheet = openTransfer();
    quoted(sheet);
    // The reopened sheet shows a fresh key of its own, yet the body checked below carries the lost
    // one. The swap thus happens when the transfer is sent, and sheet->key() does not tell which
    // key goes out.
    EXPECT_NE(sheet->key(), lost);
    transferOnce(sheet);
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("transferSent")) != nullptr; }));
    ASSERT_EQ(transfers().size(), 2u);
    EXPECT_EQ(json::parse(transfers()[1].body).value["idempotencyKey"].toString(), lost);
    overlay->dismiss();
}

TEST_F(CcashPointTest, ANewAmountGetsANewKeyAndACancelledPromptSendsNothingAndKeepsTheQuote) {
    TransferSheet* sheet = openTransfer();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("wallet_vault-meeza-1")) != nullptr; }));
    // A condition that is never true makes spinUntil simply run the event loop for the given time,
    // here to let the sheet settle before typing.
    spinUntil([] { return false; }, 50);
    auto* amount = cashpointFind<QLineEdit>(sheet, QStringLiteral("transferAmount"));
    amount->setText(QStringLiteral("100"));
    press(sheet, "getQuote");
    ASSERT_TRUE(spinUntil([&] { return sheet->quote().has_value(); }));
    const QString first = sheet->key();
    // Typing drops the quote and its key together.
    amount->setText(QStringLiteral("1000"));
    // These checks follow setText with no spinning between, so the quote must be dropped at once
    // and not on a later event. Otherwise the old quote could still be confirmed for the new
    // amount.
    EXPECT_FALSE(sheet->quote().has_value());
    EXPECT_TRUE(sheet->key().isEmpty());
    EXPECT_TRUE(cashpointFind(sheet, QStringLiteral("getQuote")));
    spinUntil([] { return false; }, 5);
    press(sheet, "getQuote");
    ASSERT_TRUE(spinUntil([&] { return sheet->quote().has_value(); }));
    EXPECT_NE(sheet->key(), first);
    // 1000 pounds are 100000 minor units, which the key carries between its hyphens.
    EXPECT_TRUE(sheet->key().contains(QStringLiteral("-100000-")));
    approve = false;
    transferOnce(sheet);
    // The prompt is counted before its answer has travelled back. Waiting for the button to regain
    // its action shows that the attempt is over; only then does an empty transfer list mean that
    // nothing was sent.
    ASSERT_TRUE(spinUntil([&] { return prompts == 1; }));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind<GoldCtaButton>(sheet, QStringLiteral("doTransfer"))->hasAction(); }));
    EXPECT_TRUE(transfers().empty());
    EXPECT_TRUE(sheet->quote().has_value());
    // Cancelling is the user's choice and shows no error.
    EXPECT_EQ(errorOf(sheet), QString());
    overlay->dismiss();
}

TEST_F(CcashPointTest, TheNameMayWaitForReviewAndAnEmptyContactIsSentAsNone) {
    // With applied false the request succeeds but the name is not yet in force, so the sheet shows
    // the queued notice instead of closing.
    backend->on("POST", "/api/v1/ccash/settings/name", FakeReply::json(200, R"({"success":true,"data":{"applied":false}})"));
    auto* o = ccash_ui::openSheet(&window, [this](ModalOverlay* s) -> QWidget* {
        return new SimpleFieldSheet(*c, SimpleFieldSheet::FieldKind::name, std::nullopt, s);
    });
    auto* sheet = o->findChild<SimpleFieldSheet*>();
    // The length is counted after trimming: " a " is three characters typed but one in effect, and
    // is refused without a request.
    cashpointFind<QLineEdit>(sheet, QStringLiteral("pointNameField"))->setText(QStringLiteral(" a "));
    press(sheet, "submitSimpleField");
    EXPECT_EQ(errorOf(sheet), QStringLiteral("Enter a name of at least two characters."));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/settings/name"), 0);
    cashpointFind<QLineEdit>(sheet, QStringLiteral("pointNameField"))->setText(QStringLiteral(" Noor kiosk "));
    press(sheet, "submitSimpleField");
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("nameQueued")) != nullptr; }));
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("pointNameField")));
    // The name is sent trimmed as well.
    EXPECT_EQ(json::parse(backend->log().back().body).value["newName"].toString(), QStringLiteral("Noor kiosk"));
    o->dismiss();

    auto* o2 = ccash_ui::openSheet(&window, [this](ModalOverlay* s) -> QWidget* {
        // This sheet opens with a value already stored, which the field must show for editing.
        return new SimpleFieldSheet(*c, SimpleFieldSheet::FieldKind::contact, QStringLiteral("0100"), s);
    });
    auto* contact = cashpointFind<QLineEdit>(o2, QStringLiteral("qrContactField"));
    EXPECT_EQ(contact->text(), QStringLiteral("0100"));
    contact->setText(QStringLiteral("   "));
    // After a successful save the sheet closes by itself and its overlay may be deleted, hence the
    // guarded pointer.
    QPointer<ModalOverlay> alive = o2;
    press(o2, "submitSimpleField");
    ASSERT_TRUE(spinUntil([&] { return backend->count("PUT", "/api/v1/ccash/qr/contact") == 1; }));
    // A field of spaces clears the contact. The exact bytes are compared because null and an empty
    // string are different values in JSON.
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"contactPhone":null})"));
    EXPECT_TRUE(spinUntil([&] { return !alive || !alive->isVisible(); }));
}

TEST_F(CcashPointTest, ThePageShowsAPausedCodeAlertsAndTheLimitAsSent) {
    // The reply holds no qrUrl, which is what removes the copy, share and print buttons below; the
    // pause alone does not.
    backend->on("GET", "/api/v1/ccash/qr/poster", FakeReply::json(200, R"({"success":true,"data":{"paused":true,"pointName":"Noor","pointCode":"CP-1"}})"));
    backend->on("GET", "/api/v1/ccash/alerts",
                FakeReply::json(200, R"({"success":true,"data":{"alerts":[{"kind":"overdue_debts","count":2,"totalMinor":5000},{"kind":"new_thing"}]}})"));
    // The delay keeps the first sweep running while the second press arrives.
    backend->on("POST", "/api/v1/ccash/alerts/sweep", FakeReply::json(200, R"({"success":true,"data":{"count":3}})").after(300));
    backend->on("GET", "/api/v1/ccash/verification/level",
                FakeReply::json(200, R"({"success":true,"data":{"kycLevel":2,"usedThisMonthMinor":100,"remainingMinor":5}})"));
    auto* page = new CcashPointScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(page, QStringLiteral("pointPoster")) && cashpointFind(page, QStringLiteral("pointAlerts")); }));
    // A paused code without a link: only the pause and contact buttons, and the note.
    EXPECT_EQ(cashpointFind<QPushButton>(page, QStringLiteral("togglePointQr"))->text(), QStringLiteral("Turn on"));
    for (const char* hidden : {"copyPointQr", "sharePointQr", "printPointQr", "pointQr"}) EXPECT_FALSE(cashpointFind(page, QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(cashpointFind(page, QStringLiteral("editQrContact")));
    // The re-check holds its button while it runs: two presses, one sweep.
    ASSERT_TRUE(press(page, "sweepAlerts"));
    // The result is ignored on purpose: whether or not the button is still found, what matters is
    // the single request counted below.
    press(page, "sweepAlerts");
    ASSERT_TRUE(spinUntil([&] { return AppSnackHost::of(page)->current() != nullptr; }));
    EXPECT_EQ(AppSnackHost::of(page)->current()->message(), QStringLiteral("Your point was re-checked."));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/alerts/sweep"), 1);
    // No monthly cap: the level and the no-ceiling line only, though the other amounts came.
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(page, QStringLiteral("pointLimit")) != nullptr; }));
    // The used and remaining amounts came in the reply, but without a cap they have nothing to be
    // measured against, so the level is the one figure row.
    EXPECT_EQ(cashpointFind(page, QStringLiteral("pointLimit"))->findChildren<DomainStatRow*>().size(), 1);
    // The page was built on the container, which the fixture destroys before the window, so the
    // page is deleted here and not left to its parent.
    delete page;
}

TEST_F(CcashPointTest, AMapSwitchSavesOnlyItsFlagAndMovesWithTheReloadedSettings) {
    QByteArray settings = R"({"success":true,"data":{"pointOpen":true,"tempHidden":false,"showPhone":false}})";
    // The handler holds the string by reference, so assigning to it later changes what the next
    // load returns.
    backend->on("GET", "/api/v1/ccash/map-settings", [&settings](const FakeRequest&) { return FakeReply::json(200, settings); });
    backend->on("PUT", "/api/v1/ccash/map-settings", FakeReply::json(200, R"({"success":true})").after(150));
    auto* page = new CcashPointScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind<QCheckBox>(page, QStringLiteral("tempHidden")) != nullptr; }));
    // The switch is looked up at each use, because a reload may replace the widgets and leave an
    // old pointer dangling.
    const auto box = [&](const char* key) { return cashpointFind<QCheckBox>(page, QString::fromLatin1(key)); };
    EXPECT_TRUE(box("pointOpen")->isChecked());
    EXPECT_FALSE(box("showPhone")->isChecked());
    // Changed before the click, so that the reload after the save already finds the new state.
    settings = R"({"success":true,"data":{"pointOpen":true,"tempHidden":true,"showPhone":false}})";
    box("tempHidden")->click();
    // Not ahead of the server: the switch waits for the saved settings.
    EXPECT_FALSE(box("tempHidden")->isChecked());
    ASSERT_TRUE(spinUntil([&] { return box("tempHidden") && box("tempHidden")->isChecked(); }));
    QByteArrayList saved;
    for (const FakeRequest& r : backend->log())
        if (r.method == "PUT" && r.path == QLatin1String("/api/v1/ccash/map-settings")) saved << r.body;
    // One body with one flag: sending the other two as well could overwrite a change made
    // elsewhere since the page was loaded.
    EXPECT_EQ(saved, QByteArrayList{QByteArray(R"({"tempHidden":true})")});
    // A refusal says so and leaves every switch as it was.
    backend->on("PUT", "/api/v1/ccash/map-settings", FakeReply::json(500, R"({"success":false})"));
    box("showPhone")->click();
    ASSERT_TRUE(spinUntil([&] { return AppSnackHost::of(page)->current() &&
                                       AppSnackHost::of(page)->current()->message() == QStringLiteral("Could not save. Try again."); }));
    // No settings were reloaded in between that could hide a wrong switch; both must still show
    // the last state the server gave.
    EXPECT_FALSE(box("showPhone")->isChecked());
    EXPECT_TRUE(box("tempHidden")->isChecked());
    // One saved change and one refused, with no automatic retry.
    EXPECT_EQ(backend->count("PUT", "/api/v1/ccash/map-settings"), 2);
    delete page;
}

// Opening a point that is not live yet is refused for a reason a retry cannot mend: the snack
// says what is left instead of asking to try again.
TEST_F(CcashPointTest, OpeningAPointNotLiveYetSaysItMustGoLiveFirst) {
    backend->on("GET", "/api/v1/ccash/map-settings",
                FakeReply::json(200, R"({"success":true,"data":{"pointOpen":false,"tempHidden":false,"showPhone":true}})"));
    // The error code picks the message. The refusal in the test above carries no code and gets the
    // general one that asks to try again.
    backend->on("PUT", "/api/v1/ccash/map-settings", FakeReply::json(409, R"({"success":false,"error":{"code":"point_not_ready"}})"));
    auto* page = new CcashPointScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind<QCheckBox>(page, QStringLiteral("pointOpen")) != nullptr; }));
    cashpointFind<QCheckBox>(page, QStringLiteral("pointOpen"))->click();
    ASSERT_TRUE(spinUntil([&] {
        return AppSnackHost::of(page)->current() &&
               AppSnackHost::of(page)->current()->message() == QStringLiteral("Your point is not ready yet. Finish what is left to go live, then open it.");
    }));
    EXPECT_FALSE(cashpointFind<QCheckBox>(page, QStringLiteral("pointOpen"))->isChecked());
    delete page;
}

TEST_F(CcashPointTest, PauseAsksForTheOppositeAndReloadsThePosterAndItsFigures) {
    QByteArray poster = R"({"success":true,"data":{"paused":false,"pointName":"Noor","qrUrl":"https://pay.corvel.app/q/CP-1"}})";
    backend->on("GET", "/api/v1/ccash/qr/poster", [&poster](const FakeRequest&) { return FakeReply::json(200, poster); });
    auto* page = new CcashPointScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    const auto toggle = [&] { return cashpointFind<QPushButton>(page, QStringLiteral("togglePointQr")); };
    ASSERT_TRUE(spinUntil([&] { return toggle() && toggle()->text() == QStringLiteral("Turn off"); }));
    // The counts are taken once the page has loaded, and the later checks ask only for more than
    // these, so they do not depend on how often the page asked while opening.
    const int posters = backend->count("GET", "/api/v1/ccash/qr/poster");
    const int figures = backend->count("GET", "/api/v1/ccash/qr/analytics");
    poster = R"({"success":true,"data":{"paused":true,"pointName":"Noor","qrUrl":"https://pay.corvel.app/q/CP-1"}})";
    toggle()->click();
    ASSERT_TRUE(spinUntil([&] { return toggle() && toggle()->text() == QStringLiteral("Turn on"); }));
    // The request is chosen from the state shown: a live code is paused and must not be resumed.
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/qr/pause"), 1);
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/qr/resume"), 0);
    EXPECT_GT(backend->count("GET", "/api/v1/ccash/qr/poster"), posters);
    EXPECT_GT(backend->count("GET", "/api/v1/ccash/qr/analytics"), figures);
    EXPECT_TRUE(label(page, QStringLiteral("Off — nobody can pay by scanning it.")));
    // A refused resume keeps the code off and says so.
    backend->on("POST", "/api/v1/ccash/qr/resume", FakeReply::json(500, R"({"success":false})"));
    toggle()->click();
    ASSERT_TRUE(spinUntil([&] { return AppSnackHost::of(page)->current() &&
                                       AppSnackHost::of(page)->current()->message() == QStringLiteral("Could not save. Try again."); }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/qr/resume"), 1);
    // The label changes only with a poster loaded from the server, so a refused resume leaves it
    // as it was.
    EXPECT_EQ(toggle()->text(), QStringLiteral("Turn on"));
    delete page;
}

TEST_F(CcashPointTest, TheNearbySheetShowsWhatTheMapListsOrWhyNot) {
    // Each case gives either tiles or a message. A null message means that tiles are expected; an
    // empty list and a failed request must read differently, so that a failure does not pass for
    // an empty area.
    const struct {
        FakeReply reply;
        std::vector<std::pair<QString, QStringList>> tiles;  // key and texts, in order
        const char* message;
    } cases[] = {
        {FakeReply::json(200, R"({"success":true,"data":{"points":[
             {"shopId":"s1"},
             {"shopId":"s2","pointName":"Noor","open":false},
             {"shopId":"s3","pointName":"Amal","city":"Giza","governorate":"Giza","workingHours":"9-5","open":true,"verified":true}]}})"),
         {{QStringLiteral("nearby_s1"), {QStringLiteral("s1")}},
          {QStringLiteral("nearby_s2"), {QStringLiteral("Noor"), QStringLiteral("Closed now")}},
          {QStringLiteral("nearby_s3"), {QStringLiteral("Amal"), QStringLiteral("Giza · Giza · 9-5")}}},
         nullptr},
        {FakeReply::json(200, R"({"success":true,"data":{"points":[]}})"), {}, "No points are visible in this area right now."},
        {FakeReply::json(500, R"({"success":false})"), {}, "Could not load your point"},
    };
    for (const auto& k : cases) {
        backend->on("GET", "/api/v1/pay/map/nearby", k.reply);
        ModalOverlay* o = ccash_ui::openSheet(&window, [this](ModalOverlay*) -> QWidget* { return new NearbySheet(*c); });
        auto* sheet = o->findChild<NearbySheet*>();
        ASSERT_TRUE(sheet);
        if (k.message) {
            EXPECT_TRUE(spinUntil([&] { return label(sheet, QString::fromUtf8(k.message)); })) << k.message;
        } else {
            // The last point in the reply is awaited, so the earlier tiles can be read as well.
            ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("nearby_s3")) != nullptr; }));
            for (const auto& [key, texts] : k.tiles) {
                QStringList shown;
                for (AppText* t : cashpointFind(sheet, key)->findChildren<AppText*>()) shown << t->text();
                // The full list of texts is compared, so an extra line fails too. The bare point
                // shows only its id, and an open, verified point gets no added words.
                EXPECT_EQ(shown, texts) << key.toStdString();
            }
        }
        // Watches the sheet itself, not the overlay, since it is the sheet that holds the list
        // alive.
        QPointer<NearbySheet> gone = sheet;
        o->dismiss();
        // Closed, the sheet lets its list go (as the running loop would delete it), so the next
        // opening asks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(gone);
        spinUntil([] { return false; }, 20);
    }
    // Each opening asked afresh, for at most fifty points and with no position of its own.
    EXPECT_EQ(backend->count("GET", "/api/v1/pay/map/nearby"), 3);
    for (const FakeRequest& r : backend->log())
        if (r.path == QLatin1String("/api/v1/pay/map/nearby")) { EXPECT_EQ(r.query, QByteArray("limit=50")); }
}

TEST(CcashPosterTest, ThePosterCarriesItsCodeAndPrintsAsOneA4Page) {
    QrPoster poster;
    poster.pointName = QStringLiteral("كشك النور");
    poster.pointCode = QStringLiteral("CP-4821");
    poster.qrUrl = QStringLiteral("https://pay.corvel.app/p/CP-4821");
    poster.instructions = QStringLiteral("امسح الرمز بتطبيقك\nاكتب المبلغ وأكّد");
    poster.safetyPhrase = QStringLiteral("لا تعطِ رمز التحقق لأحد");
    const PosterWords words = posterWordsFor(false, poster);
    const QByteArray png = renderPointPosterPng(poster, words);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(png, "PNG"));
    EXPECT_EQ(picture.size(), QSize(1200, 1800));
    // The code is read back from the finished picture, which shows that it can be scanned and
    // holds the exact link, not merely that something was drawn.
    EXPECT_EQ(opsDecodeQr(picture), QStringList{*poster.qrUrl});
    // Two lines of instructions take two line heights of 38.4 x 1.4.
    QImage canvas(kPosterWidth, kPosterHeight, QImage::Format_RGB32);
    QPainter p(&canvas);
    // The function returns the height at which the next text can start, so the starting 100 is
    // subtracted: two lines take 2 x 38.4 x 1.4 = 107.52.
    EXPECT_NEAR(posterCenteredText(p, *poster.instructions, 100, 38.4) - 100, 2 * 38.4 * 1.4, 0.01);
    // One line at size 54 takes 75.6, and the added style arguments do not change that.
    EXPECT_NEAR(posterCenteredText(p, QStringLiteral("CP-4821"), 0, 54, true, Qt::black, true), 54 * 1.4, 0.01);
    p.end();
    // Without a code nothing is drawn, for print and share alike.
    for (const std::optional<QString>& url : {std::optional<QString>(), std::optional<QString>(QString())}) {
        // An unset link and an empty one are both tried, as either leaves nothing to encode.
        QrPoster none = poster;
        none.qrUrl = url;
        try {
            renderPointPosterPng(none, words);
            // Reached only when nothing was thrown; another exception type would pass the catch
            // below and fail the test by itself.
            ADD_FAILURE() << "drew a poster without a code";
        } catch (const PosterStateError& e) {
            EXPECT_STREQ(e.what(), "the poster has no code to draw");
        }
    }
    // The print goes through the dialog to a PDF file: one A4 page.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("poster.pdf"));
    QString jobName;
    // Stands in for the system dialog: it points the printer at a file and returns true, as if the
    // user had accepted. The job name is read here, so it has to be set before the dialog opens.
    di::ProviderContainer c({posterPrintDialogProvider.overrideWithValue(PosterPrintDialog([&](QWidget*, QPrinter* printer) -> QCoro::Task<bool> {
        jobName = printer->docName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        co_return true;
    }))});
    // The task is run to its end, so the file is complete before it is read below.
    test_support::runTask(printPointPoster(nullptr, c, poster, words));
    EXPECT_EQ(jobName, QStringLiteral("corvel-code-CP-4821"));
    // Both ways to a PDF meet the same checks: the bytes made directly from the picture and those
    // the printer wrote. If the file could not be opened, its bytes would be empty and the status
    // check would fail.
    for (const QByteArray& bytes : {pointPosterPdf(picture), [&] {
             QFile f(pdfPath);
             f.open(QIODevice::ReadOnly);
             return f.readAll();
         }()}) {
        // Declared before the document, so it outlives the document that reads from it.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
        ASSERT_EQ(doc.pageCount(), 1);
        // A4 is 210 by 297 mm; at 72 points to 25.4 mm that makes 595.28 by 841.89 points, with
        // one point allowed for rounding.
        EXPECT_NEAR(doc.pagePointSize(0).width(), 595.28, 1.0);
        EXPECT_NEAR(doc.pagePointSize(0).height(), 841.89, 1.0);
    }
}

TEST(CcashPosterTest, ASentPosterIsAPrivateCopyRemovedAfterTheHandOff) {
    QTemporaryDir dir;
    // The private folder is placed inside the temporary one, so whatever the test writes goes away
    // with it.
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    auto share = std::make_shared<platform::fakes::FakeShareService>();
    // The container gets the fake as its base type, while the test keeps its own pointer to read
    // what was handed over.
    di::ProviderContainer c({platform::privateFilesProvider.overrideWithValue(files),
                             platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share))});
    QrPoster poster;
    poster.pointCode = QStringLiteral("AB/1");
    poster.qrUrl = QStringLiteral("https://pay.corvel.app/p/AB1");
    test_support::runTask(sharePointPoster(nullptr, c, poster, posterWordsFor(true, poster), posterShareMessage(true, poster)));
    ASSERT_EQ(share->fileShares.size(), 1);
    // The fake records the file's details at the hand-off, so they can still be read after the
    // file itself is gone.
    const platform::SharedFile shared = share->fileShares.front().front();
    // The slash in "AB/1" is dropped, as in the stem rules above, and does not become a folder.
    EXPECT_EQ(shared.name, QStringLiteral("corvel-code-AB1.png"));
    EXPECT_EQ(shared.mimeType, QStringLiteral("image/png"));
    EXPECT_TRUE(shared.path.startsWith(files->root()));
    // Checked after the task has ended: the copy exists for the hand-off and is then removed, so
    // posters do not pile up in private storage.
    EXPECT_FALSE(QFile::exists(shared.path));
}

}  // namespace
