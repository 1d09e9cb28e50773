/*
 * Runs both API repositories against a local fake backend and checks the requests they send and
 * how they turn replies into records or exceptions. The fixture starts the backend and gives both
 * repositories the same client; a test then sets the fallback reply, runs an operation to its end
 * with runTask, and looks at the request log or the outcome. The last test needs no backend: it
 * checks that the built-in samples leave typed words alone when the language changes.
 */
#include <gtest/gtest.h>

#include "app/core/network/http_types.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "freelance_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Gives each test its own backend and repositories, so neither the log nor the fallback reply
// carries over from one test to the next.
class FreelanceRepositoryTest : public ::testing::Test {
public:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        // The client needs the backend's address, so the backend has to be running before this
        // line.
        auto client = freelance_test::freelanceClient(backend->baseUrl());
        repo = std::make_shared<ApiFreelancerRepository>(client);
        deals = std::make_shared<ApiFreelanceDealRepository>(client);
        // This default reply carries both an id and a tradeId, so one answer lets creating,
        // accepting and opening a deal succeed in the request-shape test.
        answer(R"({"success":true,"data":{"id":"new-1","tradeId":"t-9"}})");
    }
    // Replaces the reply given to later requests. The bytes are copied and captured by value
    // because the handler is kept by the backend and runs after this call has returned.
    void answer(const char* body, int status = 200) {
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    // Needs at least one logged request, since back() on an empty log is undefined; callers check
    // the log's size first.
    const FakeRequest& last() const { return backend->log().back(); }

    // Declared before the repositories and therefore destroyed after them, so they are released
    // while the backend still exists.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiFreelancerRepository> repo;
    std::shared_ptr<ApiFreelanceDealRepository> deals;
};

// Runs an operation and returns the code of the exception type E that it throws, or "(none)" when
// it completes. An exception of another type passes through and fails the test, so the caller also
// pins which type is thrown.
template <class E>
QString freelanceCodeOf(const std::function<QCoro::Task<void>()>& op) {
    try {
        // The callers' lambdas are coroutines whose captures live in the lambda object, not in the
        // coroutine frame. That object is held by op, which stays alive until runTask has
        // finished.
        runTask(op());
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

}  // namespace

TEST_F(FreelanceRepositoryTest, EveryOperationSendsItsShape) {
    using T = FreelanceRepositoryTest;
    // One row for each operation, with the exact request it must produce. Ids are percent-encoded
    // as a single path segment: "q/1" becomes q%2F1 and "s?1" becomes s%3F1, so a slash or
    // question mark in an id cannot change the route.
    struct Case {
        const char* name;
        // Takes the fixture as a parameter instead of capturing it. In the rows the task is first
        // stored in x, so temporary arguments are gone before the co_await, and the operation must
        // own whatever it still needs by then.
        std::function<QCoro::Task<void>(T&)> run;
        const char* method;
        const char* target;
        const char* body;  // exact, or null for none
    } cases[] = {
        {"quotes", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchQuotes(); co_await std::move(x); }, "GET", "/api/v1/freelancer/quotes?role=freelancer", nullptr},
        {"for me", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchQuotesForMe(); co_await std::move(x); }, "GET", "/api/v1/freelancer/quotes?role=client", nullptr},
        {"create", [](T& t) -> QCoro::Task<void> { auto x = t.repo->createQuote({"KX-7Q4M2B", "Logo", 250, std::nullopt, true}); co_await std::move(x); },
         "POST", "/api/v1/freelancer/quotes", R"({"clientPublicAccountId":"KX-7Q4M2B","title":"Logo","amountMinor":250,"negotiable":true})"},
        {"send", [](T& t) -> QCoro::Task<void> { auto x = t.repo->sendQuote("q/1"); co_await std::move(x); }, "POST", "/api/v1/freelancer/quotes/q%2F1/send", ""},
        {"detail", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchQuote("q 1"); co_await std::move(x); }, "GET", "/api/v1/freelancer/quotes/q%201", nullptr},
        {"eligibility", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchEligibility("q1"); co_await std::move(x); }, "GET", "/api/v1/freelancer/quotes/q1/eligibility", nullptr},
        {"accept", [](T& t) -> QCoro::Task<void> { auto x = t.repo->acceptQuote("q1"); co_await std::move(x); }, "POST", "/api/v1/freelancer/quotes/q1/accept", ""},
        {"reject", [](T& t) -> QCoro::Task<void> { auto x = t.repo->rejectQuote("q1"); co_await std::move(x); }, "POST", "/api/v1/freelancer/quotes/q1/reject", "{}"},
        {"services", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchServices(); co_await std::move(x); }, "GET", "/api/v1/freelancer/services", nullptr},
        {"new service", [](T& t) -> QCoro::Task<void> { auto x = t.repo->createService({"Logo", std::nullopt, 0, std::nullopt, true}); co_await std::move(x); },
         "POST", "/api/v1/freelancer/services", R"({"name":"Logo","priceMinor":0,"status":"ACTIVE"})"},
        {"edit service", [](T& t) -> QCoro::Task<void> { ServiceEdit e; e.status = "PAUSED"; auto x = t.repo->updateService("s?1", e); co_await std::move(x); },
         "PUT", "/api/v1/freelancer/services/s%3F1", R"({"status":"PAUSED"})"},
        {"portfolio", [](T& t) -> QCoro::Task<void> { auto x = t.repo->fetchPortfolio(); co_await std::move(x); }, "GET", "/api/v1/freelancer/portfolio", nullptr},
        {"deliverables", [](T& t) -> QCoro::Task<void> { auto x = t.deals->list("d#1"); co_await std::move(x); }, "GET", "/api/v1/freelancer/deals/d%231/deliverables", nullptr},
        {"submit", [](T& t) -> QCoro::Task<void> { auto x = t.deals->submit("d1", "NOTE", std::nullopt, QString("n"), std::nullopt); co_await std::move(x); },
         "POST", "/api/v1/freelancer/deals/d1/deliverables", R"({"kind":"NOTE","note":"n"})"},
        {"revision", [](T& t) -> QCoro::Task<void> { auto x = t.deals->requestRevision("v1", "Brighter"); co_await std::move(x); },
         "POST", "/api/v1/freelancer/deliverables/v1/revisions", R"({"reason":"Brighter"})"},
        {"open deal", [](T& t) -> QCoro::Task<void> { auto x = t.deals->openDeal("q1"); co_await std::move(x); }, "POST", "/api/v1/freelancer/quotes/q1/convert", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of earlier rows, so the count below covers this operation alone.
        backend->clearLog();
        runTask(c.run(*this));
        // Exactly one request is allowed, and the assertion also guards last() against an empty
        // log.
        ASSERT_EQ(backend->log().size(), 1u);
        EXPECT_EQ(last().method, QByteArray(c.method));
        EXPECT_EQ(last().target, QByteArray(c.target));
        // A null body skips the comparison, while "" demands an empty body. That difference keeps
        // send and accept, which post nothing, apart from reject and open deal, which post {}.
        if (c.body) { EXPECT_EQ(last().body, QByteArray(c.body)); }
    }
    // Ids that would name another route are never sent.
    backend->clearLog();
    // Encoding would not help with "..", because dots need no escaping, so the id is refused
    // before a request is made. The refusal carries the general failure code of its side:
    // "unavailable" here, "network" for deals.
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->fetchQuote(".."); co_await std::move(x); }), "unavailable");
    EXPECT_EQ(freelanceCodeOf<FreelanceDealException>([&]() -> QCoro::Task<void> { auto x = deals->list(""); co_await std::move(x); }), "network");
    EXPECT_TRUE(backend->log().empty());
}

