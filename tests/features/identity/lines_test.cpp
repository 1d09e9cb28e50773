/*
 * Checks buying an extra line and choosing an eSIM number, from reading JSON through mapping HTTP
 * failures to the controllers and their texts. The HTTP tests point the real repositories at a
 * fake backend and compare error codes, while the controller tests use scripted repositories that
 * record the keys they are sent. Those records show the main rule: a lost answer keeps its key for
 * the retry, because the server may have acted, and a refusal ends it. Tasks are run to their end
 * one at a time, apart from one purchase left running while its controller is released.
 */
#include <gtest/gtest.h>

#include "app/core/money/money_intents.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"

#include <QTimeZone>
#include <qcoro/qcorotimer.h>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/di/provider_container.h"
#include "app/features/activation/data/activation_repository.h"
#include "app/features/identity/data/esim_number_repository.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/data/sim_line_repository.h"
#include "app/features/identity/domain/esim_number_copy.h"
#include "app/features/identity/domain/sim_line_copy.h"
#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"
#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

json::Value linesJson(const char* text) { return json::parse(QByteArray(text)).value; }

// Holds one language for a scope and restores the earlier one on leaving it, also when a test
// stops partway. Blocks inside a test end the English guard before the Arabic one starts.
struct LinesLanguage {
    explicit LinesLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(QString::fromLatin1(code));
    }
    ~LinesLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

// The client only knows the backend's address, so the backend has to stay up for as long as the
// client is used.
std::shared_ptr<HttpClient> linesClient(const FakeBackend& b) {
    HttpOptions o;
    o.baseUrl = b.baseUrl();
    return buildPlainClient(o);
}

// E comes first so that a caller names the exception while T is deduced from the task. An
// exception of another type passes through and fails the test, and a task that ends normally gives
// "(none)", which matches no expected code.
template <class E, class T>
QString linesCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

}  // namespace

TEST(SimLineRecordsTest, QuoteFieldsAreReadStrictly) {
    // lineCount takes 3 or the string "2", but 2.0, "two", null and a missing field all give 0.
    // canBuy is true only for the JSON boolean, so "true" and 1 both read as false and nothing can
    // be bought on a doubtful answer.
    struct Case {
        const char* data;
        qint64 lines;
        bool canBuy;
        // Minor units are hundredths, so 7500 reads 75.00. The last amount has 23 digits, more
        // than a 64-bit integer can hold, and must still come out digit for digit. A missing
        // amount gives no text at all rather than 0.00.
        std::optional<QString> price;
    } cases[] = {
        {R"({"lineCount":"2","canBuy":true,"priceMinor":"7500"})", 2, true, QStringLiteral("75.00")},
        {R"({"lineCount":2.0,"canBuy":"true","priceMinor":7500})", 0, false, QStringLiteral("75.00")},
        {R"({"lineCount":"two","canBuy":1})", 0, false, std::nullopt},
        {R"({"lineCount":null})", 0, false, std::nullopt},
        {R"({})", 0, false, std::nullopt},
        {R"({"lineCount":3,"priceMinor":12345678901234567890123})", 3, false, QStringLiteral("123,456,789,012,345,678,901.23")},
    };
    for (const auto& c : cases) {
        const AdditionalLineQuote q = AdditionalLineQuote::fromJson(linesJson(c.data));
        EXPECT_EQ(q.lineCount, c.lines) << c.data;
        EXPECT_EQ(q.canBuy, c.canBuy) << c.data;
        EXPECT_EQ(q.priceFormatted(), c.price) << c.data;
    }
}

TEST(SimLineRecordsTest, TheArabicMessageIsReadOnlyInArabicAndKeptAsReceived) {
    const json::Value data = linesJson(R"({"messageAr":"  نص  "})");
    {
        // The language is looked at while the record is read, so the same data gives no message
        // under en and one under ar.
        LinesLanguage en("en");
        EXPECT_FALSE(AdditionalLineQuote::fromJson(data).messageAr);
    }
    LinesLanguage ar("ar");
    EXPECT_EQ(AdditionalLineQuote::fromJson(data).messageAr, QStringLiteral(u"  نص  "));
    // Spaces around a text are kept, but a text made only of spaces counts as no message.
    EXPECT_FALSE(AdditionalLineQuote::fromJson(linesJson(R"({"messageAr":"   "})")).messageAr);
}

// GoogleTest makes a new fixture object for each test, so replies and the request log don't carry
// over. The repository is declared after the backend and is therefore released before it, while
// the server its client points to still exists.
class SimLineHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpSimLineRepository>(linesClient(*backend));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpSimLineRepository> repo;
};

