/*
 * Checks how the movements state loads, merges and drops ledger pages, using a repository that
 * holds each ledger request open until the test answers or fails it by index. A request is added
 * to the pending list as it is made, so the length of the list tells whether the state asked and
 * the stored query tells for what. Answering out of order plays the late replies of a query that
 * was left behind. The remaining tests cover the order of query items and which credit provider
 * fetches again when the sort order changes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/network/async_completion.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/ledger_movements_state.h"
#include "tests/support/run_task.h"

namespace {

// One open request. The completion is a mere signal, its number is not read; the outcome is in
// page or fail, which must be set before it completes.
struct BooksPendingPage {
    LedgerQuery query;
    net::SharedCompletion<int> done;
    std::optional<MerchantLedgerPage> page;
    bool fail = false;
};

// Answers each ledger request only when the test says so, in any order.
class BooksManualLedger : public MerchantRepository {
public:
    // Shared with the waiting task, so a request stays valid while the list grows. Indexes follow
    // the order of asking and are not reused.
    std::vector<std::shared_ptr<BooksPendingPage>> pending;

    void answer(std::size_t i, MerchantLedgerPage page) {
        pending[i]->page = std::move(page);
        pending[i]->done.complete(1);
        // Lets the resumed load run to its end, so the caller can check the state on its next
        // line.
        QCoreApplication::processEvents();
    }
    void fail(std::size_t i) {
        pending[i]->fail = true;
        pending[i]->done.complete(1);
        QCoreApplication::processEvents();
    }

    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery query) override {
        auto p = std::make_shared<BooksPendingPage>();
        p->query = query;
        // Added before the first wait, so the request is visible as soon as the call returns.
        pending.push_back(p);
        co_await p->done.wait();
        // A request completed without fail must have a page, since it is read unchecked below.
        if (p->fail) throw MerchantDataException(QStringLiteral("unavailable"));
        co_return MerchantLedgerPage(*p->page);
    }
    QCoro::Task<std::vector<MerchantReview>> fetchReviews(int) override { co_return {}; }
    QCoro::Task<DailyBrief> fetchBrief() override { co_return {}; }
    QCoro::Task<std::vector<DailySummary>> fetchDailySummaries(int) override { co_return {}; }
    QCoro::Task<MerchantReports> fetchReports(int) override { co_return {}; }
    QCoro::Task<EscrowSummary> fetchEscrow() override { co_return {}; }
    QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() override { co_return {}; }
    QCoro::Task<std::vector<MerchantCustomer>> fetchCustomers() override { co_return {}; }
    QCoro::Task<MerchantStats> fetchStats() override { co_return {}; }
};

MerchantLedgerEntry booksMoveEntry(const char* id) {
    MerchantLedgerEntry e;
    e.id = QString::fromLatin1(id);
    return e;
}

MerchantLedgerPage booksMovePage(std::vector<LedgerDay> days, std::optional<QString> cursor, qint64 todayNet = 0) {
    MerchantLedgerPage p;
    p.days = std::move(days);
    p.nextCursor = std::move(cursor);
    p.today.netMinor = todayNet;
    return p;
}

LedgerDay booksMoveDay(const char* date, qint64 net, std::vector<const char*> ids) {
    LedgerDay d;
    d.date = QString::fromLatin1(date);
    d.netMinor = net;
    for (const char* id : ids) d.entries.push_back(booksMoveEntry(id));
    return d;
}

class BooksMovementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        repo = std::make_shared<BooksManualLedger>();
        state = std::make_unique<LedgerMovementsState>(repo, std::nullopt, [this] { ++changes; });
    }
    // A page the test left unanswered fails now, while the state still lives, so no load waits
    // when the test ends.
    void TearDown() override {
        // Goes by index and reads the size anew each time, so a request that is added while
        // another fails is handled too.
        for (std::size_t i = 0; i < repo->pending.size(); ++i)
            if (!repo->pending[i]->done.isDone()) repo->fail(i);
    }
    // The load runs up to its first wait within this call, so its request is already pending on
    // return. The task itself is dropped, and the rest runs once the request is answered.
    void start() {
        auto t = state->load(true);
        Q_UNUSED(t);
    }
    std::shared_ptr<BooksManualLedger> repo;
    std::unique_ptr<LedgerMovementsState> state;
    int changes = 0;
};

}  // namespace

TEST_F(BooksMovementsTest, PagesMergeAContinuedDayAndEndWithoutCursor) {
    start();
    ASSERT_EQ(repo->pending.size(), 1u);
    EXPECT_TRUE(state->loading());
    // The state asks for 40 entries a page, not the query's default of 30.
    EXPECT_EQ(repo->pending[0]->query.limit, 40);
    EXPECT_FALSE(repo->pending[0]->query.cursor);
    repo->answer(0, booksMovePage({booksMoveDay("2025-08-20", 100, {"a", "b"})}, QStringLiteral("c1"), 777));
    EXPECT_FALSE(state->loading());
    ASSERT_EQ(state->days().size(), 1u);

    // Far from the end nothing is asked; within 320 px the next page is.
    state->onScrolled(0, 1000);
    EXPECT_EQ(repo->pending.size(), 1u);
    // 700 of 1000 leaves 300 px, which is within the 320; at 0 the whole 1000 was left.
    state->onScrolled(700, 1000);
    ASSERT_EQ(repo->pending.size(), 2u);
    EXPECT_EQ(repo->pending[1]->query.cursor, QStringLiteral("c1"));
    EXPECT_TRUE(state->loadingMore());
    state->onScrolled(1000, 1000);  // one further page at a time
    EXPECT_EQ(repo->pending.size(), 2u);

    // The day 2025-08-20 goes on from the first page: "c" joins "a" and "b", while the 999 and the
    // 111 are ignored. 2025-08-19 is new and is added behind it.
    repo->answer(1, booksMovePage({booksMoveDay("2025-08-20", 999, {"c"}), booksMoveDay("2025-08-19", 5, {"d"})}, std::nullopt, 111));
    ASSERT_EQ(state->days().size(), 2u);
    EXPECT_EQ(state->days()[0].entries.size(), 3u);
    EXPECT_EQ(state->days()[0].netMinor, 100);  // the first page's totals stay
    EXPECT_EQ(state->page()->today.netMinor, 777);  // the report card is the first page's
    EXPECT_FALSE(state->cursor());
    state->onScrolled(1000, 1000);
    EXPECT_EQ(repo->pending.size(), 2u);  // the end: nothing more is asked
}

TEST_F(BooksMovementsTest, AResetDropsLateAnswersOfTheEarlierQuery) {
    start();
    repo->answer(0, booksMovePage({booksMoveDay("2025-08-20", 1, {"a"})}, QStringLiteral("c1")));
    state->onScrolled(1000, 1000);  // a further page of "all" is on its way
    ASSERT_EQ(repo->pending.size(), 2u);
    // A new category starts over at once, without a cursor, though request 1 is still open. That
    // request no longer counts as loading more.
    state->setCategory(LedgerCategory::fee);
    ASSERT_EQ(repo->pending.size(), 3u);
    EXPECT_EQ(repo->pending[2]->query.category, LedgerCategory::fee);
    EXPECT_FALSE(repo->pending[2]->query.cursor);
    EXPECT_TRUE(state->loading());
    EXPECT_FALSE(state->loadingMore());

    // The new query answers first, then the late page of the old one: it is dropped.
    repo->answer(2, booksMovePage({booksMoveDay("2025-08-18", 2, {"fee1"})}, QStringLiteral("f1"), 42));
    // Were this page taken, it would add a day and move the cursor to "c2"; both must stay as
    // request 2 left them.
    repo->answer(1, booksMovePage({booksMoveDay("2025-08-20", 1, {"late"})}, QStringLiteral("c2")));
    ASSERT_EQ(state->days().size(), 1u);
    EXPECT_EQ(state->days()[0].entries[0].id, QStringLiteral("fee1"));
    EXPECT_EQ(state->cursor(), QStringLiteral("f1"));
    EXPECT_EQ(state->page()->today.netMinor, 42);

    // The same category again reloads nothing.
    state->setCategory(LedgerCategory::fee);
    EXPECT_EQ(repo->pending.size(), 3u);
}

TEST_F(BooksMovementsTest, TwoResetsAnsweredOutOfOrderKeepTheNewest) {
    start();
    // The range is set while the very first load is still open, so two resets are under way.
    auto t = state->setRange(LedgerMovementsState::Range{QDate(2025, 3, 14), QDate(2025, 3, 14)});
    Q_UNUSED(t);
    ASSERT_EQ(repo->pending.size(), 2u);
    EXPECT_EQ(repo->pending[1]->query.from, QStringLiteral("2025-03-14T00:00:00.000Z"));
    // The end is exclusive: a range of the single day March 14 ends at midnight of March 15, so
    // that whole day is included.
    EXPECT_EQ(repo->pending[1]->query.to, QStringLiteral("2025-03-15T00:00:00.000Z"));
    repo->answer(1, booksMovePage({booksMoveDay("2025-03-14", 1, {"march"})}, std::nullopt));
    // The older load answers last and has a cursor, which must not reappear on the finished March
    // list.
    repo->answer(0, booksMovePage({booksMoveDay("2025-08-20", 1, {"old"})}, QStringLiteral("c")));
    ASSERT_EQ(state->days().size(), 1u);
    EXPECT_EQ(state->days()[0].entries[0].id, QStringLiteral("march"));
    EXPECT_FALSE(state->cursor());
}

TEST_F(BooksMovementsTest, FailuresFirstLoadShowsAndFurtherPageIsSilentAndAskedAgain) {
    start();
    repo->fail(0);
    EXPECT_FALSE(state->loading());
    EXPECT_TRUE(state->error());
    EXPECT_TRUE(state->days().empty());

    // Request 1 is this retry; the further page that fails below is request 2.
    start();  // the retry clears the error while it runs
    EXPECT_FALSE(state->error());
    repo->answer(1, booksMovePage({booksMoveDay("2025-08-20", 1, {"a"})}, QStringLiteral("c1")));
    state->onScrolled(1000, 1000);
    repo->fail(2);
    EXPECT_EQ(state->days().size(), 1u);  // the list is kept
    EXPECT_FALSE(state->loadingMore());
    EXPECT_EQ(state->cursor(), QStringLiteral("c1"));
    // The list laid out again near its end asks nothing: a failing page is not asked in a loop.
    for (int i = 0; i < 3; ++i) state->onScrolled(1000, 1000);
    EXPECT_EQ(repo->pending.size(), 3u);
    EXPECT_TRUE(state->moreFailed());
    // Scrolling by layout is blocked after a failure, scrolling by the user is not. The retry uses
    // the same cursor "c1", because a failed page does not move it.
    state->onUserScrolled(1000, 1000);  // the user's next scroll asks again
    ASSERT_EQ(repo->pending.size(), 4u);
    EXPECT_EQ(repo->pending[3]->query.cursor, QStringLiteral("c1"));
    EXPECT_FALSE(state->moreFailed());
    // Once a page came, scrolling by layout asks for the next one again.
    repo->answer(3, booksMovePage({booksMoveDay("2025-08-19", 1, {"b"})}, QStringLiteral("c2")));
    state->onScrolled(1000, 1000);
    // This request stays open, and TearDown fails it.
    ASSERT_EQ(repo->pending.size(), 5u);
    EXPECT_EQ(repo->pending[4]->query.cursor, QStringLiteral("c2"));
}

TEST(BooksLedgerQueryTest, QueryOrderAndOptionalItems) {
    LedgerQuery q;
    // Limit is the one item that is always sent, 30 unless set; the unset ones are left out
    // altogether.
    EXPECT_EQ(q.queryItems(), (std::vector<std::pair<QString, QString>>{{QStringLiteral("limit"), QStringLiteral("30")}}));
    q.cursor = QStringLiteral("c9");
    q.limit = 40;
    q.category = LedgerCategory::fee;
    q.from = QStringLiteral("2025-03-14T00:00:00.000Z");
    q.to = QStringLiteral("2025-03-15T00:00:00.000Z");
    const auto items = q.queryItems();
    ASSERT_EQ(items.size(), 5u);
    const char* keys[] = {"limit", "cursor", "category", "from", "to"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[std::size_t(i)].first, QString::fromLatin1(keys[i]));
    EXPECT_EQ(items[2].second, QStringLiteral("FEE"));
}

namespace {

class BooksCountingCollect : public MockMerchantCollectRepository {
public:
    // Keeps the orders themselves and not a mere count, so the test sees which one each fetch
    // used.
    std::vector<ClientSort> asked;
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) override {
        asked.push_back(sort);
        co_return std::vector<MerchantClient>{};
    }
};

class BooksCountingPlans : public MockMerchantRepository {
public:
    int plans = 0;
    QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() override {
        ++plans;
        co_return std::vector<InstalmentPlan>{};
    }
};

}  // namespace

// Both lists are listened to, then the sort order changes. The debtors depend on it and are
// fetched again; the instalment plans do not and must stay at one fetch.
TEST(BooksCreditProvidersTest, ChoosingAnOrderRefetchesOnlyTheDebtors) {
    auto collect = std::make_shared<BooksCountingCollect>();
    auto books = std::make_shared<BooksCountingPlans>();
    di::ProviderContainer c({merchantCollectRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantCollectRepository>(collect)),
                             merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(books))});
    // The subscriptions are held in variables to the end of the test, so both providers still have
    // a listener when the order changes.
    auto plansSub = c.listen<di::AsyncValue<std::vector<InstalmentPlan>>>(merchantInstalmentsProvider, [](auto, const auto&) {}, true);
    auto clientsSub = c.listen<di::AsyncValue<std::vector<MerchantClient>>>(merchantClientsProvider, [](auto, const auto&) {}, true);
    ASSERT_EQ(collect->asked, std::vector<ClientSort>{ClientSort::overdueFirst});
    c.read(clientSortProvider.notifier)->set(ClientSort::amountDesc);
    // Gives the change time to reach the debtors provider before the fetches are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(collect->asked, (std::vector<ClientSort>{ClientSort::overdueFirst, ClientSort::amountDesc}));
    EXPECT_EQ(books->plans, 1);
}