TEST_F(FreelanceRepositoryTest, TheTwoFailureMappings) {
    // The freelancer side takes a non-empty code inside "error", else not_found for 404, else
    // unavailable. The deal side accepts even an empty code there, then tries a top-level "code",
    // then not_found for 404, else network. With 422, a numeric inner code and "TOP" outside, the
    // first gives unavailable and the second TOP.
    struct Case {
        const char* body;
        int status;
        const char* freelancer;
        const char* deal;
    } cases[] = {
        {R"({"success":false,"error":{"code":"FREELANCER_NOT_FOUND"}})", 400, "FREELANCER_NOT_FOUND", "FREELANCER_NOT_FOUND"},
        {R"({"success":false,"error":{"code":""}})", 404, "not_found", ""},
        {R"({"code":"X"})", 409, "unavailable", "X"},
        {R"({"error":{"code":5},"code":"TOP"})", 422, "unavailable", "TOP"},
        {R"({"error":{"code":5}})", 404, "not_found", "not_found"},
        {R"({})", 500, "unavailable", "network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        answer(c.body, c.status);
        // Both calls meet the same reply, so a difference in the codes comes from the mappings
        // alone.
        EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->fetchServices(); co_await std::move(x); }),
                  QString::fromLatin1(c.freelancer));
        EXPECT_EQ(freelanceCodeOf<FreelanceDealException>([&]() -> QCoro::Task<void> { auto x = deals->list("d1"); co_await std::move(x); }),
                  QString::fromLatin1(c.deal));
    }
    // The connection is dropped without a reply, so there is neither a status nor a body to read,
    // and both sides fall back to their general code.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->fetchQuotes(); co_await std::move(x); }), "unavailable");
    EXPECT_EQ(freelanceCodeOf<FreelanceDealException>([&]() -> QCoro::Task<void> { auto x = deals->openDeal("q1"); co_await std::move(x); }), "network");
}

