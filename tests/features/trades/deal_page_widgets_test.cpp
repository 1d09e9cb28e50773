#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/platform/app_lifecycle.h"
#include "tests/features/trades/trades_test_support.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

struct WidgetsInEnglish {
    WidgetsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~WidgetsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

template <class W>
W* child(QWidget& root, const char* key) {
    return root.findChild<W*>(QString::fromLatin1(key));
}

// The sheet's checks: its own ticks (a fake clock), a return to the application and the button.
TEST(CardCheckoutSheet, PollsOnTicksResumeAndRequestAndTimesOut) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<ScriptedTradeRepository>();
    repo->statusOverride = TradeStatus::awaitingFunding;
    auto lifecycle = std::make_shared<platform::AppLifecycle>();
    auto* waiter = new CardCheckoutWaiter(QStringLiteral("trade-demo-1"), repo, false);
    CardCheckoutWaitingSheet sheet(waiter, lifecycle);
    std::optional<bool> closed;
    QString message;
    QObject::connect(&sheet, &CardCheckoutWaitingSheet::closed, [&](bool ok, const QString& m) {
        closed = ok;
        message = m;
    });
    EXPECT_EQ(child<QLabel>(sheet, "cardCheckoutTitle")->text(), QStringLiteral("Waiting for payment confirmation…"));

    lifecycle->publish(platform::AppLifecycleState::hidden);
    lifecycle->publish(platform::AppLifecycleState::resumed);
    ASSERT_TRUE(spinUntil([&] { return waiter->polls() == 1 && !waiter->checking(); }));
    child<QPushButton>(sheet, "cardCheckoutCheck")->click();
    ASSERT_TRUE(spinUntil([&] { return waiter->polls() == 2 && !waiter->checking(); }));

    for (int i = 0; i < 50; ++i) {
        waiter->tick();
        ASSERT_TRUE(spinUntil([&] { return !waiter->checking(); }));
    }
    EXPECT_EQ(waiter->polls(), 2 + 49);  // the tick at 150 s does not poll
    EXPECT_EQ(child<QLabel>(sheet, "cardCheckoutTitle")->text(), QStringLiteral("We haven't received payment confirmation yet"));
    EXPECT_FALSE(closed.has_value());

    // Back from the browser after the time-out still checks, and a funded deal closes it.
    repo->statusOverride = TradeStatus::fundedAwaitingCommitment;
    lifecycle->publish(platform::AppLifecycleState::inactive);
    lifecycle->publish(platform::AppLifecycleState::resumed);
    ASSERT_TRUE(spinUntil([&] { return closed.has_value(); }));
    EXPECT_TRUE(*closed);

    // Close answers no; a cancelled deal ends the wait with its reason.
    auto* second = new CardCheckoutWaiter(QStringLiteral("trade-demo-1"), repo, false);
    CardCheckoutWaitingSheet other(second, lifecycle);
    std::optional<bool> otherClosed;
    QObject::connect(&other, &CardCheckoutWaitingSheet::closed, [&](bool ok, const QString& m) {
        otherClosed = ok;
        message = m;
    });
    repo->statusOverride = TradeStatus::cancelled;
    second->tick();
    ASSERT_TRUE(spinUntil([&] { return otherClosed.has_value(); }));
    EXPECT_FALSE(*otherClosed);
    EXPECT_EQ(message, QStringLiteral("The deal was cancelled, so nothing was held"));
}

class MilestoneRepo : public MockDealV2Repository {
public:
    std::vector<TradeMilestone> list;
    std::optional<QString> releaseFailure;
    int releases = 0;
    QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString) override { co_return std::vector<TradeMilestone>(list); }
    QCoro::Task<void> releaseMilestone(QString, qint64 n) override {
        ++releases;
        if (releaseFailure) throw DealV2Exception(*releaseFailure);
        for (TradeMilestone& m : list)
            if (m.milestoneNum == n) m.status = QStringLiteral("RELEASED");
        co_return;
    }
};

