/*
 * Runs the HTTP collect repository against a local fake server and checks both sides of the
 * exchange: what a call puts on the wire, and what the caller gets back. A test scripts a reply on
 * the backend, runs the repository task to its end, then compares the result, the error code or
 * the logged request. Failures are compared as plain strings, which lets one table mix server
 * codes, transport failures and reader type errors. The last test leaves the server out and checks
 * which repository the providers choose for the dev and staging environments.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// Gives each test its own backend and a repository pointed at it. gtest builds a new fixture
// object per test, so replies scripted in one test are not there in the next.
class CollectHttpTest : public ::testing::Test {
protected:
    // The order matters: the repository needs the base address, which is known once the backend
    // has started.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpMerchantCollectRepository>(sharedClientFor(backend->baseUrl()));
    }
    // Runs the task and turns its outcome into one string: the code of a data exception, a marker
    // for a type error, or a marker for success. The result value is dropped. Other exceptions are
    // not caught, so they fail the test instead of passing as a code.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const MerchantDataException& e) {
            return e.code();
        } catch (const MerchantReadError&) {
            return QStringLiteral("(type error)");
        }
        return QStringLiteral("(none)");
    }
    // Members are destroyed in reverse order, so the fixture lets go of the repository before the
    // backend it talks to.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpMerchantCollectRepository> repo;
};

// The space in the phone makes the encoding visible: it becomes 010%201 in a query and stays "010
// 1" in a JSON body.
const ClientKey kCollectBoth{QStringLiteral("u1"), QStringLiteral("010 1")};
const ClientKey kCollectPhone{std::nullopt, QStringLiteral("010")};
// Both parts are absent, which gives the body {}. A phone that is present but empty is a different
// key and is sent as "".
const ClientKey kCollectNeither{};

}  // namespace

TEST_F(CollectHttpTest, FailuresBecomeOneCodeAndTypeErrorsPassThrough) {
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // Without a usable code in the reply the HTTP status decides: 404 gives not_found and 500
    // gives unavailable, also when the code is empty or the error is not an object. A real code
    // wins over the status, as NO_CREDITS does over 500. A 200 whose data is missing or a list is
    // malformed, while a balance sent as text gets as far as the field reader and surfaces as a
    // type error.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(500, "{}"), "unavailable"},
        {FakeReply::json(404, R"({"success":false,"error":{"code":""}})"), "not_found"},
        {FakeReply::json(500, R"({"success":false,"error":{"code":""}})"), "unavailable"},
        {FakeReply::json(500, R"({"success":false,"error":{"code":"NO_CREDITS"}})"), "NO_CREDITS"},
        {FakeReply::json(404, R"({"success":false,"error":"nope"})"), "not_found"},
        {FakeReply::json(200, R"({"success":true,"data":[{"balance":1}]})"), "malformed"},
        {FakeReply::json(200, R"({"success":true})"), "malformed"},
        {FakeReply::json(200, R"({"success":true,"data":{"balance":"12"}})"), "(type error)"},
    };
    for (const Case& k : cases) {
        backend->queue("GET", "/api/v1/merchant/credits", k.reply);
        EXPECT_EQ(codeOf(repo->fetchCredits()), QString::fromLatin1(k.code)) << k.code;
    }
    // Here no HTTP reply arrives at all, and the caller must see the same code as for a plain 500.
    backend->on("GET", "/api/v1/merchant/credits", FakeReply::drop());
    EXPECT_EQ(codeOf(repo->fetchCredits()), QStringLiteral("unavailable"));
}

TEST_F(CollectHttpTest, EveryRequestCarriesItsPathQueryAndBodyInKeyOrder) {
    // One reply has to satisfy every call in the table. The invoice object is there for the send
    // call, which rejects a reply without it.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"invoice":{},"id":"x"}})"); });
    struct Case {
        // Held as a function, not as a task, so that the request starts inside the loop, after the
        // log has been cleared.
        std::function<QCoro::Task<void>()> call;
        const char* method;
        const char* target;
        const char* body;
    };
    // Takes the task by value so that it lives in this coroutine's frame until it finishes, and
    // drops the result so calls with different result types fit one table. The lambda captures
    // nothing, so the coroutine does not depend on the lambda object.
    auto run = [](auto task) -> QCoro::Task<void> {
        co_await std::move(task);
    };
    // Bodies are compared as bytes, so key order counts. Absent optional fields are left out
    // instead of sent as null, and an id is encoded as one path segment: "a/b" becomes a%2Fb. The
    // customer card takes userId and phone in its query, where health and statement take clientId
    // and clientPhone.
    const Case cases[] = {
        {[&] { return run(repo->fetchInvoices()); }, "GET", "/api/v1/merchant/invoices?limit=50", ""},
        {[&] { return run(repo->createInvoice(150000, QStringLiteral("Fix"), std::nullopt, std::nullopt)); }, "POST", "/api/v1/merchant/invoices",
         R"({"description":"Fix","amountMinor":150000,"currency":"EGP"})"},
        {[&] { return run(repo->createInvoice(5, QStringLiteral("Fix"), QStringLiteral("Mona"), QStringLiteral("010"))); }, "POST",
         "/api/v1/merchant/invoices", R"({"description":"Fix","amountMinor":5,"currency":"EGP","buyerName":"Mona","buyerPhone":"010"})"},
        {[&] { return run(repo->sendInvoice(QStringLiteral("inv 1"), SendChannel::smsCorvel, QStringLiteral("send-key"))); }, "POST", "/api/v1/merchant/invoices/inv%201/send",
         R"({"channel":"SMS_CORVEL","expiryHours":48})"},
        {[&] { return run(repo->cancelInvoice(QStringLiteral("a/b"))); }, "DELETE", "/api/v1/merchant/invoices/a%2Fb", ""},
        {[&] { return run(repo->fetchPlan(QStringLiteral("plan1"))); }, "GET", "/api/v1/merchant/instalments/plan1", ""},
        {[&] { return run(repo->markInstalmentPaid(QStringLiteral("i3"))); }, "POST", "/api/v1/merchant/instalments/schedule/i3/pay", "{}"},
        {[&] { return run(repo->remindInstalment(QStringLiteral("i3"), SendChannel::whatsappMerchant)); }, "POST",
         "/api/v1/merchant/instalments/schedule/i3/remind", R"({"channel":"WHATSAPP_MERCHANT"})"},
        {[&] { return run(repo->fetchClientHealth(kCollectBoth)); }, "GET", "/api/v1/merchant/clients/health?clientId=u1&clientPhone=010%201", ""},
        {[&] { return run(repo->fetchClientStatement(kCollectPhone)); }, "GET", "/api/v1/merchant/clients/statement?clientPhone=010", ""},
        {[&] { return run(repo->fetchClientCard(kCollectPhone)); }, "GET", "/api/v1/merchant/customers/card?phone=010", ""},
        {[&] { return run(repo->fetchClientCard(kCollectBoth)); }, "GET", "/api/v1/merchant/customers/card?userId=u1&phone=010%201", ""},
        {[&] { return run(repo->addClientNote(QStringLiteral("pays late"), kCollectBoth)); }, "POST", "/api/v1/merchant/customers/notes",
         R"({"note":"pays late","clientUserId":"u1","clientPhone":"010 1"})"},
        {[&] { return run(repo->createLabel(QStringLiteral("VIP"), QStringLiteral("#4DD2B5"))); }, "POST", "/api/v1/merchant/labels",
         R"({"name":"VIP","colorHex":"#4DD2B5"})"},
        {[&] { return run(repo->assignLabel(QStringLiteral("l1"), kCollectNeither)); }, "POST", "/api/v1/merchant/labels/l1/assign", "{}"},
        {[&] { return run(repo->assignLabel(QStringLiteral("l1"), ClientKey{std::nullopt, QString()})); }, "POST",
         "/api/v1/merchant/labels/l1/assign", R"({"clientPhone":""})"},
        {[&] { return run(repo->removeLabel(QStringLiteral("l1"), kCollectBoth)); }, "DELETE",
         "/api/v1/merchant/labels/l1/assign?clientId=u1&clientPhone=010%201", ""},
    };
    for (const Case& k : cases) {
        backend->clearLog();
        runTask(k.call());
        // Must stop the case here, because back() below needs an entry. Exactly one entry also
        // shows that the call made no extra request.
        ASSERT_EQ(backend->log().size(), 1) << k.target;
        const FakeRequest& r = backend->log().back();
        EXPECT_EQ(r.method, QByteArray(k.method)) << k.target;
        EXPECT_EQ(r.target, QByteArray(k.target));
        EXPECT_EQ(r.body, QByteArray(k.body)) << k.target;
        // Only the paid message carries a key.
        if (QByteArray(k.target).endsWith("/send"))
            EXPECT_EQ(r.header("Idempotency-Key").value_or(QByteArray()), QByteArray("send-key")) << k.target;
        else
            EXPECT_FALSE(r.header("Idempotency-Key")) << k.target;
    }
}

TEST_F(CollectHttpTest, ReplyShapesOfSendRemindAndLists) {
    // A send reply must hold the invoice object: a link alone is malformed. The link itself is
    // optional and stays unset when absent.
    backend->queue("POST", "/api/v1/merchant/invoices/i1/send", FakeReply::json(200, R"({"success":true,"data":{"deepLink":"https://x/i"}})"));
    EXPECT_EQ(codeOf(repo->sendInvoice(QStringLiteral("i1"), SendChannel::manual, QStringLiteral("send-key"))), QStringLiteral("malformed"));
    backend->queue("POST", "/api/v1/merchant/invoices/i1/send",
                   FakeReply::json(200, R"({"success":true,"data":{"invoice":{"id":"i1"},"deepLink":"https://x/i"}})"));
    EXPECT_EQ(runTask(repo->sendInvoice(QStringLiteral("i1"), SendChannel::manual, QStringLiteral("send-key"))).deepLink, QStringLiteral("https://x/i"));
    backend->queue("POST", "/api/v1/merchant/invoices/i1/send", FakeReply::json(200, R"({"success":true,"data":{"invoice":{}}})"));
    EXPECT_FALSE(runTask(repo->sendInvoice(QStringLiteral("i1"), SendChannel::manual, QStringLiteral("send-key"))).deepLink);

    // The reminder count is read leniently: null data, a list or a missing field gives 0, and 3.0
    // gives 3.
    const std::pair<const char*, qint64> reminds[] = {{R"({"data":null})", 0}, {R"({"data":[4]})", 0}, {R"({"data":{"reminderCount":3.0}})", 3},
                                                      {R"({"data":{}})", 0}};
    for (const auto& [reply, count] : reminds) {
        backend->queue("POST", "/api/v1/merchant/instalments/schedule/i3/remind", FakeReply::json(200, reply));
        EXPECT_EQ(runTask(repo->remindInstalment(QStringLiteral("i3"), SendChannel::smsCorvel)), count) << reply;
    }
    // Entries that are not objects are skipped, so three entries with a bare 1 in the middle give
    // two invoices.
    backend->queue("GET", "/api/v1/merchant/invoices", FakeReply::json(200, R"({"success":true,"data":{"invoices":[{"id":"a"},1,{"id":"b"}]}})"));
    EXPECT_EQ(runTask(repo->fetchInvoices()).size(), 2u);
    backend->queue("GET", "/api/v1/merchant/labels", FakeReply::json(200, R"({"success":true,"data":{"labels":[{"id":"l1","color_hex":"#E59B47"}]}})"));
    const std::vector<ClientLabel> labels = runTask(repo->fetchLabels());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].colorHex, QStringLiteral("#E59B47"));
    // A single plan has to be an object, so a list is an error here and not an empty result.
    backend->queue("GET", "/api/v1/merchant/instalments/p", FakeReply::json(200, R"({"success":true,"data":[]})"));
    EXPECT_EQ(codeOf(repo->fetchPlan(QStringLiteral("p"))), QStringLiteral("malformed"));
}

TEST_F(CollectHttpTest, IdsAreOneSegmentAndEmptyOnesAreRefusedUnsent) {
    // In a URL path "." and ".." are dot segments that resolve to another path, and an empty id
    // leaves a segment blank, so the request would no longer name the intended record.
    const std::function<QString()> calls[] = {
        [&] { return codeOf(repo->sendInvoice(QString(), SendChannel::manual, QStringLiteral("send-key"))); },
        [&] { return codeOf(repo->cancelInvoice(QStringLiteral(".."))); },
        [&] { return codeOf(repo->fetchPlan(QStringLiteral("."))); },
        [&] { return codeOf(repo->markInstalmentPaid(QString())); },
        [&] { return codeOf(repo->remindInstalment(QStringLiteral(".."), SendChannel::manual)); },
        [&] { return codeOf(repo->assignLabel(QString(), kCollectPhone)); },
        [&] { return codeOf(repo->removeLabel(QStringLiteral(".."), kCollectPhone)); },
    };
    for (const auto& call : calls) EXPECT_EQ(call(), QStringLiteral("unavailable"));
    // The code is the same as for an unreachable server, so this empty log is what shows that
    // nothing was sent.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(CollectHttpTest, AWriteOverADroppedConnectionIsSentOnce) {
    backend->on("POST", "/api/v1/merchant/instalments/schedule/i3/pay", FakeReply::drop());
    EXPECT_EQ(codeOf(repo->markInstalmentPaid(QStringLiteral("i3"))), QStringLiteral("unavailable"));
    // After a drop the client cannot know whether the write arrived. A silent retry could record
    // the payment twice, so the failure goes to the caller after one attempt.
    EXPECT_EQ(backend->count("POST", "/api/v1/merchant/instalments/schedule/i3/pay"), 1);
}

TEST(CollectProvidersTest, DevAnswersFromTheSamplesAndStagingSpeaksHttp) {
    di::ProviderContainer dev({appConfigProvider.overrideWithValue(AppConfig("http://127.0.0.1:9", AppEnv::dev, false, false, false))});
    EXPECT_TRUE(std::dynamic_pointer_cast<MockMerchantCollectRepository>(dev.read(merchantCollectRepositoryProvider)));
    const std::shared_ptr<MerchantCollectRepository> mock = dev.read(merchantCollectRepositoryProvider);
    EXPECT_EQ(runTask(mock->fetchCredits()).balance, 12);
    EXPECT_FALSE(runTask(mock->sendInvoice(QStringLiteral("i"), SendChannel::manual, QStringLiteral("send-key"))).deepLink);
    EXPECT_TRUE(runTask(mock->sendInvoice(QStringLiteral("i"), SendChannel::smsCorvel, QStringLiteral("send-key"))).deepLink);
    EXPECT_EQ(runTask(mock->remindInstalment(QStringLiteral("i"), SendChannel::smsCorvel)), 2);
    EXPECT_EQ(runTask(mock->fetchPlan(QStringLiteral("any"))).schedule.size(), 4u);
    di::ProviderContainer staging({appConfigProvider.overrideWithValue(AppConfig("http://127.0.0.1:9", AppEnv::staging, false, false, false))});
    // Only the type is checked; no call is made, so the configured address does not have to
    // answer.
    EXPECT_TRUE(std::dynamic_pointer_cast<HttpMerchantCollectRepository>(staging.read(merchantCollectRepositoryProvider)));
}
