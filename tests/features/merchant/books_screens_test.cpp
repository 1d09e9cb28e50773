/*
 * Drives the ledger movements view and the daily brief card as real widgets, with the repository
 * and the protected store replaced in a provider container. The first test follows a tap from the
 * filter chip through the filter provider to a new ledger query, and reads the recorded queries to
 * see which category was asked for. The second calls the card factory directly and checks when it
 * yields no widget.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "app/core/config/app_config.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/brief_card.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"
#include "tests/support/run_task.h"

namespace {

// The dev samples, counting what the movements view asks.
class BooksCountingLedger : public MockMerchantRepository {
public:
    // Queries in the order they arrive: the opening load, the filtered one, then the load after
    // the chip is released.
    std::vector<LedgerQuery> asked;
    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery query) override {
        asked.push_back(query);
        co_return sampleLedger();
    }
};

}  // namespace

TEST(BooksScreensTest, MovementsShowTheSampleAndTheFeesChipReloadsFiltered) {
    auto repo = std::make_shared<BooksCountingLedger>();
    di::ProviderContainer c({protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                             merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(repo))});
    LedgerMovementsView view(c);
    view.resize(420, 760);
    view.show();
    ASSERT_TRUE(test_support::spinUntil([&] { return view.model()->rowOfEntry(QStringLiteral("led-1")) >= 0; }));
    ASSERT_EQ(repo->asked.size(), 1u);
    EXPECT_FALSE(repo->asked[0].category);
    auto* exportButton = view.findChild<QToolButton*>(QStringLiteral("ledgerExport"));
    ASSERT_TRUE(exportButton);
    EXPECT_TRUE(exportButton->isEnabled());

    auto* fees = view.findChild<QPushButton*>(QStringLiteral("ledgerFilter_FEE"));
    ASSERT_TRUE(fees);
    fees->click();
    // The query is recorded before its page is returned, so the count alone could be reached while
    // the view is still loading.
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->asked.size() == 2 && !view.state().loading(); }));
    EXPECT_EQ(repo->asked[1].category, LedgerCategory::fee);
    EXPECT_EQ(c.read(ledgerFilterProvider), LedgerCategory::fee);
    // The selected chip again: back to all categories.
    QCoreApplication::processEvents();
    view.findChild<QPushButton*>(QStringLiteral("ledgerFilter_FEE"))->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->asked.size() == 3 && !view.state().loading(); }));
    EXPECT_FALSE(repo->asked[2].category);
    EXPECT_FALSE(c.read(ledgerFilterProvider));
}

TEST(BooksScreensTest, BriefCardTakesNoSpaceWhenNothingIsDue) {
    DailyBrief quiet;
    quiet.biggestOpenName = QStringLiteral("Karim");
    quiet.biggestOpenMnr = 15000;
    // A name and an open amount are not enough for a card; one payment today is.
    EXPECT_EQ(merchantBriefCardFor(quiet), nullptr);
    quiet.paidTodayCount = 1;
    std::unique_ptr<QWidget> card(merchantBriefCardFor(quiet));
    EXPECT_TRUE(card);
}
