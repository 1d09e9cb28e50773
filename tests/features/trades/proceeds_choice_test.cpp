/*
 * Checks when the proceeds tile is visible and what its switch shows after a saved and a refused
 * change. The tile gets an in-memory repository through a provider override, and that repository
 * counts reads and records the writes it is asked for. The test edits the repository's choice
 * directly, so it invalidates the provider before it builds a tile for the new value.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/trades/presentation/deal_account/proceeds_choice_tile.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

class ProceedsRepository : public MockDealWalletSendRepository {
public:
    ProceedsChoice choice{false, true, true};
    bool refuse = false;
    int reads = 0;
    std::vector<bool> sent;
    QCoro::Task<ProceedsChoice> proceeds() override {
        ++reads;
        co_return ProceedsChoice(choice);
    }
    QCoro::Task<bool> setProceeds(bool toAccount) override {
        sent.push_back(toAccount);
        // The request is recorded before the throw and the choice changes after it, so a refused
        // call still appears in sent while the next read returns the old value.
        if (refuse) throw DealWalletSendException(QStringLiteral("PAYOUT_RAIL_UNAVAILABLE"));
        choice.proceedsToAccount = toAccount;
        co_return toAccount;
    }
};

// Shown only for direct payouts to a payable account; a flip is saved, then read back; a
// refusal keeps the server's value and says so.
TEST(ProceedsChoiceTile, ShownOnlyWhenPayableAndFollowsTheServer) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<ProceedsRepository>();
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                             dealWalletSendRepositoryProvider.overrideWithValue(std::shared_ptr<DealWalletSendRepository>(repo))});
    for (const ProceedsChoice hidden : {ProceedsChoice{true, false, true}, ProceedsChoice{true, true, false}}) {
        repo->choice = hidden;
        c.invalidate(proceedsChoiceProvider);
        QWidget window;
        auto* tile = new ProceedsChoiceTile(c, &window);
        window.show();
        // The predicate never holds, so this only runs the event loop for the whole wait. Without
        // it the tile could pass as hidden merely because its read had not arrived.
        spinUntil([] { return false; }, 30);
        EXPECT_FALSE(tile->isVisible());
    }
    repo->choice = ProceedsChoice{false, true, true};
    c.invalidate(proceedsChoiceProvider);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tile = new ProceedsChoiceTile(c, &window);
    layout->addWidget(tile);
    window.resize(420, 300);
    window.show();
    auto* sw = tile->findChild<QCheckBox*>(QStringLiteral("proceedsToAccountSwitch"));
    ASSERT_TRUE(spinUntil([&] { return tile->isVisible(); }));
    EXPECT_FALSE(sw->isChecked());
    EXPECT_TRUE(tile->findChild<QLabel*>(QStringLiteral("proceedsToAccountSubtitle"))->text().startsWith(QStringLiteral("Off:")));

    // Taken after the first load, so a higher count later can only come from a read that followed
    // the click.
    const int reads = repo->reads;
    sw->click();
    ASSERT_TRUE(spinUntil([&] { return !tile->busy() && sw->isChecked(); }));
    EXPECT_EQ(repo->sent, std::vector<bool>{true});
    EXPECT_GT(repo->reads, reads);  // read again after the change
    EXPECT_TRUE(tile->findChild<QLabel*>(QStringLiteral("proceedsToAccountSubtitle"))->text().startsWith(QStringLiteral("On:")));

    repo->refuse = true;
    sw->click();
    // The switch must end where it began, so its position cannot show that the refused write is
    // over; busy() can.
    ASSERT_TRUE(spinUntil([&] { return !tile->busy(); }));
    EXPECT_TRUE(sw->isChecked());  // still the server's value
    AppSnackHost* host = AppSnackHost::of(&window);
    ASSERT_TRUE(host && host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("Your choice was not saved — try again"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
