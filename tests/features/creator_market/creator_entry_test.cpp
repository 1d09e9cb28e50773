/*
 * Checks two ways into the creator market: asking for an ad from a merchant's product sheet, and
 * uploading a clip from the pick page. Both build real widgets over a container with sample
 * repositories, click buttons found by object name and spin the event loop until the result
 * appears. The second test also counts list requests, to show that the pick page reads again when
 * it comes back into view.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/creator_market/creator_market_module.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/presentation/creator_listing.h"
#include "app/features/creator_market/presentation/creator_rows.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "creator_test_support.h"
#include "support/run_task.h"

using creator_test::CreatorLanguage;
using test_support::spinUntil;

namespace {

// Returns whatever clips the test has put in and counts the requests, so a test can tell a fresh
// read from a list that was merely kept.
class EntryOwnClips : public CreatorOwnClips {
public:
    QCoro::Task<std::vector<CreatorOwnClip>> listMine() override {
        ++lists;
        co_return clips;
    }
    std::vector<CreatorOwnClip> clips;
    int lists = 0;
};

}  // namespace

TEST(CreatorEntryTest, TheProductSheetAsksCreatorsForAnAdWithTheProductFilledIn) {
    CreatorLanguage en("en");
    std::vector<di::Override> o{protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                                merchantStoreRepositoryProvider.overrideWithValue(
                                    std::shared_ptr<MerchantStoreRepository>(std::make_shared<MockMerchantStoreRepository>()))};
    // The module appends its own overrides to the same vector, so this has to happen before the
    // vector is moved into the container.
    creatorMarketModule().addOverrides(AppConfig::developmentDefault(), o);
    di::ProviderContainer c(std::move(o));
    QWidget window;
    window.resize(420, 820);
    window.show();
    const MerchantProduct product = MockMerchantStoreRepository::sampleProducts()[1];
    ModalOverlay* detail = openAppBottomSheet(
        &window, [&](ModalOverlay* sheet) -> QWidget* { return new merchant_home::ProductDetailSheet(c, product, sheet, &window); }, std::nullopt,
        std::nullopt);
    auto* wantAd = detail->findChild<QPushButton*>(QStringLiteral("merchantProductWantAd"));
    ASSERT_TRUE(wantAd);
    // The request sheet is looked up under the window and not under the detail sheet, because it
    // opens as a second overlay while the first one stays unfinished.
    wantAd->click();
    QLineEdit* name = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        name = window.findChild<QLineEdit*>(QStringLiteral("creatorRequestProduct"));
        return name != nullptr;
    }, 3000));
    EXPECT_EQ(name->text(), product.title);
    EXPECT_FALSE(detail->isFinished()) << "the request sheet opens above the detail sheet";
}

TEST(CreatorEntryTest, AClipUploadedFromThePickPageIsListedOnReturn) {
    auto clips = std::make_shared<EntryOwnClips>();
    // The upload opener is replaced by a counter, so the button's click can be checked without
    // opening an upload page.
    int uploads = 0;
    di::ProviderContainer c({creatorRepositoryProvider.overrideWith(
                                 [](di::Ref&) -> std::shared_ptr<CreatorRepository> { return std::make_shared<SampleCreatorRepository>(); }),
                             creatorOwnClipsProvider.overrideWithValue(std::shared_ptr<CreatorOwnClips>(clips)),
                             reelUploadOpenerProvider.overrideWithValue(ReelUploadOpener([&uploads](QWidget*) { ++uploads; }))});
    QStackedWidget pages;  // the router's stack
    auto* flow = new CreatorListFlowScreen(c);
    auto* upload = new QWidget;
    pages.addWidget(flow);
    pages.addWidget(upload);
    pages.show();
    ASSERT_TRUE(spinUntil([&] { return clips->lists == 1; }, 3000));
    auto* button = flow->findChild<QAbstractButton*>(QStringLiteral("creatorUploadNew"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(uploads, 1);
    // The upload page covers the flow; the new clip is there once the flow shows again.
    pages.setCurrentWidget(upload);
    // Lets the hide events run. Being covered must not cause a read, so the count stays at 1 until
    // the flow is shown again.
    QCoreApplication::processEvents();
    EXPECT_EQ(clips->lists, 1);
    CreatorOwnClip fresh;
    fresh.id = QStringLiteral("77");
    fresh.title = QStringLiteral("New one");
    fresh.status = QStringLiteral("PENDING");
    clips->clips.push_back(fresh);
    pages.setCurrentWidget(flow);
    ASSERT_TRUE(spinUntil([&] {
        // Carries out pending deleteLater calls first, so that findChild can't return an old list
        // that is already on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* list = flow->findChild<CreatorRowList*>(QStringLiteral("creatorPickList"));
        return list && list->rowModel()->rowCount() == 1;
    }, 3000));
    // One read at the start and one on return; a higher number would mean that showing the page
    // reads more than once.
    EXPECT_EQ(clips->lists, 2);
}