TEST_F(SimLineHttpTest, QuoteAndPurchaseFailuresMapByTheirOwnRules) {
    // Each reply is served to both calls, and each reads it by its own table. A 422 with
    // INSUFFICIENT_BALANCE is plain sim_unavailable for the quote but sim_insufficient_balance for
    // the purchase, while 401, 403 and 502 mean the same to both.
    struct Case {
        int status;
        // The server's code may stand in error.code, in error itself or at the top level. Spaces
        // around it are dropped but case counts: insufficient_balance in small letters is not
        // recognised and ends as sim_failed.
        const char* body;
        const char* quote;
        const char* purchase;
    } cases[] = {
        {403, "{}", "session_expired", "session_expired"},
        {401, "{}", "session_expired", "session_expired"},
        {404, "{}", "sim_unavailable", "sim_failed"},
        {422, R"({"error":{"code":"  INSUFFICIENT_BALANCE "}})", "sim_unavailable", "sim_insufficient_balance"},
        {409, R"({"error":"LINE_PRICE_NOT_CONFIGURED"})", "sim_unavailable", "sim_price_not_configured"},
        {400, R"({"code":"ADDITIONAL_PHYSICAL_SIM_NOT_AVAILABLE"})", "sim_unavailable", "sim_physical_not_available"},
        {400, R"({"code":"insufficient_balance"})", "sim_unavailable", "sim_failed"},
        {502, "{}", "sim_network_error", "sim_network_error"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/sim/lines/quote", FakeReply::json(c.status, c.body));
        backend->on("POST", "/api/v1/sim/lines", FakeReply::json(c.status, c.body));
        EXPECT_EQ(linesCodeOf<SimLineException>(repo->getAdditionalLineQuote()), QString::fromLatin1(c.quote)) << c.status << c.body;
        EXPECT_EQ(linesCodeOf<SimLineException>(repo->purchaseAdditionalEsimLine(QStringLiteral("k"))), QString::fromLatin1(c.purchase))
            << c.status << c.body;
    }
    // An answer that arrives but holds a list where the quote should be means unavailable; a
    // connection dropped without an answer means a network error.
    backend->on("GET", "/api/v1/sim/lines/quote", FakeReply::json(200, R"({"success":true,"data":[]})"));
    EXPECT_EQ(linesCodeOf<SimLineException>(repo->getAdditionalLineQuote()), QStringLiteral("sim_unavailable"));
    backend->on("GET", "/api/v1/sim/lines/quote", FakeReply::drop());
    EXPECT_EQ(linesCodeOf<SimLineException>(repo->getAdditionalLineQuote()), QStringLiteral("sim_network_error"));
}

TEST_F(SimLineHttpTest, APurchaseCarriesItsKeyAndAnUnreadable2xxIsStillABoughtLine) {
    backend->on("POST", "/api/v1/sim/lines", FakeReply::json(201, R"({"success":true,"data":{"chargedMinor":"7500"}})"));
    EXPECT_EQ(runTask(repo->purchaseAdditionalEsimLine(QStringLiteral("key-1"))).chargedFormatted(), QStringLiteral("75.00"));
    const FakeRequest sent = backend->log().last();
    EXPECT_EQ(sent.header("idempotency-key"), QByteArray("key-1"));
    // The body must equal these two fields exactly, as the key travels in the header alone.
    EXPECT_EQ(json::parse(sent.body).value, linesJson(R"({"lineType":"ESIM","deliveryType":"ESIM"})"));
    // An empty data object, and below it a plain text reply, cost only the charged amount.
    // Reporting an error after a 2xx would tell the user that nothing was bought and invite a
    // second purchase.
    backend->on("POST", "/api/v1/sim/lines", FakeReply::json(200, R"({"success":true,"data":{}})"));
    EXPECT_FALSE(runTask(repo->purchaseAdditionalEsimLine(QStringLiteral("k"))).chargedMinor);
    backend->on("POST", "/api/v1/sim/lines", FakeReply::text(200, "ok"));
    EXPECT_FALSE(runTask(repo->purchaseAdditionalEsimLine(QStringLiteral("k"))).chargedMinor);
    // A 200 that says success false is a refusal all the same, and its code is mapped as for an
    // error status.
    backend->on("POST", "/api/v1/sim/lines", FakeReply::json(200, R"({"success":false,"error":{"code":"INSUFFICIENT_BALANCE"}})"));
    EXPECT_EQ(linesCodeOf<SimLineException>(repo->purchaseAdditionalEsimLine(QStringLiteral("k"))), QStringLiteral("sim_insufficient_balance"));
}

namespace {

// Plays the server for the controller. The quote can be replaced, and each purchase runs the next
// queued entry, which either returns a result or throws; a throw reaches the controller when it
// awaits the task.
class LinesFakeRepo : public SimLineRepository {
public:
    std::function<AdditionalLineQuote()> quote = [] {
        AdditionalLineQuote q;
        q.canBuy = true;
        q.priceMinor = MinorUnits(7500);
        return q;
    };
    QList<std::function<SimLinePurchaseResult()>> purchases;
    QStringList keys;
    QCoro::Task<AdditionalLineQuote> getAdditionalLineQuote() override { co_return quote(); }
    QCoro::Task<SimLinePurchaseResult> purchaseAdditionalEsimLine(QString key) override {
        // The key is noted before the answer runs, so a purchase that throws still shows up in
        // keys.
        keys << key;
        // takeFirst needs a non-empty list, so a test has to queue one answer for each purchase it
        // expects to be sent.
        auto next = purchases.takeFirst();
        co_return next();
    }
};

}  // namespace

TEST(SimLinePurchaseControllerTest, RetriesCarryOneKeyAndOnlyASuccessRefreshes) {
    auto repo = std::make_shared<LinesFakeRepo>();
    int refreshed = 0;
    int minted = 0;
    // Numbered keys show when a new one was minted: a repeated key-1 means that the controller
    // reused it.
    auto c = std::make_shared<SimLinePurchaseController>(repo, [&] { ++refreshed; }, [&] { return QStringLiteral("key-%1").arg(++minted); });
    runTask(c->purchase());  // no quote yet
    EXPECT_TRUE(repo->keys.isEmpty());
    runTask(c->loadQuote());
    ASSERT_EQ(c->state().phase, SimLinePhase::quoteReady);
    // The answers are lost, refused and bought, in that order. With unknown the line may already
    // be bought, so the same key must go again to avoid a second charge; with refused it was not,
    // so the next press is a new purchase.
    repo->purchases = {[]() -> SimLinePurchaseResult { throw SimLineException(QStringLiteral("sim_network_error"), MoneyOutcome::unknown); },
                       []() -> SimLinePurchaseResult { throw SimLineException(QStringLiteral("sim_insufficient_balance"), MoneyOutcome::refused); },
                       [] { return SimLinePurchaseResult{MinorUnits(7500), {}, {}}; }};
    runTask(c->purchase());
    EXPECT_EQ(c->state().phase, SimLinePhase::purchaseError);
    EXPECT_TRUE(c->state().outcomeUnknown);
    // The quote outlives the failure, so the next press can buy without loading it again.
    EXPECT_TRUE(c->state().quote);
    runTask(c->purchase());
    EXPECT_EQ(c->state().errorKey, QStringLiteral("sim_insufficient_balance"));
    EXPECT_FALSE(c->state().outcomeUnknown);
    // Neither failure refreshes, not even the one whose outcome is unknown.
    EXPECT_EQ(refreshed, 0);
    runTask(c->purchase());
    EXPECT_EQ(c->state().phase, SimLinePhase::purchaseSuccess);
    EXPECT_EQ(refreshed, 1);
    // The lost answer's retry reused its key; after the definite refusal a new one.
    EXPECT_EQ(repo->keys, (QStringList{"key-1", "key-1", "key-2"}));
    runTask(c->purchase());
    EXPECT_EQ(repo->keys.size(), 3) << "a bought line is final";
}

TEST(SimLinePurchaseControllerTest, CannotBuyAndDisposalMidPurchase) {
    auto repo = std::make_shared<LinesFakeRepo>();
    repo->quote = [] { return AdditionalLineQuote{}; };
    int refreshed = 0;
    auto c = std::make_shared<SimLinePurchaseController>(repo, [&] { ++refreshed; });
    runTask(c->loadQuote());
    runTask(c->purchase());
    EXPECT_TRUE(repo->keys.isEmpty()) << "canBuy false sends nothing";

    // A purchase that ends after the screen went still refreshes the wallet.
    class SlowRepo : public LinesFakeRepo {
    public:
        QCoro::Task<SimLinePurchaseResult> purchaseAdditionalEsimLine(QString) override {
            // The pause keeps the purchase suspended long enough for its controller to be released
            // below.
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
            co_return SimLinePurchaseResult{MinorUnits(1), {}, {}};
        }
    };
    auto slow = std::make_shared<SlowRepo>();
    auto d = std::make_shared<SimLinePurchaseController>(slow, [&] { ++refreshed; });
    runTask(d->loadQuote());
    auto running = test_support::startTask(d->purchase());
    // This drops the test's own reference while the purchase is asleep, so the running task has to
    // keep whatever it still needs. The callback writes to refreshed by reference, which is why
    // the test waits for the task to end before it returns.
    d.reset();
    EXPECT_TRUE(test_support::spinUntil([&] { return running->done; }));
    // The first controller sent no purchase and so refreshed nothing; the single count belongs to
    // the released one.
    EXPECT_EQ(refreshed, 1);
}

TEST(SimLineCopyTest, ErrorTextsAndCannotBuyWording) {
    LinesLanguage en("en");
    EXPECT_EQ(SimLineCopy::messageForError(QStringLiteral("sim_insufficient_balance")), SimLineCopy::errInsufficientBalance());
    // Codes without a wording of their own, the empty one included, fall back to the general text.
    for (const char* other : {"sim_failed", "sim_network_error", "session_expired", "malformed_response", ""})
        EXPECT_EQ(SimLineCopy::messageForError(QString::fromLatin1(other)), SimLineCopy::errGeneric()) << other;
    EXPECT_EQ(EsimNumberCopy::holdMinutes(60), QStringLiteral("60 minutes"));
    EXPECT_EQ(EsimNumberCopy::messageForError(QStringLiteral("esim_reservation_not_found")), EsimNumberCopy::expiredReselect());
}

TEST(SimLineCopyTest, AmountTextsNameTheEgyptianPound) {
    struct Case {
        // Amounts are given in minor units: 123456789 becomes 1,234,567.89. The Arabic texts keep
        // the same digits, grouping and decimal point, and only the currency's name changes.
        long long minor;
        const char* confirmEn;
        const char* confirmAr;
        const char* successEn;
        const char* successAr;
        const char* amountAr;
    };
    const Case cases[] = {
        {7500, "75.00 EGP will be deducted from your wallet when you confirm.", "سيتم خصم 75.00 جنيه مصري من محفظتك عند التأكيد.",
         "Additional eSIM line purchased successfully. 75.00 EGP was deducted.", "تم شراء خط eSIM إضافي بنجاح. تم خصم 75.00 جنيه مصري.",
         "75.00 جنيه مصري"},
        {123456789, "1,234,567.89 EGP will be deducted from your wallet when you confirm.",
         "سيتم خصم 1,234,567.89 جنيه مصري من محفظتك عند التأكيد.",
         "Additional eSIM line purchased successfully. 1,234,567.89 EGP was deducted.",
         "تم شراء خط eSIM إضافي بنجاح. تم خصم 1,234,567.89 جنيه مصري.", "1,234,567.89 جنيه مصري"},
    };
    for (const Case& c : cases) {
        const MinorUnits m(c.minor);
        {
            LinesLanguage en("en");
            // The sentence opens with an amount wrapped by bidi::ltr, as the third check shows, so
            // it goes through bidi::plain before it is compared with a plain literal.
            EXPECT_EQ(bidi::plain(SimLineCopy::confirmBody(m)), QString::fromUtf8(c.confirmEn));
            EXPECT_EQ(bidi::plain(SimLineCopy::success(m)), QString::fromUtf8(c.successEn));
            EXPECT_TRUE(SimLineCopy::confirmBody(m).startsWith(bidi::ltr(formatMinorUnits(m)))) << "one left-to-right run";
        }
        LinesLanguage ar("ar");
        EXPECT_EQ(bidi::plain(SimLineCopy::confirmBody(m)), QString::fromUtf8(c.confirmAr));
        EXPECT_EQ(bidi::plain(SimLineCopy::success(m)), QString::fromUtf8(c.successAr));
        // Compared as it is, without bidi::plain, so amountEgp must return exactly this text.
        EXPECT_EQ(SimLineCopy::amountEgp(m), QString::fromUtf8(c.amountAr));
    }
}

// --- eSIM numbers ---

TEST(EsimNumberRecordsTest, EntriesAndReservationsAreReadAsAgreed) {
    // An empty number_type falls back to ESIM and an empty region becomes no region, so the screen
    // never has to show a blank for either.
    const auto n = AvailableEsimNumber::tryFromJson(linesJson(R"({"id":"i1","msisdn":" 201000 ","number_type":"","region":""})"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->numberType, QStringLiteral("ESIM"));
    EXPECT_FALSE(n->region);
    EXPECT_EQ(n->displayMsisdn(), QStringLiteral("+201000"));
    // The display form trims the spaces and makes sure of one leading plus: 201000 gains it, and
    // +2010 doesn't get a second.
    EXPECT_EQ(esimNumberDisplay(QStringLiteral(" +2010 ")), QStringLiteral("+2010"));
    EXPECT_FALSE(AvailableEsimNumber::tryFromJson(linesJson(R"({"id":"i1"})")));
    EXPECT_FALSE(AvailableEsimNumber::tryFromJson(linesJson(R"("i1")")));

    // The length is cut down to whole minutes: 10:00:00 to 10:14:59 is 899 seconds, which gives 14
    // and not 15.
    const auto hold = [](const char* json) { return EsimNumberReservation::fromJson(linesJson(json)).holdMinutes(); };
    EXPECT_EQ(hold(R"({"id":"r","inventory_id":"i","msisdn":"2","created_at":"2026-01-01T10:00:00Z","expires_at":"2026-01-01T10:14:59Z"})"), 14);
    // Once confirmed, the hold counts from confirmed_at: 10:00 to 11:00 is 60 minutes, where
    // created_at would have given 120. The extra half second is dropped.
    EXPECT_EQ(hold(R"({"id":"r","inventory_id":"i","msisdn":"2","created_at":"2026-01-01T09:00:00Z","confirmed_at":"2026-01-01T10:00:00Z","expires_at":"2026-01-01T11:00:00.500Z"})"), 60);
    // An end equal to the start gives no length instead of 0, and so does an end that can't be
    // read as a time.
    EXPECT_FALSE(hold(R"({"id":"r","inventory_id":"i","msisdn":"2","created_at":"2026-01-01T10:00:00Z","expires_at":"2026-01-01T10:00:00Z"})"));
    EXPECT_FALSE(hold(R"({"id":"r","inventory_id":"i","msisdn":"2","created_at":"2026-01-01T10:00:00Z","expires_at":"soon"})"));
    // Without inventory_id the reservation can't be tied to a number, so reading it throws, while
    // a listing entry that can't be read only comes back empty.
    EXPECT_THROW(EsimNumberReservation::fromJson(linesJson(R"({"id":"r","msisdn":"2"})")), EsimNumberException);
}

TEST(EsimNumberHttpTest, ListingReservingAndConfirmingMapTheirFailures) {
    auto backend = test_support::startFakeBackend();
    HttpEsimNumberRepository repo(linesClient(*backend));
    backend->on("GET", "/api/v1/activation/numbers",
                FakeReply::json(200, R"({"success":true,"data":{"numbers":[{"id":"a"},{"id":"b","msisdn":"2012"}]}})"));
    const auto list = runTask(repo.listAvailableEsimNumbers());
    // Entry a has no msisdn and is left out, so one unreadable entry doesn't cost the user the
    // whole list. When numbers itself is not a list, as in the next reply, the call fails.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(backend->log().last().query, QByteArray("type=ESIM"));
    backend->on("GET", "/api/v1/activation/numbers", FakeReply::json(200, R"({"success":true,"data":{"numbers":{}}})"));
    EXPECT_EQ(linesCodeOf<EsimNumberException>(repo.listAvailableEsimNumbers()), QStringLiteral("esim_numbers_unavailable"));

    // One reply, three readings. A 403 ends the session for listing and reserving whatever its
    // body says, but confirming looks at the code first: KYC_REQUIRED gives esim_kyc_required, and
    // no code gives esim_confirm_failed. A 401 is session_expired for all three.
    struct Case {
        int status;
        const char* body;
        const char* list;
        // Reserving and confirming each know their own codes. RESERVATION_EXPIRED means something
        // to confirming only, so reserving turns it into esim_reserve_failed, and
        // RESERVATION_ALREADY_ACTIVE works the other way round.
        const char* reserve;
        const char* confirm;
    } cases[] = {
        {403, "{}", "session_expired", "session_expired", "esim_confirm_failed"},
        {401, "{}", "session_expired", "session_expired", "session_expired"},
        {409, R"({"error":{"code":"NUMBER_NOT_FOUND"}})", "esim_numbers_unavailable", "esim_number_not_available", "esim_confirm_failed"},
        {409, R"({"code":"RESERVATION_ALREADY_ACTIVE"})", "esim_numbers_unavailable", "esim_reservation_active", "esim_confirm_failed"},
        {410, R"({"error":"RESERVATION_EXPIRED"})", "esim_numbers_unavailable", "esim_reserve_failed", "esim_reservation_expired"},
        {404, R"({"error":{"code":"RESERVATION_NOT_FOUND"}})", "esim_numbers_unavailable", "esim_reserve_failed", "esim_reservation_not_found"},
        {403, R"({"error":{"code":"KYC_REQUIRED"}})", "session_expired", "session_expired", "esim_kyc_required"},
        {500, "{}", "esim_number_network_error", "esim_number_network_error", "esim_number_network_error"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/activation/numbers", FakeReply::json(c.status, c.body));
        backend->on("POST", "/api/v1/activation/reservations", FakeReply::json(c.status, c.body));
        // The id holds a space on purpose: the target checked after the loop must carry it as %20,
        // so the id has to be encoded before it joins the path.
        backend->on("POST", "/api/v1/activation/reservations/r 1/confirm", FakeReply::json(c.status, c.body));
        EXPECT_EQ(linesCodeOf<EsimNumberException>(repo.listAvailableEsimNumbers()), QString::fromLatin1(c.list)) << c.status << c.body;
        EXPECT_EQ(linesCodeOf<EsimNumberException>(repo.reserveEsimNumber(QStringLiteral("k"), QStringLiteral("i"))), QString::fromLatin1(c.reserve))
            << c.status << c.body;
        EXPECT_EQ(linesCodeOf<EsimNumberException>(repo.confirmReservation(QStringLiteral("r 1"))), QString::fromLatin1(c.confirm))
            << c.status << c.body;
    }
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/activation/reservations/r%201/confirm"));
    // Confirming ran last, so the reservation is the last request but one. Its key goes in the
    // body as idempotency_key, unlike a line purchase, which sends it as a header.
    EXPECT_EQ(json::parse(backend->log()[backend->log().size() - 2].body).value,
              linesJson(R"({"inventory_id":"i","path":"ESIM","idempotency_key":"k"})"));
    backend->on("POST", "/api/v1/activation/reservations",
                FakeReply::json(200, R"({"success":true,"data":{"reservation":{"id":"r","msisdn":"2"}}})"));
    // A success without inventory_id is an error here, although an unreadable purchase still
    // counts as bought: without the full record there is no hold to confirm.
    EXPECT_EQ(linesCodeOf<EsimNumberException>(repo.reserveEsimNumber(QStringLiteral("k"), QStringLiteral("i"))), QStringLiteral("malformed_response"));
}

namespace {

// Reservations succeed unless loseNext is set, and confirmations are scripted, so a test can place
// a failure on either side of the hold. The controller confirms straight after reserving, so each
// hold that succeeds uses up one entry of confirms.
class EsimFakeNumbers : public EsimNumberRepository {
public:
    QStringList reserveKeys;
    QList<std::function<EsimNumberReservation()>> confirms;
    QCoro::Task<std::vector<AvailableEsimNumber>> listAvailableEsimNumbers() override { co_return MockEsimNumberRepository::samples(); }
    bool loseNext = false;
    QCoro::Task<EsimNumberReservation> reserveEsimNumber(QString key, QString inventoryId) override {
        // Key and number are noted together before the possible throw, for example k1/mock-inv-1,
        // so a lost attempt is in the list too.
        reserveKeys << key + QLatin1Char('/') + inventoryId;
        // exchange clears the flag as it reads it, so just one reservation is lost and the retry
        // gets through.
        if (std::exchange(loseNext, false)) throw EsimNumberException(QStringLiteral("esim_network_error"), MoneyOutcome::unknown);
        EsimNumberReservation r;
        r.id = QStringLiteral("res-") + inventoryId;
        r.inventoryId = inventoryId;
        r.msisdn = QStringLiteral("20");
        co_return r;
    }
    QCoro::Task<EsimNumberReservation> confirmReservation(QString) override {
        auto next = confirms.takeFirst();
        co_return next();
    }
};

}  // namespace

TEST(EsimNumberSelectionTest, ARefusalAnotherNumberOrAReloadMintsANewKey) {
    auto numbers = std::make_shared<EsimFakeNumbers>();
    int minted = 0;
    EsimNumberSelectionController c(numbers, std::make_shared<MockSimLineRepository>(), [&] { return QStringLiteral("k%1").arg(++minted); });
    runTask(c.load());
    ASSERT_EQ(c.state().phase, EsimNumberPhase::ready);
    EXPECT_TRUE(c.state().quote);
    // A number outside the loaded list is ignored before a key is minted: the first real press
    // below still gets k1.
    runTask(c.selectNumber(QStringLiteral("not-listed")));
    EXPECT_TRUE(numbers->reserveKeys.isEmpty());
    const auto refuse = [](const char* code) {
        return [code]() -> EsimNumberReservation { throw EsimNumberException(QString::fromLatin1(code)); };
    };
    // Four answers for four holds: two refusals on the first number, an expiry on the second, then
    // a confirmation. The press made while expired reserves nothing and so takes none of them.
    numbers->confirms = {refuse("esim_kyc_required"), refuse("esim_kyc_required"), refuse("esim_reservation_expired"),
                         [] { EsimNumberReservation r; r.id = QStringLiteral("r"); r.msisdn = QStringLiteral("2"); return r; }};
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::selectionError);
    EXPECT_EQ(c.state().numbers.size(), 3u) << "the list stays";
    // The server refused: the same number again is a new hold, under a new key.
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    runTask(c.selectNumber(QStringLiteral("mock-inv-2")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::expired);
    runTask(c.selectNumber(QStringLiteral("mock-inv-2")));  // expired: nothing until reselect
    runTask(c.reselect());
    // The hold under k3 has expired, so the same number is now asked for under k4.
    runTask(c.selectNumber(QStringLiteral("mock-inv-2")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::confirmed);
    EXPECT_EQ(numbers->reserveKeys, (QStringList{"k1/mock-inv-1", "k2/mock-inv-1", "k3/mock-inv-2", "k4/mock-inv-2"}));
}

TEST(EsimNumberSelectionTest, AReservationNotFoundEndsTheHoldEvenAfterALostAnswer) {
    auto numbers = std::make_shared<EsimFakeNumbers>();
    int minted = 0;
    EsimNumberSelectionController c(numbers, std::make_shared<MockSimLineRepository>(), [&] { return QStringLiteral("k%1").arg(++minted); });
    c.useIntents(std::make_shared<MoneyIntents>());
    runTask(c.load());
    // The hold's answer is lost, the retry finds it, and its confirmation is refused.
    numbers->loseNext = true;
    // The reservation throws before the controller has anything to confirm, which is why confirms
    // may still be empty here.
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    numbers->confirms = {[]() -> EsimNumberReservation { throw EsimNumberException(QStringLiteral("esim_reservation_not_found")); },
                         [] { EsimNumberReservation r; r.id = QStringLiteral("r"); r.msisdn = QStringLiteral("2"); return r; }};
    // The lost press may have left a hold on the server, so the retry sends k1 again. This time
    // the hold comes back, and the refused confirmation settles what had been unknown.
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().errorKey, QStringLiteral("esim_reservation_not_found"));
    runTask(c.reselect());
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::confirmed);
    // k1 stands for the lost press and its retry. Not found means there is no hold left to return
    // to, so the press after reselect needs k2.
    EXPECT_EQ(numbers->reserveKeys, (QStringList{"k1/mock-inv-1", "k1/mock-inv-1", "k2/mock-inv-1"}));
}

TEST(EsimNumberSelectionTest, ALostHoldKeepsItsKeyThroughANewLookAtTheList) {
    auto numbers = std::make_shared<EsimFakeNumbers>();
    int minted = 0;
    EsimNumberSelectionController c(numbers, std::make_shared<MockSimLineRepository>(), [&] { return QStringLiteral("k%1").arg(++minted); });
    runTask(c.load());
    numbers->loseNext = true;
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::selectionError);
    // A reload must not drop the key of a lost answer: the server may already hold the number, and
    // a new key would ask for a second hold on it.
    runTask(c.load());
    numbers->confirms = {[] { EsimNumberReservation r; r.id = QStringLiteral("r"); r.msisdn = QStringLiteral("2"); return r; }};
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::confirmed);
    EXPECT_EQ(numbers->reserveKeys, (QStringList{"k1/mock-inv-1", "k1/mock-inv-1"}));
}

