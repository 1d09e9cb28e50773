/*
 * Checks the earnings shown to a user: how server records are filtered and read, how amounts and
 * reasons are worded, and which code each kind of failure gives. Parsing is tested on literals,
 * without a network. The HTTP repository then runs against a fake server through its list and
 * detail calls, which agree on most failures but not on a 404. The last test covers the
 * repositories that need no server.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/router/app_routes.h"
#include "app/features/wallet/data/earnings_repository.h"
#include "app/features/wallet/presentation/screens/earnings_screens.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Returns the value itself and not an object, because the first test parses a list.
json::Value earnJson(const char* text) { return json::parse(QByteArray(text)).value; }

TEST(EarningsRecords, MappingAndDisplayRules) {
    // Three of the six entries remain. The blank id, the supervisor role and the bare 7 are
    // dropped, while e3 is kept although its status is not known. Role and status ignore letter
    // case, and the role and the date are trimmed.
    const auto list = parseDisplayableEarnings(earnJson(R"([
        {"id":"  ","role":"agent"},
        {"id":"e1","role":"SUPERVISOR"},
        {"id":"e2","role":" DELIVERY_REP ","status":"PAID","amountMinor":"1500","sourceType":"task","accrued_at":" 2026-01-02 "},
        {"id":"e3","role":"agent","status":"settled","amountMinor":15.5,"amount_minor":"99","source_type":"delivery"},
        {"id":"e4","role":"agent","amount_minor":1500},
        7])"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, QStringLiteral("e2"));
    EXPECT_EQ(list[0].role, EarningRole::deliveryRep);
    EXPECT_EQ(list[0].status, EarningStatus::paid);
    EXPECT_EQ(list[0].amountMinor, MinorUnits(1500));
    EXPECT_EQ(list[0].source, EarningSource::task);
    EXPECT_EQ(list[0].accruedAt, QStringLiteral("2026-01-02"));
    EXPECT_EQ(list[1].status, EarningStatus::unknown);
    EXPECT_FALSE(list[1].amountMinor);  // 15.5 is no amount, and the alias is not consulted
    EXPECT_EQ(list[1].source, EarningSource::delivery);
    // Here amountMinor is missing, so amount_minor is used; in the entry before, it was present
    // but unusable.
    EXPECT_EQ(list[2].amountMinor, MinorUnits(1500));

    // items stands in when earnings is missing; an earnings list that is present but empty is
    // still the answer.
    EXPECT_EQ(EarningsBundle::fromJson(earnJson(R"({"items":[{"id":"a","role":"agent"}]})").toObject()).earnings.size(), 1u);
    EXPECT_TRUE(EarningsBundle::fromJson(earnJson(R"({"earnings":[],"items":[{"id":"a","role":"agent"}]})").toObject()).isEmpty());

    // A long reference keeps its first four and last six characters around the ellipsis. The eight
    // characters in the next line are trimmed and shown whole.
    EXPECT_EQ(custodyShortReference(QStringLiteral("abcdefghijklm")), QStringLiteral("abcd…hijklm"));
    EXPECT_EQ(custodyShortReference(QStringLiteral(" abcdefgh ")), QStringLiteral("abcdefgh"));

    RuntimeLocalizations::use(QStringLiteral("en"));
    // No amount gives a text of its own and not 0.00. 15000 minor units are 150.00, and the
    // currency is added only once it is set.
    CommissionEarning e;
    EXPECT_EQ(earningAmountText(e), QStringLiteral("Amount pending calculation"));
    e.amountMinor = MinorUnits(15000);
    EXPECT_EQ(earningAmountText(e), QStringLiteral("150.00"));
    e.currency = QStringLiteral("EGP");
    EXPECT_EQ(earningAmountText(e), QStringLiteral("150.00 EGP"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(earningAmountText(e), QStringLiteral("150.00 جنيه"));
}

TEST(EarningsRecords, ReasonsAreSanitisedAndTheLatestCurrentOneWins) {
    EXPECT_FALSE(sanitizeEarningReason(json::Value(5)));
    // Control characters and spaces alone leave nothing, which counts as no reason at all. Between
    // words they shrink to a single space, as the next check shows.
    EXPECT_FALSE(sanitizeEarningReason(json::Value(QStringLiteral("\x01\t \x7f  "))));
    EXPECT_EQ(sanitizeEarningReason(json::Value(QStringLiteral(" a\x02\nb   c "))), QStringLiteral("a b c"));
    const QString longReason(301, QLatin1Char('x'));
    // 301 characters are cut to 300 plus the ellipsis; exactly 300 stay as they are.
    EXPECT_EQ(sanitizeEarningReason(json::Value(longReason)), QString(300, QLatin1Char('x')) + QStringLiteral("…"));
    EXPECT_EQ(sanitizeEarningReason(json::Value(QString(300, QLatin1Char('y'))))->size(), 300);

    // The reason must come from an entry whose target is the current status, rejected. Two entries
    // qualify, and "first" wins because its time is a day later, although "second" stands after it
    // in the list.
    const auto detail = EarningDetail::tryFromJson(earnJson(R"({"earning":{"id":"e1","role":"agent","status":"rejected"},
        "history":[{"toStatus":"settled","reason":"gone"},
                   {"from_status":"accrued","to_status":"rejected","reason":"first","changedAt":"2026-06-10T00:00:00Z"},
                   {"toStatus":"rejected","reason":"second","created_at":"2026-06-09T00:00:00Z"},
                   {"toStatus":"accrued"}, 3]})").toObject());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->history.size(), 3u);  // the unknown target is dropped
    EXPECT_EQ(detail->history[0].fromStatus, EarningStatus::accrued);
    EXPECT_FALSE(detail->history[1].fromStatus);
    EXPECT_EQ(detail->currentReason(), QStringLiteral("first"));
    // An earning without an id cannot be read, so there is no detail rather than a half-filled
    // one.
    EXPECT_FALSE(EarningDetail::tryFromJson(earnJson(R"({"earning":{"role":"agent"}})").toObject()));
}

class EarningsBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = 300;
        repo = std::make_shared<HttpEarningsRepository>(buildPlainClient(o));
    }
    // Runs a task of either call and returns its failure code. Other exception types are not
    // caught and fail the test.
    template <class T>
    QString code(QCoro::Task<T> t) {
        try {
            runTask(std::move(t));
        } catch (const EarningsException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpEarningsRepository> repo;
};

TEST_F(EarningsBackendTest, ErrorMappingByCallAndThePathSegment) {
    // The columns are the codes expected from the list call and the detail call. They differ in
    // the 404 row, where a missing list means no access but a missing earning means not found. A
    // list as data, or success given as text, is malformed despite the 200.
    const struct {
        FakeReply reply;
        const char* list;
        const char* one;
    } cases[] = {
        {FakeReply::json(404, "{}"), "earnings_not_authorized", "earnings_not_found"},
        {FakeReply::json(403, "{}"), "earnings_not_authorized", "earnings_not_authorized"},
        {FakeReply::json(401, "{}"), "session_required", "session_required"},
        {FakeReply::json(409, "{}"), "earnings_temporary_error", "earnings_temporary_error"},
        {FakeReply::json(503, "{}"), "earnings_network_error", "earnings_network_error"},
        {FakeReply::drop(), "earnings_network_error", "earnings_network_error"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "malformed_response", "malformed_response"},
        {FakeReply::json(200, R"({"success":"true","data":{}})"), "malformed_response", "malformed_response"},
    };
    for (const auto& c : cases) {
        // Clears the replies of the previous row before the new one is set.
        backend->reset();
        // The fallback answers both calls of the row whatever their path. It holds its own copy of
        // the reply, so it does not depend on the loop variable.
        backend->fallback([r = c.reply](const FakeRequest&) { return r; });
        EXPECT_EQ(code(repo->fetchMyEarnings()), QString::fromLatin1(c.list));
        EXPECT_EQ(code(repo->fetchEarningDetail(QStringLiteral("e1"))), QString::fromLatin1(c.one));
    }
    backend->reset();
    backend->fallback([](const FakeRequest&) {
        return FakeReply::json(200, R"({"success":true,"data":{"earning":{"id":"a/b?c","role":"agent"},"history":[]}})");
    });
    EXPECT_EQ(runTask(repo->fetchEarningDetail(QStringLiteral("a/b?c"))).earning.id, QStringLiteral("a/b?c"));
    // Slash and question mark are escaped, or the id would split the path and start a query. The
    // app's own route escapes them in the same way.
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/earnings/a%2Fb%3Fc"));
    EXPECT_EQ(AppRoutes::earningPath(QStringLiteral("a/b?c")), QStringLiteral("/earnings/a%2Fb%3Fc"));
    // Returned by the server but not displayable: not found.
    backend->fallback([](const FakeRequest&) {
        // The earning stands directly in data here, without the earning wrapper used above. Its
        // role is one that the list drops too, so both calls hide the same records.
        return FakeReply::json(200, R"({"success":true,"data":{"id":"s1","role":"supervisor"}})");
    });
    EXPECT_EQ(code(repo->fetchEarningDetail(QStringLiteral("s1"))), QStringLiteral("earnings_not_found"));
}

TEST(EarningsRepositories, MockAndUnavailable) {
    // Pins the sample data by its counts, so changing the mock records means changing these
    // numbers. An unknown id throws, as with the real repository.
    MockEarningsRepository mock;
    EXPECT_EQ(runTask(mock.fetchMyEarnings()).earnings.size(), 5u);
    EXPECT_EQ(runTask(mock.fetchEarningDetail(QStringLiteral("ERN-1003"))).history.size(), 3u);
    EXPECT_EQ(runTask(mock.fetchEarningDetail(QStringLiteral("ERN-1001"))).history.size(), 1u);
    EXPECT_THROW(runTask(mock.fetchEarningDetail(QStringLiteral("nope"))), EarningsException);
    // The state is read straight after construction, with no event loop run by the test, so the
    // controller must already know that earnings are unavailable.
    EarningsListController list(std::make_shared<UnavailableEarningsRepository>());
    EXPECT_TRUE(list.state().isUnavailable());
}

}  // namespace
