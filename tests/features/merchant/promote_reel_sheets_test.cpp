/*
 * Checks how a product's deal is attached to an advert or to the merchant's own reel, and what is
 * said once a product clip is made. Attach rows run against a store that records its calls, so the
 * button's state can be compared with what was really sent. The clip flow runs with a replaced
 * style opener and reports through a callback and a snack. Both tests switch the process-wide
 * language and end in Arabic.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Records each deal call as one line of its arguments joined by spaces, so a test can compare a
// whole call at once. The remaining store methods keep the mock's behaviour.
class PromoteReelStore : public MockMerchantStoreRepository {
public:
    QCoro::Task<void> setReelDeal(QString cta, QString label, QString advertId, QString productId) override {
        // Recorded before the throw, so refused attempts are counted as well.
        calls << (cta + QLatin1Char(' ') + label + QLatin1Char(' ') + advertId + QLatin1Char(' ') + productId);
        if (fail) throw MerchantDataException(QStringLiteral("NOPE"));
        co_return;
    }
    // " mine " marks calls for the merchant's own reels, so they cannot be confused with advert
    // calls. An absent template or label is written as empty text.
    QCoro::Task<void> setUserReelDeal(QString cta, QString reelId, std::optional<QString> templateId, std::optional<QString> label) override {
        calls << (cta + QStringLiteral(" mine ") + reelId + QLatin1Char(' ') + templateId.value_or(QString()) + QLatin1Char(' ') + label.value_or(QString()));
        co_return;
    }
    QStringList calls;
    bool fail = false;
};

}  // namespace

// Follows one row through a refusal, a success and a repeat, then checks that an own reel goes
// through the other store method.
TEST(PromoteReelSheets, AttachRowsAreBusyThenAdded) {
    auto store = std::make_shared<PromoteReelStore>();
    di::ProviderContainer c({merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store))});
    RuntimeLocalizations::use(QStringLiteral("en"));
    const MerchantProduct product = MockMerchantStoreRepository::sampleProducts()[0];
    MerchantAdvert advert;
    advert.id = QStringLiteral("a1");
    QWidget window;
    auto* row = new promote::AttachDealRow(c, product, advert, &window);
    PromoteOwnReel pending{QStringLiteral("r9"), QStringLiteral("Mine"), QStringLiteral("pending")};
    auto* review = new promote::AttachDealRow(c, product, pending, &window);
    window.show();
    EXPECT_EQ(row->button()->text(), QStringLiteral("Put it here"));
    EXPECT_FALSE(review->button()->isEnabled());  // under review: cannot take the deal
    EXPECT_EQ(review->button()->objectName(), QStringLiteral("attachDealMoment_r9"));

    store->fail = true;
    runTask(row->attach());
    EXPECT_FALSE(row->busy());
    EXPECT_FALSE(row->added());
    EXPECT_TRUE(row->button()->isEnabled());  // a refusal lets the merchant try again
    store->fail = false;
    runTask(row->attach());
    EXPECT_TRUE(row->added());
    EXPECT_FALSE(row->button()->isEnabled());
    EXPECT_EQ(row->button()->text(), QStringLiteral("Added"));
    EXPECT_EQ(store->calls.back(), QStringLiteral("DEAL_TEMPLATE Buy now a1 p1"));
    runTask(row->attach());  // added: nothing more is sent
    // One refused call and one accepted; the third attach() returned without reaching the store.
    EXPECT_EQ(store->calls.size(), 2);

    // The call-to-action label is sent to the store as text in the current language: "Buy now"
    // above, its Arabic form here.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    PromoteOwnReel live{QStringLiteral("r1"), std::nullopt, QStringLiteral("approved")};
    auto* mine = new promote::AttachDealRow(c, product, live, &window);
    runTask(mine->attach());
    EXPECT_EQ(store->calls.back(), QStringLiteral("DEAL_TEMPLATE mine r1 p1 اشترِ الآن"));
}

TEST(PromoteReelSheets, NudgeTitlesAndAClipWithoutAReelId) {
    // Arabic wording depends on the count: one and two have their own forms without a digit, 5
    // takes the plural, and 11 goes back to a singular noun after the number.
    const std::pair<qint64, const char*> arabic[] = {{1, "منتج واحد جاهز ليصير مقطعًا في Zenvar"},
                                                     {2, "منتجان جاهزان ليصيرا مقطعين في Zenvar"},
                                                     {5, "5 منتجات جاهزة لتصير مقاطع في Zenvar"},
                                                     {11, "11 منتجًا جاهزًا ليصير مقطعًا في Zenvar"}};
    for (const auto& [n, want] : arabic) EXPECT_EQ(promote::clipNudgeTitle(n, false), QString::fromUtf8(want)) << n;
    EXPECT_EQ(promote::clipNudgeTitle(1, true), QStringLiteral("1 product is ready to become a Zenvar clip"));
    EXPECT_EQ(promote::clipNudgeTitle(3, true), QStringLiteral("3 products are ready to become Zenvar clips"));

    // Published without a reel id: the message stays, with nothing to view.
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Replaces the style page with one that answers at once. It returns a value and not nullopt,
    // so the flow goes on to report the clip as published.
    di::ProviderContainer c({promoteClipStyleOpenerProvider.overrideWithValue(PromoteClipStyleOpener(
        [](QWidget*, QString) -> QCoro::Task<std::optional<QString>> { co_return QString(); }))});
    QWidget window;
    window.resize(420, 600);
    window.show();
    bool closed = false;
    runTask(promote::makeProductClip(&window, c, QStringLiteral("p1"), [&closed] { closed = true; }, false));
    EXPECT_TRUE(closed);
    AppSnackBar* bar = AppSnackHost::of(&window)->current();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->message(), QStringLiteral("The product clip is live in Zenvar"));
    EXPECT_FALSE(bar->findChild<QPushButton*>(QStringLiteral("appSnackAction")));
    ASSERT_TRUE(bar->findChild<QPushButton*>(QStringLiteral("appSnackClose")));
    bar->findChild<QPushButton*>(QStringLiteral("appSnackClose"))->click();
    // Checked right after the click with no events processed in between, so closing must clear the
    // current snack at once.
    EXPECT_FALSE(AppSnackHost::of(&window)->current());  // it stays until dismissed
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