// A hold whose answer was lost, pressed again past its key's window, can no longer be checked:
// the user is asked first, "no" sends nothing, and yes reserves the number under a new key.
TEST(EsimNumberSelectionTest, AHoldPastItsWindowAsksBeforeANewOne) {
    auto numbers = std::make_shared<EsimFakeNumbers>();
    int minted = 0;
    EsimNumberSelectionController c(numbers, std::make_shared<MockSimLineRepository>(), [&] { return QStringLiteral("k%1").arg(++minted); });
    auto intents = std::make_shared<MoneyIntents>();
    QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 boot = 1000;
    // The clocks read now and boot by reference, so the test moves time by changing the variables.
    // The third value stays the same throughout, so only time differs between the presses.
    intents->setClock([&] { return now; }, [&] { return boot; }, [] { return QStringLiteral("boot-1"); });
    std::optional<bool> answer = false;
    std::vector<SamePaymentQuestion> asked;
    // Each question is kept so that it can be counted and read, and the reply is whatever answer
    // holds at that moment. It starts as a definite no, which differs from an empty optional.
    intents->setSamePaymentAsk([&](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
        asked.push_back(q);
        co_return answer;
    });
    c.useIntents(intents);
    runTask(c.load());
    numbers->loseNext = true;
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::selectionError);
    EXPECT_TRUE(intents->hasUnknown());

    // Both clocks move by the same step, the window plus 60 seconds, so they agree on the time
    // that has passed. boot counts in milliseconds, hence the factor of 1000.
    now = now.addSecs(MoneyIntents::kKeyKeepSecs + 60);
    boot += (MoneyIntents::kKeyKeepSecs + 60) * 1000;
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].newPayment);
    // The question has to show the number in its display form, with the plus, so that the user can
    // recognise it.
    EXPECT_TRUE(asked[0].words.contains(MockEsimNumberRepository::samples()[0].displayMsisdn())) << asked[0].words.toStdString();
    EXPECT_NE(c.state().errorKey, std::optional<QString>(QStringLiteral("esim_reservation_active")));
    EXPECT_EQ(numbers->reserveKeys.size(), 1);

    // The ask callback captured answer by reference, so this turns the next press into a yes.
    answer = true;
    numbers->confirms = {[] { EsimNumberReservation r; r.id = QStringLiteral("r"); r.msisdn = QStringLiteral("2"); return r; }};
    runTask(c.selectNumber(QStringLiteral("mock-inv-1")));
    EXPECT_EQ(c.state().phase, EsimNumberPhase::confirmed);
    EXPECT_EQ(numbers->reserveKeys, (QStringList{"k1/mock-inv-1", "k2/mock-inv-1"}));
    // Confirming the new hold also settles the lost one, so no unknown outcome is left behind.
    EXPECT_FALSE(intents->hasUnknown());
}