TEST(StagedMilestones, TheDueMilestoneOffersTheSideItsStepAndFailuresSaySo) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<MilestoneRepo>();
    const char* statuses[] = {"RELEASED", "DELIVERED", "PENDING"};
    for (int i = 0; i < 3; ++i) {
        TradeMilestone m;
        m.milestoneNum = i + 1;
        m.totalMilestones = 3;
        m.grossMinor = QStringLiteral("125000");
        m.status = QString::fromLatin1(statuses[i]);
        repo->list.push_back(m);
    }
    QStringList snacks;
    StagedMilestonesSection seller(QStringLiteral("t1"), QStringLiteral("USD"), true, false, repo);
    ASSERT_TRUE(spinUntil([&] { return !seller.loading(); }));
    EXPECT_TRUE(seller.findChildren<QPushButton*>().isEmpty());  // the due one awaits the buyer

    StagedMilestonesSection buyer(QStringLiteral("t1"), QStringLiteral("USD"), false, true, repo,
                                  [&](const QString& s) { snacks << s; });
    ASSERT_TRUE(spinUntil([&] { return !buyer.loading(); }));
    ASSERT_EQ(buyer.findChildren<QPushButton*>().size(), 1);
    QWidget* due = child<QWidget>(buyer, "milestoneRow_2");
    ASSERT_NE(due, nullptr);
    EXPECT_NE(due->findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton")), nullptr);
    EXPECT_EQ(due->findChild<QLabel*>(QStringLiteral("milestoneAmount"))->text(), QStringLiteral("1250.00 USD"));

    repo->releaseFailure = QStringLiteral("DISPUTE_OPEN");
    runTask(buyer.release(2));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("The deal has an open dispute")});
    EXPECT_FALSE(buyer.running().has_value());
    ASSERT_TRUE(spinUntil([&] { return buyer.findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton")) != nullptr; }));
    EXPECT_TRUE(buyer.findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton"))->isEnabled());

    repo->releaseFailure.reset();
    runTask(buyer.release(2));
    EXPECT_EQ(repo->releases, 2);
    EXPECT_EQ(buyer.milestones()->at(1).status, QStringLiteral("RELEASED"));  // reloaded
}

TEST(DealCountdownWidget, TicksFromTheClockAndFollowsAMovedDeadline) {
    WidgetsInEnglish en;
    QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    deal_page::DealDeadline d{deal_page::DealDeadlineKind::delivery, QStringLiteral("Delivery deadline"), now.addSecs(90)};
    DealCountdownCard card(d, [&] { return now; });
    QLabel* line = child<QLabel>(card, "tradeDetailCountdownText");
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: 00:01:30"));
    now = now.addSecs(95);
    card.countdown()->tick();
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: Deadline passed"));
    EXPECT_TRUE(card.countdown()->ticking());  // keeps going after the deadline
    d.at = now.addSecs(86400);
    card.countdown()->setDeadline(d);
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: 1 day · 00:00:00"));
}

TEST(InspectionReturnCard, WordingByWhoConfirmsAndTheLegLine) {
    WidgetsInEnglish en;
    TradeInspectionReturn r;
    r.returnLegStatus = QStringLiteral("CANCELLED");
    TradeInspectionReturnCard buyerSide(r, false, nullptr);
    EXPECT_EQ(child<QLabel>(buyerSide, "tradeInspectionReturnLeg"), nullptr);
    EXPECT_EQ(child<QPushButton>(buyerSide, "tradeInspectionReturnConfirm"), nullptr);
    r.canConfirm = true;
    r.returnLegStatus = QStringLiteral("ASSIGNED");
    TradeInspectionReturnCard sellerSide(r, true, nullptr);
    EXPECT_EQ(child<QLabel>(sellerSide, "tradeInspectionReturnLeg")->text(), QStringLiteral("A shipping company is bringing it."));
    EXPECT_FALSE(child<QPushButton>(sellerSide, "tradeInspectionReturnConfirm")->isEnabled());  // busy
}

}  // namespace
