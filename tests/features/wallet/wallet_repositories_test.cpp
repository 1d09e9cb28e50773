/*
 * Checks the wallet, send, authorization and deposit repositories by running their coroutine tasks
 * to completion and comparing the outcome. The HTTP ones talk to an in-process fake backend: a
 * test registers a reply for a route, calls the repository, then looks at the returned value, the
 * exception code, or the request that the backend logged. Registering the same route again
 * replaces its reply, and the loops over reply tables rely on this. The mock wallet tests use no
 * backend: they read the fixed sample or a SampleWorld whose clock the test may set. Amounts
 * appear both as minor units and as major-unit text, so 600 and "6.00" are the same sum.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/dio_client.h"
#include "app/core/samples/sample_world.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Builds the error envelope the mapping tests feed back. A null argument leaves its key out, while
// an empty string is still written, so refusal("") sends an empty code. The reason sits one level
// deeper than the code: refusal("OTHER", "USER_NOT_FOUND") gives error.code "OTHER" and
// error.meta.reason "USER_NOT_FOUND".
QByteArray refusal(const char* code, const char* reason = nullptr, const char* message = nullptr) {
    json::Object error;
    if (code) error.insert(QStringLiteral("code"), QString::fromLatin1(code));
    if (message) error.insert(QStringLiteral("message"), QString::fromLatin1(message));
    if (reason) error.insert(QStringLiteral("meta"), json::Object{{QStringLiteral("reason"), QString::fromLatin1(reason)}});
    return json::serialize(json::Object{{QStringLiteral("success"), false}, {QStringLiteral("error"), error}});
}

// Runs the task and turns the expected exception into its code and optional message. E has to be
// named by the caller, T is deduced from the task. A task that succeeds yields "(none)", which
// matches no expected code, so a missing failure shows up as a mismatch. An exception of another
// type is not caught here and fails the test by itself.
template <class E, class T>
std::pair<QString, std::optional<QString>> failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& e) {
        // Lets one helper serve exception types with and without message(). The condition depends
        // on E, so the branch that would not compile for a given type is dropped.
        if constexpr (requires { e.message(); })
            return {e.code(), e.message()};
        else
            return {e.code(), std::nullopt};
    }
    return {QStringLiteral("(none)"), std::nullopt};
}

// GoogleTest builds a new fixture for each test, so replies and logged requests never carry over
// from one test to the next.
class WalletBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to start first, because the client's options are built from its base
        // URL.
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    // Needs at least one logged request. It parses the newest one, so read it before sending
    // another.
    json::Value lastBody() const { return json::parse(backend->log().last().body).value; }
    // Members are destroyed in reverse order, so the fixture lets go of the client before the
    // backend it talks to goes away.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// --- the snapshot ---

const char* kSummaryPath = "/api/v1/wallet/summary";
const char* kTransactionsPath = "/api/v1/wallet/transactions";

// Both arguments are pasted in as raw JSON. meeza becomes the inside of the "wallets" object, and
// locked must carry its own quotes to be a string: the default is the string "200", while passing
// 200 or null gives a number or a null. The available total of 1000 and the pending 50 are fixed,
// and the expected figures below build on them.
QByteArray summary(const char* meeza, const char* locked = R"("200")") {
    return QByteArray(R"({"success":true,"data":{"currency":"EGP","total_available_minor":"1000","total_locked_minor":)") +
           locked + R"(,"total_pending_minor":"50","wallets":{)" + meeza + "}}}";
}

// The unified total is available plus locked plus pending: 1000 + 200 + 50 = 1250, shown as
// "12.50". The default wallet alone gives the spendable 600, and the remaining 400 is the deal
// wallet. The default flag arrives here as the text "true" and still counts, and the number is
// trimmed of its spaces.
TEST_F(WalletBackendTest, SnapshotArithmetic) {
    backend->on("GET", kSummaryPath,
                FakeReply::json(200, summary(R"("MEEZA":{"count":2,"items":[
                    {"msisdn":" ","is_default":false,"available_minor":"400"},
                    {"msisdn":" 01001112223 ","is_default":"true","is_frozen":true,"available_minor":"600"}]})",
                                             "200")));
    backend->on("GET", kTransactionsPath,
                FakeReply::json(200, R"({"success":true,"data":{"transactions":[{"id":"a","amount_egp":"5.00"},{"id":""},7]}})"));
    HttpWalletRepository repo(client);
    const WalletSnapshot s = runTask(repo.fetchSnapshot());
    EXPECT_TRUE(s.provisioned);
    EXPECT_EQ(s.totalText, QStringLiteral("12.50"));
    EXPECT_EQ(s.spendableText, QStringLiteral("6.00"));
    EXPECT_EQ(s.dealWalletText, QStringLiteral("4.00"));
    EXPECT_EQ(s.lockedText, QStringLiteral("2.00"));
    EXPECT_EQ(s.pendingText, QStringLiteral("0.50"));
    EXPECT_EQ(s.inboundTodayText, QStringLiteral("0.00"));
    EXPECT_EQ(s.spendableMinor, MinorUnits(600));
    EXPECT_TRUE(s.frozen);
    EXPECT_EQ(s.walletMsisdn, QStringLiteral("01001112223"));
    EXPECT_FALSE(s.vibanText);
    // Bad entries are dropped one by one: the row with an empty id and the bare 7 disappear, and
    // the good row beside them stays.
    ASSERT_EQ(s.transactions.size(), 1u);
    EXPECT_EQ(s.transactions[0].id, QStringLiteral("a"));
    // The activity request is the last one logged, and it asks for 20 rows.
    EXPECT_EQ(backend->log().last().query, QByteArray("limit=20"));
}

TEST_F(WalletBackendTest, SnapshotWithoutADefaultWallet) {
    backend->on("GET", kSummaryPath,
                FakeReply::json(200, summary(R"("MEEZA":{"count":1,"items":[{"msisdn":"0100","available_minor":"300"}]})",
                                             "200")));
    backend->on("GET", kTransactionsPath, FakeReply::json(500, "{}"));  // activity failing never fails the balances
    const WalletSnapshot s = runTask(HttpWalletRepository(client).fetchSnapshot());
    // With no wallet marked as default, the spendable figure falls back to the available total of
    // 1000, not to the single item's 300, and there is no deal wallet figure at all. The number
    // still comes from that item.
    EXPECT_EQ(s.spendableText, QStringLiteral("10.00"));
    EXPECT_FALSE(s.dealWalletText);
    EXPECT_FALSE(s.frozen);
    EXPECT_EQ(s.walletMsisdn, QStringLiteral("0100"));
    EXPECT_TRUE(s.transactions.empty());

    // Here data is the list itself and not an object holding "transactions". That shape is read as
    // no activity and does not fail the snapshot.
    backend->on("GET", kTransactionsPath, FakeReply::json(200, R"({"success":true,"data":[{"id":"x"}]})"));
    EXPECT_TRUE(runTask(HttpWalletRepository(client).fetchSnapshot()).transactions.empty());
}

TEST_F(WalletBackendTest, SnapshotNotProvisionedAsksForNoActivity) {
    // Three ways to have no wallet yet: a count of zero, no MEEZA group, and a count that is not a
    // number. In each case the summary still reports 1000 available, yet the snapshot shows
    // "0.00".
    for (const char* meeza : {R"("MEEZA":{"count":0,"items":[]})", R"("ESCROW":{})", R"("MEEZA":{"count":"x"})"}) {
        // Clearing the log on each round makes the zero count of activity requests below speak for
        // this round alone.
        backend->clearLog();
        backend->on("GET", kSummaryPath, FakeReply::json(200, summary(meeza)));
        const WalletSnapshot s = runTask(HttpWalletRepository(client).fetchSnapshot());
        EXPECT_EQ(s, WalletSnapshot::notProvisioned()) << meeza;
        EXPECT_EQ(s.totalText, QStringLiteral("0.00"));
        EXPECT_FALSE(s.spendableMinor);
        EXPECT_EQ(backend->count("GET", kTransactionsPath), 0);
    }
}

TEST_F(WalletBackendTest, SnapshotFailures) {
    HttpWalletRepository repo(client);
    // A count of 1 keeps the snapshot out of the not-provisioned path, so the locked figure is
    // what decides the last three cases. The same group passes at the end of the test once that
    // figure is readable.
    const char* group = R"("MEEZA":{"count":1,"items":[]})";
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A 401 gets its own code, while other error statuses and a dropped connection become
    // network_error, even when the 404 body names a code. A 200 whose content cannot be used is
    // malformed_response. A locked amount must be a whole number, so "abc", 12.5 and null all fail
    // and are not taken as zero.
    const Case cases[] = {
        {FakeReply::json(401, "{}"), "session_expired"},
        {FakeReply::json(500, "{}"), "network_error"},
        {FakeReply::json(404, refusal("NOT_FOUND")), "network_error"},
        {FakeReply::drop(), "network_error"},
        {FakeReply::json(200, R"({"success":"true","data":{}})"), "malformed_response"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "malformed_response"},
        {FakeReply::text(200, "not json"), "malformed_response"},
        {FakeReply::json(200, summary(group, R"("abc")")), "malformed_response"},
        {FakeReply::json(200, summary(group, "12.5")), "malformed_response"},
        {FakeReply::json(200, summary(group, "null")), "malformed_response"},
    };
    for (const Case& c : cases) {
        backend->on("GET", kSummaryPath, c.reply);
        EXPECT_EQ(failureOf<WalletException>(repo.fetchSnapshot()).first, QString::fromLatin1(c.code)) << c.reply.body.constData();
    }
    backend->on("GET", kSummaryPath, FakeReply::json(200, summary(group, "200")));  // a JSON number is fine
    backend->on("GET", kTransactionsPath, FakeReply::json(200, "{}"));
    EXPECT_EQ(runTask(repo.fetchSnapshot()).lockedText, QStringLiteral("2.00"));
}

TEST(WalletMock, SampleIsFixed) {
    const WalletSnapshot s = runTask(MockWalletRepository().fetchSnapshot());
    EXPECT_EQ(s.spendableMinor, MinorUnits(2134000));
    // The size is asserted and not just expected, since the lines below index into the list.
    ASSERT_EQ(s.transactions.size(), 5u);
    EXPECT_EQ(s.transactions[2].metadata->holdReason, TxHoldReason::tradeEscrow);
    EXPECT_EQ(s.transactions[3].rail, TxRail::qr);
}

// The dev samples sit before the run's start, newest first, whatever the hour: a start just after
// midnight names yesterday, none of them names a time still to come.
TEST(WalletMock, DevSampleRowsReadInOrderBeforeTheStart) {
    // The language is a process-wide setting. The patterns below need English month names and
    // AM/PM, and the test puts Arabic back when it is done.
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The three starts cover just after midnight, early morning and late evening. Only the first
    // leaves too little of the day for the newest holds, which then fall on 17 December.
    for (const QTime start : {QTime(0, 30), QTime(4, 34), QTime(23, 50)}) {
        // The start is built in local time and handed over as UTC. The times read back from the
        // subtitles are compared with the local start, so the rows have to show local time.
        const QDateTime startAt = QDateTime(QDate(2026, 12, 18), start).toUTC();
        auto world = std::make_shared<SampleWorld>(startAt);
        // Pins the samples' present moment to the start, so the result does not depend on when the
        // test runs.
        world->setClock([startAt] { return startAt; });
        const WalletSnapshot s = runTask(MockWalletRepository(world).fetchSnapshot());
        ASSERT_EQ(s.transactions.size(), 7u);
        EXPECT_EQ(s.transactions[0].id, QStringLiteral("tx_001"));
        // the escrow holds of today, one per deal held, sit above yesterday's top-up
        EXPECT_EQ(s.transactions[1].id, QStringLiteral("hold-trade-demo-ready"));
        EXPECT_EQ(s.transactions[2].id, QStringLiteral("hold-trade-demo-paid"));
        EXPECT_EQ(s.transactions[3].id, QStringLiteral("tx_002"));
        // the sale whose price the deal wallet holds, a deal wallet movement in its place by time
        EXPECT_EQ(s.transactions[4].id, QStringLiteral("sale-trade-demo-sold"));
        EXPECT_TRUE(s.transactions[4].isDealWallet());
        // Adds up the trade escrow rows in minor units. An amount that cannot be parsed counts as
        // 0, which leaves the sum short of the locked figure.
        qint64 held = 0;
        for (const TxItem& t : s.transactions)
            if (t.metadata && t.metadata->holdReason == TxHoldReason::tradeEscrow) held += qint64(parseMajorToMinorUnits(t.amountText).value_or(MinorUnits(0)));
        EXPECT_EQ(held, world->lockedMinor()) << "the hold rows add up to what is locked";
        // Captures the day with its month, then the time. The separator must follow "December"
        // directly, so a subtitle that shows a year or another month does not match and stops the
        // test.
        static const QRegularExpression when(QStringLiteral("(\\d+ December) · (\\d{1,2}:\\d{2} [AP]M)"));
        for (const TxItem& t : s.transactions) {
            const QRegularExpressionMatch m = when.match(t.subtitle);
            ASSERT_TRUE(m.hasMatch()) << t.subtitle.toStdString();
            const QTime shown = QTime::fromString(m.captured(2), QStringLiteral("h:mm AP"));
            ASSERT_TRUE(shown.isValid()) << t.subtitle.toStdString();
            // Only rows dated on the start's own day are compared by time of day. A row from 17
            // December at 11 PM is earlier than a start at 0:30 although its clock time is larger.
            if (m.captured(1) == QStringLiteral("18 December")) { EXPECT_LE(shown, start) << t.subtitle.toStdString(); }
        }
        if (start == QTime(0, 30)) { EXPECT_TRUE(s.transactions[1].subtitle.startsWith(QStringLiteral("17 December"))) << s.transactions[1].subtitle.toStdString(); }
        EXPECT_TRUE(s.transactions[6].subtitle.startsWith(QStringLiteral("12 December · "))) << s.transactions[6].subtitle.toStdString();
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The dev wallet tells one story: its parts add up to the unified total, what is on its way in
// is the pending settlement its activity shows (nothing else is expected today), and the fixed
// top-up of 1,500 stays a move that arrived yesterday, not money still to come.
TEST(WalletMock, DevFiguresAddUpAndExpectNothingBeyondThePendingSettlement) {
    auto world = std::make_shared<SampleWorld>();
    const WalletSnapshot s = runTask(MockWalletRepository(world).fetchSnapshot());
    // Turns displayed text into minor units, so "1,500" becomes 150000 once the comma is removed.
    // A missing figure counts as 0, because a wallet may have no deal part, while unreadable text
    // gives -1 so that it does not pass for an empty amount.
    const auto minor = [](const std::optional<QString>& text) {
        return text ? qint64(parseMajorToMinorUnits(QString(*text).remove(QLatin1Char(','))).value_or(MinorUnits(-1))) : 0;
    };
    EXPECT_EQ(minor(s.totalText), minor(s.spendableText) + minor(s.lockedText) + minor(s.dealWalletText) + minor(s.pendingText));
    EXPECT_EQ(minor(s.totalText), world->unifiedMinor());
    EXPECT_TRUE(isZeroAmountText(s.inboundTodayText)) << s.inboundTodayText.toStdString();
    // Sums only the rows whose settlement is still pending at the bank. The metadata is optional,
    // so it is tested before it is read.
    qint64 settling = 0;
    for (const TxItem& t : s.transactions)
        if (t.metadata && t.metadata->settlement == TxSettlement::bankPending) settling += minor(t.amountText);
    EXPECT_EQ(settling, minor(s.pendingText));
    // Without a world the fixed sample keeps its own figures.
    EXPECT_EQ(runTask(MockWalletRepository().fetchSnapshot()).inboundTodayText, QStringLiteral("1,500"));
}

// A booked move reads its own date and time whatever the samples' clock says later, past
// midnight and days on.
TEST(WalletMock, ABookedMoveNamesItsOwnDay) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Ten minutes before midnight, so a small step of the clock already lands on the next day.
    const QDateTime booked = QDateTime(QDate(2026, 12, 17), QTime(23, 50));
    auto world = std::make_shared<SampleWorld>(booked.addSecs(-3600).toUTC());
    QDateTime now = booked;
    // The clock reads now by reference: assigning to now below moves the world's time without
    // setting the clock again.
    world->setClock([&now] { return now.toUTC(); });
    const QString reference = world->book(SampleMove::send, 15000, QStringLiteral("01009998887"), QStringLiteral("01009998887"));
    // The row wraps the reference with the same bidi helper, so the expected ending has to be
    // built with it and not from the plain reference.
    const QString ending = QStringLiteral(" · ") + bidi::ltr(reference);
    // The readings are 23:55 the same day, 0:10 the next day, three days on, and the following
    // January. The day and time stay those of the booking in all four. The year is added only in
    // the last case, when the present is in a different year from the move.
    const struct {
        QDateTime now;
        const char* shown;
    } cases[] = {{booked.addSecs(5 * 60), "Sent · 17 December · 11:50 PM"},
                 {booked.addSecs(20 * 60), "Sent · 17 December · 11:50 PM"},
                 {booked.addDays(3), "Sent · 17 December · 11:50 PM"},
                 {QDateTime(QDate(2027, 1, 2), QTime(9, 0)), "Sent · 17 December 2026 · 11:50 PM"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shown);
        now = k.now;
        const WalletSnapshot s = runTask(MockWalletRepository(world).fetchSnapshot());
        ASSERT_FALSE(s.transactions.empty());
        EXPECT_EQ(s.transactions.front().subtitle, QString::fromUtf8(k.shown) + ending) << "the line ends with the move's reference";
        EXPECT_EQ(s.transactions.front().title, QStringLiteral("Transfer to 01009998887"));
    }
    now = booked.addSecs(20 * 60);
    // The move was booked while English was active, so an Arabic subtitle shows that the wording
    // is chosen when the snapshot is read and not stored with the move.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(runTask(MockWalletRepository(world).fetchSnapshot()).transactions.front().subtitle,
              QStringLiteral("مرسَل · 17 ديسمبر · 11:50 م") + ending);
    // The clock holds a reference to the local now, which is destroyed before world, so it is
    // detached first.
    world->setClock(nullptr);
}

// --- sending ---

TEST_F(WalletBackendTest, SendBodyAndReceipt) {
    // The reply says success false with status 201, and the send still counts: this repository
    // goes by the data. A numeric amount is turned into text, and the fields the reply lacks are
    // filled in: one with "0", two with the amount, and the currency with EGP.
    backend->on("POST", "/api/v1/wallet/send",
                FakeReply::json(201, R"({"success":false,"data":{"amount_minor":15050,"serial_code":"S-1"}})"));
    HttpWalletSendRepository repo(client);
    const WalletSendResult r = runTask(repo.send({QStringLiteral("150.5"), QStringLiteral("key-1"), QStringLiteral("   "),
                                                  QStringLiteral("tok"), QStringLiteral("+201001112223")}));
    EXPECT_EQ(r, (WalletSendResult{"S-1", "15050", "0", "15050", "15050", "EGP"}));
    const json::Value sent = lastBody();
    // The keys are compared in the order they were written. The note of three spaces is missing
    // from the list, because a blank note is not sent.
    EXPECT_EQ(sent.toObject().keys(),
              (QStringList{"to_phone", "amount", "idempotency_key", "payment_authorization_token"}));
    // The amount goes out as it was given, "150.5", and is neither padded nor converted to minor
    // units.
    EXPECT_EQ(sent["amount"].toString(), QStringLiteral("150.5"));

    // The receipt cannot do without a whole amount: a fraction, a missing amount and data that is
    // a list are each refused despite the 200.
    for (const char* bad : {R"({"data":{"amount_minor":"12.5"}})", R"({"data":{}})", R"({"data":[1]})"}) {
        backend->on("POST", "/api/v1/wallet/send", FakeReply::json(200, bad));
        EXPECT_EQ(failureOf<WalletSendException>(repo.send({"1", "k", "n", "t", "p"})).first, QStringLiteral("malformed_response"));
    }
    // Reads the request of the loop's last round, whose note "n" is not blank and is therefore
    // sent.
    EXPECT_EQ(lastBody()["note"].toString(), QStringLiteral("n"));
}

TEST_F(WalletBackendTest, SendErrorMapping) {
    struct Case {
        int status;
        QByteArray body;
        const char* code;
        const char* message;
    };
    // The status decides alone for 401, 402, 429 and 503, whatever code comes with it. For the
    // others the body is looked up, and a reason goes before the code: AMOUNT_NON_POSITIVE with
    // the reason DAILY_LIMIT_EXCEEDED gives amount_exceeds_limit. Unknown codes and unreadable
    // bodies end as validation, which may carry the server's message.
    const Case cases[] = {
        {401, refusal("PIN_INCORRECT"), "session_expired", nullptr},
        {402, "{}", "insufficient_funds", nullptr},
        {404, refusal("USER_NOT_FOUND"), "recipient_not_found", nullptr},
        {404, refusal("OTHER", "USER_NOT_FOUND"), "unavailable", nullptr},  // at 404 only the code counts
        {429, refusal("AMOUNT_NON_POSITIVE"), "rate_limited", nullptr},
        {503, refusal("CANNOT_SEND_TO_SELF"), "server_error", nullptr},
        {400, refusal("AMOUNT_NON_POSITIVE", "DAILY_LIMIT_EXCEEDED"), "amount_exceeds_limit", nullptr},
        {400, refusal("AMOUNT_NON_POSITIVE"), "amount_invalid", nullptr},
        {403, refusal("ACCOUNT_FROZEN_AML"), "account_frozen", nullptr},
        {403, refusal("ACCOUNT_FROZEN_RECEIVER"), "recipient_frozen", nullptr},
        {409, refusal("VERSION_CONFLICT"), "busy_retry", nullptr},
        {400, refusal("PAYMENT_AUTH_ALREADY_USED"), "authorization_failed", nullptr},
        {400, refusal("ICCID_REQUIRED"), "kyc_required", nullptr},
        {400, refusal("cannot_send_to_self"), "validation", nullptr},  // case counts
        {422, refusal("SOMETHING", nullptr, "Bad phone"), "validation", "Bad phone"},
        {400, R"({"error":"text"})", "validation", nullptr},
        {400, "<html>", "validation", nullptr},
    };
    HttpWalletSendRepository repo(client);
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/wallet/send", FakeReply::json(c.status, c.body));
        const auto [code, message] = failureOf<WalletSendException>(repo.send({"1", "k", "", "t", "p"}));
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.status << ' ' << c.body.constData();
        // A refusal without a message must give no value at all, not an empty string.
        EXPECT_EQ(message, c.message ? std::optional<QString>(QString::fromLatin1(c.message)) : std::nullopt) << c.body.constData();
    }
    backend->on("POST", "/api/v1/wallet/send", FakeReply::drop());
    EXPECT_EQ(failureOf<WalletSendException>(repo.send({"1", "k", "", "t", "p"})).first, QStringLiteral("network_error"));
}

// --- authorizations ---

TEST_F(WalletBackendTest, AuthStatusIsStrict) {
    HttpWalletAuthRepository repo(client, QStringLiteral("linux"));
    backend->on("GET", "/api/v1/wallet/auth/me",
                FakeReply::json(200, R"({"success":true,"data":{"hasPin":"true","locked":1,"lockedUntil":1700000000}})"));
    // Only a JSON true counts as true here: the text "true" and the number 1 both read as false,
    // unlike the default flag of the wallet summary. The lock time is passed on as text even when
    // it arrives as a number.
    EXPECT_EQ(runTask(repo.fetchStatus()), (WalletAuthStatus{false, false, QStringLiteral("1700000000")}));
    backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::json(200, R"({"success":true,"data":{"hasPin":true,"locked":true}})"));
    EXPECT_EQ(runTask(repo.fetchStatus()), (WalletAuthStatus{true, true, std::nullopt}));
    for (const char* bad : {R"({"success":true})", R"({"success":true,"data":[]})"}) {
        backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::json(200, bad));
        EXPECT_EQ(failureOf<WalletAuthException>(repo.fetchStatus()).first, QStringLiteral("malformed_response"));
    }
}

TEST_F(WalletBackendTest, AuthBodiesAndReplies) {
    HttpWalletAuthRepository repo(client, QStringLiteral("linux"));
    const QString base = QStringLiteral("/api/v1/wallet/auth");
    backend->on("POST", base + "/payment-authorization", FakeReply::json(200, R"({"data":{"token":12345}})"));
    EXPECT_EQ(runTask(repo.issueTransferAuthorization(MinorUnits(15050), QStringLiteral("482913"))), QStringLiteral("12345"));
    // Compares the raw bytes, so key order counts too. The amount travels as a string, and a
    // transfer sends intentId as an explicit null instead of leaving it out.
    EXPECT_EQ(backend->log().last().body,
              QByteArray(R"({"pin":"482913","intentType":"TRANSFER","intentId":null,"amountMinor":"15050","currency":"EGP"})"));
    // The reply registered above still serves this call. A trade payment differs from a transfer
    // by its intent type and by naming the trade.
    runTask(repo.issueTradePayAuthorization(MinorUnits(99), QStringLiteral("482913"), QStringLiteral("T1")));
    EXPECT_EQ(lastBody()["intentId"].toString(), QStringLiteral("T1"));
    EXPECT_EQ(lastBody()["intentType"].toString(), QStringLiteral("TRADE_PAY"));

    backend->on("POST", base + "/action-authorization", FakeReply::json(200, R"({"data":{"token":"act"}})"));
    // Both a PIN and a device key are given, and only the PIN is sent. The key goes out only when
    // there is no PIN, as in the next call, so a request carries one of the two.
    runTask(repo.issueActionAuthorization("WALLET_OUT", "self", QStringLiteral("482913"), QStringLiteral("k")));
    EXPECT_EQ(lastBody().toObject().keys(), (QStringList{"action", "targetId", "pin"}));
    runTask(repo.issueActionAuthorization("WALLET_OUT", "self", std::nullopt, QStringLiteral("k")));
    EXPECT_EQ(lastBody().toObject().keys(), (QStringList{"action", "targetId", "deviceKey"}));

    // An empty token is refused like a malformed reply, so a caller never receives one it could
    // not use.
    backend->on("POST", base + "/action-authorization", FakeReply::json(200, R"({"data":{"token":""}})"));
    EXPECT_EQ(failureOf<WalletAuthException>(repo.issueActionAuthorization("A", "x", QStringLiteral("1"), std::nullopt)).first,
              QStringLiteral("malformed_response"));

    // A device key must be exactly 64 characters long. The loop below tries one fewer and one
    // more, and both are refused.
    const QString key64(64, QLatin1Char('k'));
    backend->on("POST", base + "/trusted-device", FakeReply::json(200, "{\"data\":{\"deviceKey\":\"" + key64.toUtf8() + "\"}}"));
    EXPECT_EQ(runTask(repo.enrollTrustedDevice(QStringLiteral("482913"))), key64);
    // The label is the platform name given to the repository's constructor.
    EXPECT_EQ(lastBody()["deviceLabel"].toString(), QStringLiteral("linux"));
    for (int n : {63, 65}) {
        backend->on("POST", base + "/trusted-device",
                    FakeReply::json(200, "{\"data\":{\"deviceKey\":\"" + QByteArray(n, 'k') + "\"}}"));
        EXPECT_EQ(failureOf<WalletAuthException>(repo.enrollTrustedDevice(QStringLiteral("1"))).first,
                  QStringLiteral("malformed_response"));
    }
}

TEST_F(WalletBackendTest, AuthErrorMapping) {
    struct Case {
        int status;
        QByteArray body;
        const char* code;
        const char* message;
    };
    // At 400, 401, 422, 423 and 428 a server code is passed on unchanged, so PIN_INCORRECT
    // survives a 401 here although sending turns it into session_expired. With no code or an empty
    // one, 401 becomes session_expired and the rest validation. For 404, 429 and 500 the code is
    // ignored and the result is network_error.
    const Case cases[] = {
        {423, refusal("LOCKED", nullptr, "Locked for now"), "LOCKED", "Locked for now"},
        {422, "", "validation", nullptr},
        {400, refusal(""), "validation", nullptr},
        {428, refusal("ACTION_AUTHORIZATION_REQUIRED"), "ACTION_AUTHORIZATION_REQUIRED", nullptr},
        {401, refusal("PIN_INCORRECT", nullptr, "Wrong"), "PIN_INCORRECT", "Wrong"},
        {401, "{}", "session_expired", nullptr},
        {500, refusal("LOCKED"), "network_error", nullptr},
        {404, refusal("LOCKED"), "network_error", nullptr},
        {429, refusal("RATE"), "network_error", nullptr},
    };
    HttpWalletAuthRepository repo(client, QStringLiteral("linux"));
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/wallet/auth/pin", FakeReply::json(c.status, c.body));
        const auto [code, message] = failureOf<WalletAuthException>(repo.setPin(QStringLiteral("482913")));
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.status << ' ' << c.body.constData();
        EXPECT_EQ(message, c.message ? std::optional<QString>(QString::fromLatin1(c.message)) : std::nullopt);
    }
    backend->on("POST", "/api/v1/wallet/auth/pin", FakeReply::hang());
    // A second client with its own options, because the reply never comes and only the receive
    // timeout ends the call. Cutting it to 200 ms keeps the test short, and the shared client
    // keeps its settings.
    auto slow = buildPlainClient([&] {
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = 200;
        return o;
    }());
    EXPECT_EQ(failureOf<WalletAuthException>(HttpWalletAuthRepository(slow, "linux").setPin("1")).first, QStringLiteral("network_error"));
}

// --- card deposits ---

TEST_F(WalletBackendTest, DepositIntent) {
    HttpDepositRepository repo(client);
    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, R"({"data":{"iframe_url":"https://pay.example/c/1","order_id":5}})"));
    const DepositIntent intent = runTask(repo.createPaymentIntent(QStringLiteral("150.00"), QStringLiteral("T1"), QStringLiteral("card-key-1")));
    EXPECT_EQ(intent.iframeUrl, QStringLiteral("https://pay.example/c/1"));
    // The third argument travels as a header and does not appear in the body checked below.
    EXPECT_EQ(backend->log().last().header("Idempotency-Key").value_or(QByteArray()), QByteArray("card-key-1"));
    EXPECT_TRUE(intent.openableUrl());
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"amount_egp":"150.00","trade_id":"T1"})"));
    // A numeric address is accepted and turned into text. Whether it can be opened is a separate
    // question, and openableUrl() answers no for "42" further down.
    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, R"({"data":{"iframe_url":42}})"));
    EXPECT_EQ(runTask(repo.createPaymentIntent(QStringLiteral("0.50"), std::nullopt, QString())).iframeUrl, QStringLiteral("42"));
    // Without a trade the key is left out of the body, not sent as null.
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"amount_egp":"0.50"})"));
    for (const char* bad : {R"({"data":{"iframe_url":""}})", R"({"data":{}})", R"({"data":[]})", ""}) {
        backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, bad));
        EXPECT_EQ(failureOf<DepositException>(repo.createPaymentIntent("1.00", std::nullopt, QString())).first, QStringLiteral("malformed_response"));
    }
    // Only https pages are opened outside.
    for (const char* url : {"http://pay.example/c", "javascript:alert(1)", "file:///etc/passwd", "https://", "42"})
        EXPECT_FALSE(DepositIntent{QString::fromLatin1(url)}.openableUrl()) << url;
}

TEST_F(WalletBackendTest, DepositErrorMapping) {
    struct Case {
        int status;
        QByteArray body;
        // Whether the request names a trade. The same refusal can map differently: ICCID_REQUIRED
        // is seller_not_ready with a trade and kyc_required without one.
        bool deal;
        const char* code;
        const char* message;
    };
    // A 401 wins over everything. Next the reason, or the code when there is no reason, is looked
    // up, with some entries valid only for a trade. If nothing matches, the status decides, and
    // what remains is validation. So FUNDING_CAPABILITY_UNSUPPORTED at 503 without a trade finds
    // no entry and becomes server_error, while buyer_account_frozen at 503 is found and keeps its
    // own code.
    const Case cases[] = {
        {400, "{}", false, "validation", nullptr},
        {400, R"({"error":"text"})", false, "validation", nullptr},
        {502, "{}", false, "server_error", nullptr},
        {429, "{}", false, "rate_limited", nullptr},
        {422, refusal("VALIDATION_ERROR", "seller_line_not_linked"), true, "seller_not_ready", nullptr},
        {404, refusal("TRADE_NOT_FOUND", "unknown_reason"), true, "validation", nullptr},  // the reason hides the code
        {422, refusal("VALIDATION_ERROR"), true, "amount_mismatch", nullptr},
        {422, refusal("VALIDATION_ERROR", nullptr, "Amount too small"), false, "validation", "Amount too small"},
        {400, refusal("ICCID_REQUIRED"), true, "seller_not_ready", nullptr},
        {400, refusal("ICCID_REQUIRED"), false, "kyc_required", nullptr},
        {409, refusal("FUNDING_CAPABILITY_UNSUPPORTED"), true, "external_payment_pending", nullptr},
        {409, refusal("FUNDING_CAPABILITY_UNSUPPORTED"), false, "validation", nullptr},
        {503, refusal("FUNDING_CAPABILITY_UNSUPPORTED"), false, "server_error", nullptr},
        {503, refusal("buyer_account_frozen"), false, "buyer_account_frozen", nullptr},  // table before status
        {401, refusal("X", "buyer_account_frozen"), true, "session_expired", nullptr},
        {400, refusal("USER_NOT_FOUND"), false, "validation", nullptr},
        {400, refusal("USER_NOT_FOUND"), true, "seller_not_ready", nullptr},
        {400, refusal("DAILY_LIMIT_EXCEEDED"), false, "unverified_buyer_limit_exceeded", nullptr},
    };
    HttpDepositRepository repo(client);
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(c.status, c.body));
        const auto [code, message] = failureOf<DepositException>(
            repo.createPaymentIntent("1.00", c.deal ? std::optional<QString>(QStringLiteral("T1")) : std::nullopt, QString()));
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.status << ' ' << c.body.constData() << ' ' << c.deal;
        EXPECT_EQ(message, c.message ? std::optional<QString>(QString::fromLatin1(c.message)) : std::nullopt);
    }
    backend->on("POST", "/api/v1/deposit/intent", FakeReply::drop());
    EXPECT_EQ(failureOf<DepositException>(repo.createPaymentIntent("1.00", std::nullopt, QString())).first, QStringLiteral("network_error"));
    // Empties the log of the requests above, so that the final check shows the mock refused
    // without sending anything.
    backend->clearLog();
    EXPECT_EQ(failureOf<DepositException>(MockDepositRepository().createPaymentIntent("1.00", std::nullopt, QString())).first,
              QStringLiteral("card_unavailable"));
    EXPECT_TRUE(backend->log().isEmpty());
}

}  // namespace
