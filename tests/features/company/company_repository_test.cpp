/*
 * Checks company data at three levels: records read straight from JSON text, a repository calling
 * a scripted local backend over HTTP, and providers resolved in a container that uses the same
 * backend. The fixture starts a backend before each test and gives its address to the repository.
 * A test then registers replies, runs a call and compares the returned record, the failure code or
 * the request log. Replies can be replaced partway, so one test can take the same call through
 * several server answers. The log keeps growing within a test, so checks on its total size clear
 * it first.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_repository.h"
#include "features/company/company_failure_code.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Cases are given as raw JSON so that the type of each value stays visible: the active flag, for
// one, reads 0 and false differently.
json::Object companyObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

std::shared_ptr<HttpClient> companyClient(const FakeBackend& b) {
    HttpOptions o;
    o.baseUrl = b.baseUrl();
    return buildPlainClient(o);
}

class CompanyRepositoryTest : public ::testing::Test {
protected:
    // The backend has to start first, because the client is built with its base URL.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<ApiCompanyRepository>(companyClient(*backend));
    }
    // Answering a path again replaces its earlier reply, which the tests below use to change the
    // server's mind between calls.
    void answer(const QString& path, int status, const char* body, const QByteArray& method = "GET") {
        backend->on(method, path, FakeReply::json(status, QByteArray(body)));
    }
    // Takes a callable instead of a started task, so the repository call itself is made inside the
    // helper.
    QString codeOf(std::function<QCoro::Task<void>()> op) { return companyFailureCode(op); }
    // Declared before the repository, so the fixture releases the repository and its client before
    // the server they talk to.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiCompanyRepository> repo;
};

}  // namespace

TEST(CompanyRecords, ReadersFollowTheirKeyOrderAndRules) {
    // One object proves three rules: member_id serves as the id and its number becomes text,
    // public_account_id stands in for a missing name, and isActive false wins over is_active true.
    const CompanyMember a = CompanyMember::fromJson(companyObj(R"({"member_id":7,"public_account_id":"KX-1","isActive":false,"is_active":true})"));
    EXPECT_EQ(a.id, "7");
    EXPECT_EQ(a.name, QString("KX-1"));
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(CompanyMember::fromJson(companyObj(R"({"id":"m"})")).active);
    // Only a JSON false deactivates a member. A missing flag and the number 0 both leave them
    // active.
    EXPECT_TRUE(CompanyMember::fromJson(companyObj(R"({"is_active":0})")).active);
    EXPECT_FALSE(CompanyMember::fromJson(companyObj(R"({"is_active":false})")).active);
    // A null name counts as absent, so the search goes on to displayName.
    EXPECT_EQ(CompanyMember::fromJson(companyObj(R"({"name":null,"displayName":"Mona"})")).name, QString("Mona"));

    // The number 150000 becomes text, and operational is taken before operationalBalance, so "9"
    // is ignored. Without a currency in the reply the record says EGP.
    const CompanyBalances b = CompanyBalances::fromJson(companyObj(R"({"operational":150000,"fee_account":"12","operationalBalance":"9"})"));
    EXPECT_EQ(b.operational, QString("150000"));
    EXPECT_EQ(b.feeAccount, QString("12"));
    EXPECT_FALSE(b.escrowAllocation);  // absent stays absent, not "0"
    EXPECT_EQ(b.currency, "EGP");

    // Ids are lenient and names are strict: the number 3 is accepted as id "3", while the number 5
    // as a company name throws below.
    const CompanyMembership m = CompanyMembership::fromJson(companyObj(R"({"id":3,"companyName":"Nile","my_role":"COMPANY_OWNER"})"));
    EXPECT_EQ(m.id, "3");
    EXPECT_EQ(m.companyName, QString("Nile"));
    EXPECT_EQ(m.myRole, QString("COMPANY_OWNER"));
    // A strict text of another type fails the whole reading.
    EXPECT_THROW(CompanyMembership::fromJson(companyObj(R"({"id":"1","company_name":5})")), CompanyReadError);
    EXPECT_THROW(CompanyMember::fromJson(companyObj(R"({"phone":["x"]})")), CompanyReadError);

    EXPECT_EQ(companyRoleWire(CompanyRole::operations), "COMPANY_OPERATIONS");
    EXPECT_EQ(companyRoleFromWire(u"COMPANY_VIEWER"), CompanyRole::viewer);
    // The wire name must be complete; a role without its COMPANY_ prefix gives no role instead of
    // a guess.
    EXPECT_FALSE(companyRoleFromWire(u"OWNER"));
}

namespace {
// The repositories' unwrapping: under the list's own key when there is one, then "items", then "rows".
std::vector<json::Object> companyRowsOf(const json::Value& payload, const char* key) {
    // A null key means the list has no key of its own. Entries that are not objects are dropped,
    // so [a, 3, b] yields two rows.
    return ContractRead::objectsOf(key ? ContractRead::innermostOf(payload, {key, "items", "rows"})
                                       : ContractRead::innermostOf(payload, {"items", "rows"}));
}
}  // namespace

TEST(CompanyRecords, ListUnwrapping) {
    // The nested case shows that unwrapping goes on inside what it finds: "members" leads to an
    // object, whose "items" holds x and y. A null "members" is passed over in favour of "items".
    // With no key given, "members" is unknown and the result is empty, as it is for a bare string.
    struct Case {
        const char* payload;
        const char* key;
        std::vector<QString> ids;
    } cases[] = {
        {R"([{"id":"a"},3,{"id":"b"}])", "members", {"a", "b"}},
        {R"({"members":[{"id":"a"}]})", "members", {"a"}},
        {R"({"items":[{"id":"a"}]})", "members", {"a"}},
        {R"({"rows":[{"id":"a"}]})", "members", {"a"}},
        {R"({"members":{"items":[{"id":"x"},{"id":"y"}]}})", "members", {"x", "y"}},
        {R"({"members":null,"items":[{"id":"a"}]})", "members", {"a"}},
        {R"({"members":[{"id":"a"}]})", nullptr, {}},
        {R"("nothing")", nullptr, {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> ids;
        for (const json::Object& o : companyRowsOf(json::parse(QByteArray(c.payload)).value, c.key))
            ids.push_back(o[u"id"].toString());
        EXPECT_EQ(ids, c.ids) << c.payload;
    }
}

TEST_F(CompanyRepositoryTest, FailureCodes) {
    // The body's code is used only when it is non-empty text. An empty code, a number or an array
    // body falls back to the status: 404 gives not_found and 500 gives unavailable.
    struct Case {
        int status;
        const char* body;
        const char* code;
    } cases[] = {
        {403, R"({"error":{"code":"INSUFFICIENT_PERMISSIONS"}})", "INSUFFICIENT_PERMISSIONS"},
        {404, R"({"error":{"code":""}})", "not_found"},
        {500, R"({"error":{"code":12}})", "unavailable"},
        {500, R"([1])", "unavailable"},
        {404, R"({})", "not_found"},
    };
    for (const Case& c : cases) {
        answer("/api/v1/corporate/mine", c.status, c.body);
        EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                      auto t = repo->fetchMine();
                      co_await std::move(t);
                  }),
                  c.code)
            << c.body;
    }
    // A dropped connection has no status at all and still reads as unavailable, like a 500.
    backend->on("GET", "/api/v1/corporate/mine", FakeReply::drop());
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->fetchMine();
                  co_await std::move(t);
              }),
              "unavailable");
    // An id that cannot be one path segment sends nothing.
    backend->clearLog();
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->fetchMembers("..");
                  co_await std::move(t);
              }),
              "unavailable");
    // The empty log is the deciding check, since the code alone would look the same after a
    // request that failed on the way.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(CompanyRepositoryTest, BalancesMergeTheStatusLimits) {
    const QString status = "/api/v1/corporate/c1/status";
    const QString balances = "/api/v1/corporate/c1/balances";
    const auto fetch = [this] { return runTask(repo->fetchBalances("c1")); };

    // The status spells its limits in snake case and mixes numbers with text. Its 500000 loses to
    // the 700000 in the balances, while its 1200 is kept because the balances name no amount
    // spent.
    answer(status, 200, R"({"data":{"daily_limit_minor":500000,"today_spent_minor":"1200","other":1}})");
    answer(balances, 200, R"({"data":{"operational":"900","dailyLimitMinor":"700000"}})");
    CompanyBalances b = fetch();
    EXPECT_EQ(b.operational, QString("900"));
    EXPECT_EQ(b.dailyLimitMinor, QString("700000"));  // camel case from the balances wins
    EXPECT_EQ(b.todaySpentMinor, QString("1200"));
    EXPECT_EQ(backend->count("GET", status), 1);

    // The status is optional: when it fails, the limits are missing but the balances still arrive.
    answer(status, 500, R"({})");
    answer(balances, 200, R"({"data":{"operational":"900"}})");
    b = fetch();
    EXPECT_EQ(b.operational, QString("900"));
    EXPECT_FALSE(b.dailyLimitMinor);

    // The balances are required. The status still answers 500 here, so FORBIDDEN shows that the
    // reported code is the one from the balances.
    answer(balances, 403, R"({"error":{"code":"FORBIDDEN"}})");
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->fetchBalances("c1");
                  co_await std::move(t);
              }),
              "FORBIDDEN");
    // A successful reply whose data is a list cannot be read as balances, and this has a code of
    // its own.
    answer(balances, 200, R"({"data":[1,2]})");
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->fetchBalances("c1");
                  co_await std::move(t);
              }),
              "malformed");
}

TEST_F(CompanyRepositoryTest, WritesSendTheirBodies) {
    // The fallback gives one reply to every request, so each check must read the last log entry
    // before the next call adds another.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true})"); });
    // The space in the member id must stay inside a single path segment; the log shows the path
    // decoded.
    runTask(repo->changeRole("c1", "m 1", CompanyRole::viewer));
    EXPECT_EQ(backend->log().back().method, "PATCH");
    EXPECT_EQ(backend->log().back().path, "/api/v1/corporate/c1/members/m 1/role");
    EXPECT_EQ(backend->log().back().body, R"({"role":"COMPANY_VIEWER"})");

    // An invitation names the role under roleName, unlike the role change above, and the plus sign
    // of the phone number must survive.
    const CompanyInvite invite = runTask(repo->invite("c1", "+201001234567", CompanyRole::finance));
    EXPECT_EQ(backend->log().back().body, R"({"roleName":"COMPANY_FINANCE","phone":"+201001234567"})");
    EXPECT_FALSE(invite.token);  // no payload object: no token, no failure

    runTask(repo->reactivateMember("c1", "m2"));
    EXPECT_EQ(backend->log().back().path, "/api/v1/corporate/c1/members/m2/reactivate");
    EXPECT_TRUE(backend->log().back().body.isEmpty());
    runTask(repo->removeMember("c1", "m2"));
    EXPECT_EQ(backend->log().back().method, "DELETE");
}

TEST_F(CompanyRepositoryTest, CompanyScopedValuesFollowTheFirstMembership) {
    // Only the HTTP client is replaced; the company providers above it run as they are.
    di::ProviderContainer c({dioProvider.overrideWithValue(companyClient(*backend))});
    answer("/api/v1/corporate/mine", 200, R"({"data":{"items":[{"id":"c2","companyName":"First"},{"id":"c9"}]}})");
    answer("/api/v1/corporate/c2/members", 200, R"({"data":{"members":[{"id":"m1","name":"Mona"}]}})");
    auto members = c.listen<di::AsyncValue<std::vector<CompanyMember>>>(companyMembersProvider, [](auto*, auto&) {});
    // Loading ends on failure too, so the next line checks for data before the value is
    // dereferenced.
    ASSERT_TRUE(spinUntil([&] { return !c.read(companyMembersProvider).isLoading(); }));
    ASSERT_TRUE(c.read(companyMembersProvider).hasData()) << c.read(companyMembersProvider).errorMessage().toStdString();
    ASSERT_EQ(c.read(companyMembersProvider).valueOrNull()->size(), 1u);
    EXPECT_EQ(c.read(currentCompanyProvider).valueOrNull()->value().id, "c2");
    // Only the first membership may be asked for its members.
    EXPECT_EQ(backend->count("GET", "/api/v1/corporate/c9/members"), 0);

    // No membership: the scoped values stay empty and ask nothing.
    answer("/api/v1/corporate/mine", 200, R"({"data":"none"})");
    backend->clearLog();
    // Only the membership list is invalidated; the members must recompute because they depend on
    // it.
    c.invalidate(myCompaniesProvider);
    ASSERT_TRUE(spinUntil([&] { return !c.read(companyMembersProvider).isLoading(); }));
    EXPECT_TRUE(c.read(companyMembersProvider).valueOrNull()->empty());
    auto balances = c.listen<di::AsyncValue<std::optional<CompanyBalances>>>(companyBalancesProvider, [](auto*, auto&) {});
    ASSERT_TRUE(spinUntil([&] { return !c.read(companyBalancesProvider).isLoading(); }));
    EXPECT_FALSE(c.read(companyBalancesProvider).valueOrNull()->has_value());
    // Members and balances were both resolved, yet only the membership list was requested, and
    // only once.
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(backend->log().front().path, "/api/v1/corporate/mine");

    // A failed membership list is the failure of every scoped value.
    answer("/api/v1/corporate/mine", 503, R"({})");
    c.invalidate(myCompaniesProvider);
    ASSERT_TRUE(spinUntil([&] { return !c.read(companyMembersProvider).isLoading(); }));
    EXPECT_TRUE(c.read(companyMembersProvider).hasError());
}