TEST_F(FreelanceRepositoryTest, RepliesWithoutWhatTheCallNeeds) {
    // An empty id counts as a missing one, so creating something fails even though the reply
    // reports success.
    answer(R"({"success":true,"data":{"id":""}})");
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->createQuote({"KX-7Q4M2B", "T", 1, std::nullopt, false}); co_await std::move(x); }),
              "malformed");
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->createService({"N", std::nullopt, std::nullopt, std::nullopt, true}); co_await std::move(x); }),
              "malformed");
    // The reply names no trade either, and opening a deal has to yield one.
    EXPECT_EQ(freelanceCodeOf<FreelanceDealException>([&]() -> QCoro::Task<void> { auto x = deals->openDeal("q1"); co_await std::move(x); }), "malformed");
    // Accepting without a deal id is no failure.
    EXPECT_FALSE(runTask(repo->acceptQuote("q1")));
    // A detail and an eligibility are single objects, so a list in their place is malformed, where
    // the list calls would simply skip the unusable entry.
    answer(R"({"success":true,"data":[1]})");
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->fetchQuote("q1"); co_await std::move(x); }), "malformed");
    EXPECT_EQ(freelanceCodeOf<FreelancerException>([&]() -> QCoro::Task<void> { auto x = repo->fetchEligibility("q1"); co_await std::move(x); }), "malformed");
    answer(R"({"success":true,"data":null})");
    // Null data means that there is no portfolio yet: the result is empty and nothing is thrown.
    EXPECT_FALSE(runTask(repo->fetchPortfolio()));
    // Deliverables come only as a bare list.
    answer(R"({"success":true,"data":{"items":[{"id":"d1"}]}})");
    // The quote and service lists are also found under "items", but here that shape gives an empty
    // result without an error.
    EXPECT_TRUE(runTask(deals->list("d1")).empty());
    answer(R"({"success":true,"data":[{"id":"d1","submitted_by":"u1"},"x"]})");
    const auto work = runTask(deals->list("d1"));
    // The text entry is skipped and one deliverable is left; the assertion protects the index
    // below.
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0].submittedBy, QString("u1"));
    // A field of another kind fails the call unchanged, not as a feature code.
    answer(R"({"success":true,"data":{"quotes":[{"title":5}]}})");
    EXPECT_THROW(runTask(repo->fetchQuotes()), FreelanceReadError);
}

