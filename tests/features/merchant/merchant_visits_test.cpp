/*
 * Checks the weekly visits card in two steps: first the pure functions behind its percentage, bars
 * and caption, then the widget fed by a stubbed repository through the provider container. The
 * widget test waits for the provider to settle before placing the card on a page, since the card
 * decides from that answer whether to show itself.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/presentation/home/merchant_visits_card.h"
#include "tests/support/run_task.h"
#include "tests/support/stray_windows.h"

TEST(MerchantVisits, ChangeBarsAndCaptions) {
    struct Change {
        qint64 views, previous;
        std::optional<qint64> change;
    };
    // Halves round away from zero: 7 against 8 is -12.5 and gives -13, 9 against 8 is 12.5 and
    // gives 13. A previous week of 0 has no percentage, so nothing is returned.
    for (const Change& c : {Change{15, 10, 50}, Change{7, 8, -13}, Change{10, 10, 0}, Change{12, 0, std::nullopt}, Change{9, 8, 13},
                            Change{0, 4, -100}}) {
        EXPECT_EQ(merchant_visits::changePercent(c.views, c.previous), c.change) << c.views << "/" << c.previous;
    }
    struct Bar {
        qint64 day, busiest;
        double height;
    };
    // Bars run from 3 to 42 in proportion to the busiest day: 5 of 10 gives 3 + 39 / 2 = 22.5.
    // With a busiest day of 0 the minimum stands and nothing is divided by it.
    for (const Bar& b : {Bar{0, 10, 3}, Bar{5, 10, 22.5}, Bar{10, 10, 42}, Bar{0, 0, 3}}) EXPECT_DOUBLE_EQ(merchant_visits::barHeight(b.day, b.busiest), b.height);
    EXPECT_EQ(merchant_visits::busiestDay({}), 0);
    EXPECT_EQ(merchant_visits::busiestDay({0, 5, 10, 2}), 10);

    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(merchant_visits::caption(std::nullopt), QStringLiteral("visits"));
    EXPECT_EQ(merchant_visits::caption(-13), QStringLiteral("visits — 13% fewer than last week"));
    EXPECT_EQ(merchant_visits::caption(0), QStringLiteral("visits — 0% more than last week"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(merchant_visits::caption(50), QStringLiteral("زيارة — أكثر بـ50٪ من الأسبوع الماضي"));
}

namespace {

class VisitsRepo : public MockMerchantStoreRepository {
public:
    QCoro::Task<BizVisitsDto> fetchVisits() override {
        // The co_return below makes this a coroutine, so the throw surfaces when the task is
        // awaited, not at the call.
        if (fail) throw MerchantDataException(QStringLiteral("unavailable"));
        co_return report;
    }
    bool fail = false;
    BizVisitsDto report;
};

}  // namespace

TEST(MerchantVisits, TheCardsStates) {
    struct Case {
        const char* name;
        bool fail;
        qint64 views;
        bool shown, none;
    };
    // The week's total alone picks the quiet state: daily holds visits in all three cases, yet
    // views of 0 still shows the "none" label.
    for (const Case& c : {Case{"failure", true, 0, false, false}, Case{"a quiet week", false, 0, true, true}, Case{"visits", false, 15, true, false}}) {
        auto repo = std::make_shared<VisitsRepo>();
        repo->fail = c.fail;
        repo->report.views = c.views;
        repo->report.previousViews = 4;
        repo->report.daily = {0, 5, 10};
        di::ProviderContainer container({merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(repo))});
        // Made before its holder, as a page makes it: it must not open as a window meanwhile.
        test_support::StrayWindows windows;
        auto* card = new MerchantVisitsCard(container);
        // Declared after the container, so the page and the card it takes over are destroyed
        // first.
        QWidget page;
        test_support::spinUntil([&] { return container.read(merchantVisitsProvider).hasData() || container.read(merchantVisitsProvider).hasError(); }, 500);
        QCoreApplication::processEvents();
        EXPECT_TRUE(windows.shown.isEmpty()) << c.name << ": " << windows.names();
        (new QVBoxLayout(&page))->addWidget(card);
        page.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(card->isVisible(), c.shown) << c.name;
        EXPECT_EQ(bool(card->findChild<QLabel*>(QStringLiteral("merchantVisitsNone"))), c.none) << c.name;
        EXPECT_EQ(bool(card->findChild<QLabel*>(QStringLiteral("merchantVisitsTotal"))), c.shown && !c.none) << c.name;
    }
}