TEST(EsimNumberSelectionTest, TheDevSamplesHoldTheFirstNumberForAnHour) {
    const QDateTime now(QDate(2026, 1, 1), QTime(10, 0), QTimeZone::utc());
    // A fixed clock makes the length of the hold exact instead of dependent on how fast the test
    // runs.
    MockEsimNumberRepository mock([now] { return now; });
    const auto reserved = runTask(mock.reserveEsimNumber(QStringLiteral("k"), QStringLiteral("mock-inv-3")));
    EXPECT_EQ(reserved.id, QStringLiteral("mock-res-mock-inv-3"));
    EXPECT_EQ(reserved.msisdn, MockEsimNumberRepository::samples()[2].msisdn);
    const auto confirmed = runTask(mock.confirmReservation(reserved.id));
    // The reservation keeps the number that was asked for, but the mock's confirmation answers
    // with the first sample even though mock-inv-3 was held.
    EXPECT_EQ(confirmed.msisdn, MockEsimNumberRepository::samples()[0].msisdn);
    EXPECT_EQ(confirmed.holdMinutes(), 60);
}

namespace {

// Counts how often the activation state is loaded, so a refresh shows as a second fetch.
class LinesCountingActivation : public ActivationRepository {
public:
    QCoro::Task<ActivationState> fetchState() override {
        ++fetches;
        co_return ActivationState{};
    }
    int fetches = 0;
};

}  // namespace

TEST(SimLinePurchaseControllerTest, ABoughtLineReloadsTheActivationStateBesideTheWallet) {
    auto activation = std::make_shared<LinesCountingActivation>();
    // The test keeps the concrete type to read fetches, while the container gets the same object
    // through its base type.
    di::ProviderContainer c({activationRepositoryProvider.overrideWithValue(std::shared_ptr<ActivationRepository>(activation))});
    // The home's activation card watches the state while the purchase runs.
    auto watch = c.listen<di::AsyncValue<ActivationState>>(activationStateControllerProvider, [](const auto*, const auto&) {});
    // The first load has to finish before the refresh, or the second fetch could not be told from
    // a late first one.
    ASSERT_TRUE(test_support::spinUntil([&] { return c.read(activationStateControllerProvider).hasData(); }));
    EXPECT_EQ(activation->fetches, 1);
    // The provider holds a callable: read fetches it, and the last pair of parentheses runs it as
    // a bought line would.
    c.read(simLinePurchasedRefreshProvider)();
    // The reload runs asynchronously, so the test waits for the count instead of checking it at
    // once.
    ASSERT_TRUE(test_support::spinUntil([&] { return activation->fetches == 2; }));
}