// Good and bad replies through the real exchange: amounts "as text" keep the digits of a number
// or a text alike (a fraction too), day counts are numbers whose fraction is cut, flags are
// JSON booleans only, and a value of another kind fails the call as a read error, never as a
// feature code.
TEST_F(FreelanceRepositoryTest, RepliesReadAsTheRecordsSay) {
    using T = FreelanceRepositoryTest;
    // Reads the first row through the repository. The deduced return type is a value, so the row
    // is copied out before the temporary list is destroyed. The rows below capture this lambda by
    // reference, so it has to outlive them.
    const auto service = [](T& t) { return runTask(t.repo->fetchServices()).at(0); };
    const auto quote = [](T& t) { return runTask(t.repo->fetchQuotes()).at(0); };
    struct Case {
        const char* data;  // the reply's data
        // Gives the field as text, so amounts, counts and flags can share one table; a flag shows
        // as "0" or "1". Rows that dereference an optional rely on the value being there, or on
        // the read throwing before the dereference.
        std::function<QString(T&)> read;
        const char* expected;  // null: the call fails with a read error
    } cases[] = {
        // an integer sent as a number or as text
        {R"({"services":[{"price_minor":150000}]})", [&](T& t) { return *service(t).priceMinor; }, "150000"},
        {R"({"services":[{"price_minor":"150000"}]})", [&](T& t) { return *service(t).priceMinor; }, "150000"},
        {R"({"quotes":[{"amount_minor":"250000"}]})", [&](T& t) { return *quote(t).amountMinor; }, "250000"},
        {R"({"quotes":[{"amountMinor":123456789012345678901234}]})", [&](T& t) { return *quote(t).amountMinor; }, "123456789012345678901234"},
        {R"({"services":[{"id":42}]})", [&](T& t) { return service(t).id; }, "42"},
        {R"({"quotes":[{"id":"q-7"}]})", [&](T& t) { return quote(t).id; }, "q-7"},
        // a fraction: kept as its text in an amount, cut to its whole part in a day count
        {R"({"quotes":[{"amount_minor":12.5}]})", [&](T& t) { return *quote(t).amountMinor; }, "12.5"},
        {R"({"services":[{"est_duration_days":2.7}]})", [&](T& t) { return QString::number(*service(t).estDurationDays); }, "2"},
        {R"({"services":[{"estDurationDays":3}]})", [&](T& t) { return QString::number(*service(t).estDurationDays); }, "3"},
        // missing values take their defaults
        {R"({"services":[{}]})", [&](T& t) { return service(t).currency; }, "EGP"},
        {R"({"services":[{}]})", [&](T& t) { return QString::number(service(t).priceMinor.has_value()); }, "0"},
        {R"({"quotes":[{"negotiable":"true"}]})", [&](T& t) { return QString::number(quote(t).negotiable); }, "0"},
        {R"({"quotes":[{"negotiable":1}]})", [&](T& t) { return QString::number(quote(t).negotiable); }, "0"},
        {R"({"quotes":[{"negotiable":true}]})", [&](T& t) { return QString::number(quote(t).negotiable); }, "1"},
        // bad values
        {R"({"services":[{"est_duration_days":"3"}]})", [&](T& t) { return QString::number(*service(t).estDurationDays); }, nullptr},
        {R"({"services":[{"est_duration_days":true}]})", [&](T& t) { return QString::number(*service(t).estDurationDays); }, nullptr},
        {R"({"services":[{"name":5}]})", [&](T& t) { return *service(t).name; }, nullptr},
        {R"({"services":[{"currency":["EGP"]}]})", [&](T& t) { return service(t).currency; }, nullptr},
        {R"({"quotes":[{"title":5}]})", [&](T& t) { return *quote(t).title; }, nullptr},
        {R"({"quotes":[{"status":true}]})", [&](T& t) { return *quote(t).status; }, nullptr},
        {R"({"quotes":[{"validity_ends_at":20260101}]})", [&](T& t) { return *quote(t).validityEndsAt; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // The row's data is pasted in unparsed, so the 24-digit number reaches the client exactly
        // as written, with no rounding through a number type.
        const QByteArray body = QByteArray(R"({"success":true,"data":)") + c.data + "}";
        backend->fallback([body](const FakeRequest&) { return FakeReply::json(200, body); });
        // A value must be read when one is expected; the rows with null go on to the block below
        // and must throw.
        if (c.expected) {
            EXPECT_EQ(c.read(*this), QString::fromUtf8(c.expected));
            continue;
        }
        try {
            c.read(*this);
            // Reached when nothing was thrown, which is a failure for these rows.
            ADD_FAILURE() << "read without a failure";
        } catch (const FreelanceReadError&) {
        } catch (const FreelancerException& e) {
            // Catching this type separately gives a message that shows the code; an exception of
            // another type would leave the test and be reported by the framework.
            ADD_FAILURE() << "failed as the feature code " << e.code().toStdString();
        }
    }
}

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/freelance/data/freelance_samples.h"

namespace {

// The samples follow the language shown, but what the user typed stays as written, even a
// title or service name that reads exactly like one of the samples' own words.
TEST(FreelanceSampleBackendTest, TypedWordsStayAsWrittenAcrossALanguageSwitch) {
    // The language is set through a static call, not passed to the samples, so they have to look
    // it up themselves after the switch.
    RuntimeLocalizations::use(QStringLiteral("en"));
    FreelanceSampleBackend samples;
    QuoteDraft draft;
    draft.clientPublicAccountId = QStringLiteral("KX-7Q4M2B");
    draft.title = QStringLiteral("Logo design");
    draft.amountMinor = 50000;
    draft.description = QStringLiteral("Three proposals and two revisions");
    // The returned id is kept to find this quote again later, because its title alone would not
    // tell it from a sample.
    const QString id = runTask(samples.createQuote(draft));
    ServiceDraft service;
    service.name = QStringLiteral("Logo design");
    const QString serviceId = runTask(samples.createService(service));

    RuntimeLocalizations::use(QStringLiteral("ar"));
    const std::vector<FreelancerQuote> quotes = runTask(samples.fetchQuotes());
    // front() on an empty list is undefined, so the test stops here if nothing came back.
    ASSERT_FALSE(quotes.empty());
    // The newly created quote stands at the head of the list, before the samples.
    EXPECT_EQ(quotes.front().id, id);
    EXPECT_EQ(quotes.front().title, QStringLiteral("Logo design"));
    // The detail is fetched as well because it carries the description, which the list rows are
    // not checked for.
    const QuoteDetail detail = runTask(samples.fetchQuote(id));
    EXPECT_EQ(detail.quote.title, QStringLiteral("Logo design"));
    EXPECT_EQ(detail.description, QStringLiteral("Three proposals and two revisions"));
    for (const FreelancerService& s : runTask(samples.fetchServices())) {
        // The two checks are a pair: the typed name stays English while the sample with id s-1
        // turns Arabic, which proves that the switch took effect in the same list.
        if (s.id == serviceId) { EXPECT_EQ(s.name, QStringLiteral("Logo design")); }
        if (s.id == u"s-1") { EXPECT_EQ(s.name, QStringLiteral(u"تصميم شعار")) << "a sample's own words follow the language"; }
    }
}

}  // namespace
