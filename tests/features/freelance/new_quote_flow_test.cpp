/*
 * Drives NewQuoteFlow against a repository that keeps everything in memory and logs its create and
 * send calls. Each press runs one submit to its end; the tests then compare the call log, the
 * texts passed to the say callback and the counters raised by the invalidation callback and the
 * finished signal. The rule behind most cases is that a created quote is never created twice: once
 * it exists the flow is locked, and later presses deal with that quote only.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "app/features/freelance/presentation/new_quote_flow.h"
#include "freelance_test_support.h"
#include "support/run_task.h"

using freelance_test::FreelanceLanguage;
using test_support::runTask;

namespace {

// Records the calls; creates and sends fail while told to.
class QuoteFlowRepository : public FreelancerRepository {
public:
    QStringList calls;
    std::optional<QuoteDraft> lastDraft;
    std::exception_ptr createFails;
    // Counts down, so 1 means the first send fails and the second goes through.
    int sendFailures = 0;
    bool slow = false;

    QCoro::Task<QString> createQuote(QuoteDraft draft) override {
        calls << QStringLiteral("create");
        // Stored ahead of the failure check, so a refused create still leaves its draft here.
        lastDraft = draft;
        // The pause suspends the coroutine in the middle of the request, which gives a test time
        // to destroy the flow.
        if (slow) co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (createFails) std::rethrow_exception(createFails);
        co_return QStringLiteral("q-9");
    }
    QCoro::Task<> sendQuote(QString id) override {
        calls << QStringLiteral("send ") + id;
        if (sendFailures > 0) {
            --sendFailures;
            throw FreelancerException(QStringLiteral("unavailable"));
        }
        co_return;
    }
    // These only satisfy the interface. They log nothing, so the call list holds creates and sends
    // alone.
    QCoro::Task<std::vector<FreelancerQuote>> fetchQuotes() override { co_return std::vector<FreelancerQuote>{}; }
    QCoro::Task<std::vector<FreelancerQuote>> fetchQuotesForMe() override { co_return std::vector<FreelancerQuote>{}; }
    QCoro::Task<QuoteDetail> fetchQuote(QString) override { co_return QuoteDetail{}; }
    QCoro::Task<QuoteEligibility> fetchEligibility(QString) override { co_return QuoteEligibility{}; }
    QCoro::Task<std::optional<QString>> acceptQuote(QString) override { co_return std::nullopt; }
    QCoro::Task<> rejectQuote(QString) override { co_return; }
    QCoro::Task<std::vector<FreelancerService>> fetchServices() override { co_return std::vector<FreelancerService>{}; }
    QCoro::Task<QString> createService(ServiceDraft) override { co_return QString(); }
    QCoro::Task<> updateService(QString, ServiceEdit) override { co_return; }
    QCoro::Task<std::optional<FreelancerPortfolio>> fetchPortfolio() override { co_return std::nullopt; }
    QCoro::Task<> savePortfolio(FreelancerPortfolio) override { co_return; }
};

struct QuoteFlowFixture : ::testing::Test {
    // Declared first, so English is set before the flow is built and restored after the flow is
    // gone.
    FreelanceLanguage en{"en"};
    std::shared_ptr<QuoteFlowRepository> repo = std::make_shared<QuoteFlowRepository>();
    int invalidated = 0;
    QStringList said;
    int finished = 0;
    std::unique_ptr<NewQuoteFlow> flow;

    void SetUp() override {
        flow = std::make_unique<NewQuoteFlow>(repo, [this] { ++invalidated; });
        // The lambda captures the fixture. The flow is the last member and so is destroyed first,
        // while the counters still exist.
        QObject::connect(flow.get(), &NewQuoteFlow::finished, [this] { ++finished; });
    }
    // The default input is untidy on purpose: lower case and spaces in the account number, a blank
    // description and a grouped amount.
    void press(bool send, NewQuoteInput in = {" kx-7q4m2b ", " Logo ", "  ", "1,000.5", true}) {
        runTask(flow->submit(send, in, [this](const QString& t) { said << t; }));
    }
};

}  // namespace

TEST_F(QuoteFlowFixture, CreatesOnceThenRetriesOnlyTheSend) {
    repo->sendFailures = 1;
    press(true);
    EXPECT_EQ(repo->calls, (QStringList{"create", "send q-9"}));
    EXPECT_EQ(repo->lastDraft->clientPublicAccountId, "KX-7Q4M2B");
    // "1,000.5" loses its comma and is read as 1000.50, which is 100050 in hundredths.
    EXPECT_EQ(repo->lastDraft->amountMinor, 100050);
    // A description of spaces alone is sent as no value, not as an empty text.
    EXPECT_FALSE(repo->lastDraft->description);
    EXPECT_TRUE(flow->locked());
    EXPECT_FALSE(flow->busy());
    EXPECT_EQ(flow->error(), QString("The quote was saved but not sent. Press \"Send quote\" again."));
    EXPECT_EQ(invalidated, 1);  // the draft exists now
    EXPECT_EQ(finished, 0);

    // What is typed now no longer matters: only the created quote is sent.
    press(true, {"bad", "", "", "0", false});
    EXPECT_EQ(repo->calls, (QStringList{"create", "send q-9", "send q-9"}));
    EXPECT_EQ(said, QStringList{"The quote was sent to the client."});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(invalidated, 2);
}

TEST_F(QuoteFlowFixture, ADraftAfterAFailedSendClosesWithoutARequest) {
    repo->sendFailures = 1;
    press(true);
    // The quote already exists as a draft, so the flow only has to say so and finish.
    press(false);
    EXPECT_EQ(repo->calls, (QStringList{"create", "send q-9"}));
    EXPECT_EQ(said, QStringList{"The quote was saved as a draft."});
    EXPECT_EQ(finished, 1);
}

TEST_F(QuoteFlowFixture, ARefusedCreateKeepsTheFieldsOpen) {
    struct Case {
        std::exception_ptr failure;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(FreelancerException("USER_NOT_FOUND")), "No account has this number."},
        {std::make_exception_ptr(FreelancerException("FREELANCER_FORBIDDEN")), "You cannot send a quote to your own account."},
        {std::make_exception_ptr(FreelancerException("SOMETHING")), "Could not save. Try again."},
        // Any other failure is caught too: busy cleared, the generic text.
        {std::make_exception_ptr(std::runtime_error("boom")), "Could not save. Try again."},
    };
    // One flow serves all the cases. A refused create must leave it unlocked, or the next press
    // would not reach create again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        repo->createFails = c.failure;
        press(true);
        EXPECT_FALSE(flow->locked());
        EXPECT_FALSE(flow->busy());
        EXPECT_EQ(flow->error(), QString::fromUtf8(c.text));
    }
    // Four refusals made four requests, and with no quote created there is nothing to refresh.
    EXPECT_EQ(repo->calls.count("create"), 4);
    EXPECT_EQ(invalidated, 0);
    repo->createFails = nullptr;
    press(false);
    EXPECT_EQ(repo->calls.last(), "create");
    EXPECT_EQ(said, QStringList{"The quote was saved as a draft."});
}

TEST_F(QuoteFlowFixture, ChecksComeBeforeAnyRequest) {
    press(true, {"KX-7Q4M2B", "Logo", "", "0", false});
    EXPECT_EQ(flow->error(), QString("Enter a description and a valid amount."));
    // Here both the account number and the amount are wrong. The account text wins, so that check
    // runs first.
    press(true, {"KX-12", "", "", "0", false});
    EXPECT_EQ(flow->error(), QString("Enter a valid account number: KX- followed by six characters."));
    EXPECT_TRUE(repo->calls.isEmpty());
}

TEST_F(QuoteFlowFixture, AClosedSheetStillReportsASuccess) {
    repo->slow = true;
    // A QCoro task starts at once and runs to its first suspension, so the create is pending when
    // submit returns.
    auto task = flow->submit(true, {"KX-7Q4M2B", "Logo", "", "5", false}, [this](const QString& t) { said << t; });
    flow.reset();  // the sheet went away while the request ran
    runTask(std::move(task));
    EXPECT_EQ(said, QStringList{"The quote was sent to the client."});
    // One press that creates and sends refreshes once; a send that needed a second press refreshed
    // twice.
    EXPECT_EQ(invalidated, 1);
}
