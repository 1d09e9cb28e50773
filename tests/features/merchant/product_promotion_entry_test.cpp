/*
 * Follows a product from the merchant's product screens into two promotion flows: attaching it to
 * a reel and turning its photos into a clip. The fixture builds a provider container around a mock
 * store and a clip opener that reports success at once, then opens the sheets over a plain window.
 * The tests press a button and wait for the next sheet, message or card to appear. The language
 * and the list of clip requests are shared between tests, so each fixture sets the language and
 * empties the list when it starts.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/merchant_home_registration.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/promote/promote_reel_hooks.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

namespace {

// Offers two clip candidates and counts how often they are asked for, so a test can tell a new
// load from an old result.
class EntryStore : public MockMerchantStoreRepository {
public:
    QCoro::Task<std::vector<ProductClipCandidate>> productClipCandidates() override {
        ++candidateFetches;
        // Hands out a copy of the list as it is at this moment. Changing the list later shows up
        // only at the next fetch.
        co_return candidates;
    }
    std::vector<ProductClipCandidate> candidates{{QStringLiteral("p1"), QStringLiteral("One"), std::nullopt},
                                                {QStringLiteral("p2"), QStringLiteral("Two"), std::nullopt}};
    int candidateFetches = 0;
};

// Kept outside the fixture because the opener below is a plain function, which cannot capture one.
QStringList entryClipRequests;

// Finishes straight away with an id, the outcome the detail sheet answers with its success
// message.
QCoro::Task<std::optional<QString>> entryClipPublished(QWidget*, QString productId) {
    entryClipRequests << productId;
    co_return QStringLiteral("r9");
}

struct EntryFixture {
    // The store has an initializer of its own, so it already exists when it is put into the
    // overrides here.
    EntryFixture() {
        std::vector<di::Override> o{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store)),
            promoteClipStyleOpenerProvider.overrideWithValue(PromoteClipStyleOpener(&entryClipPublished)),
        };
        // The detail sheet's openers as the running program fills them.
        merchantHomeRegistration().addOverrides(AppConfig::developmentDefault(), o);
        container = std::make_unique<di::ProviderContainer>(std::move(o));
        RuntimeLocalizations::use(QStringLiteral("en"));
        entryClipRequests.clear();
        window = std::make_unique<QWidget>();
        window->resize(420, 820);
        window->show();
    }
    // The window goes first: its sheets were built with a reference to the container, and they
    // should be gone before the language changes back.
    ~EntryFixture() {
        window.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    void settle() {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        // Closed sheets released with deleteLater stay alive through processEvents, so their
        // deletion is carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Finds the first widget of the given type that is not hidden within the window, or null when
    // there is none.
    template <class W>
    W* shown() const {
        for (W* w : window->findChildren<W*>())
            if (w->isVisibleTo(window.get())) return w;
        return nullptr;
    }
    // The product is captured by value, so the builder does not depend on the caller's object. The
    // overlay may be deleted once it closes, so tests that close it hold it in a QPointer.
    ModalOverlay* openDetail(const MerchantProduct& p) {
        ModalOverlay* overlay = openAppBottomSheet(
            window.get(), [this, p](ModalOverlay* o) -> QWidget* { return new merchant_home::ProductDetailSheet(*container, p, o, window.get()); },
            std::nullopt, std::nullopt);
        settle();
        return overlay;
    }
    // Gives an empty string both when the window has no message host and when no message is
    // showing.
    QString snack() const {
        AppSnackHost* host = AppSnackHost::of(window.get());
        return host && host->current() ? host->current()->message() : QString();
    }
    // Declared before the container and the window, so it is destroyed after them.
    std::shared_ptr<EntryStore> store = std::make_shared<EntryStore>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

// The first sample product with a cover photo set, so only the active flag varies between callers.
MerchantProduct entryProductWithPhoto(bool active) {
    MerchantProduct p = MockMerchantStoreRepository::sampleProducts()[0];
    p.coverImageUrl = QStringLiteral("https://cdn.example/p1.png");
    p.isActive = active;
    return p;
}

}  // namespace

TEST(ProductPromotionEntry, AdvertiseInAMomentClosesTheDetailAndOpensTheAttachSheet) {
    EntryFixture f;
    QPointer<ModalOverlay> detail = f.openDetail(entryProductWithPhoto(true));
    auto* inReel = detail->findChild<QPushButton*>(QStringLiteral("merchantProductDetailInReel"));
    ASSERT_TRUE(inReel);
    inReel->click();
    ASSERT_TRUE(spinUntil([&] { return f.shown<promote::AttachDealSheet>() != nullptr; }, 3000));
    // A closed overlay may already be deleted, which leaves the pointer null, or only be marked as
    // finished. Either one counts as closed.
    EXPECT_TRUE(!detail || detail->isFinished());
}

TEST(ProductPromotionEntry, TheClipButtonShowsOnlyForAnActiveProductWithPhotosAndPublishes) {
    {
        // The inner block destroys this fixture before the next one is built, so the language it
        // restores cannot undo the next one's setting.
        EntryFixture f;
        ModalOverlay* detail = f.openDetail(entryProductWithPhoto(false));
        EXPECT_FALSE(detail->findChild<QPushButton*>(QStringLiteral("merchantProductToClip")));
    }
    {
        EntryFixture f;
        MerchantProduct bare = MockMerchantStoreRepository::sampleProducts()[0];  // active, no photo
        // The cover and the gallery are both emptied, which leaves the active flag as the only
        // condition met.
        bare.coverImageUrl.reset();
        bare.galleryUrls.clear();
        ModalOverlay* detail = f.openDetail(bare);
        EXPECT_FALSE(detail->findChild<QPushButton*>(QStringLiteral("merchantProductToClip")));
    }
    EntryFixture f;
    QPointer<ModalOverlay> detail = f.openDetail(entryProductWithPhoto(true));
    auto* clip = detail->findChild<QPushButton*>(QStringLiteral("merchantProductToClip"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->text(), QStringLiteral("Turn it into a Zenvar clip"));
    clip->click();
    ASSERT_TRUE(spinUntil([&] { return !detail || detail->isFinished(); }, 3000));
    // Exactly one request, for p1, the id of the sample product that was opened.
    EXPECT_EQ(entryClipRequests, QStringList{QStringLiteral("p1")});
    EXPECT_EQ(f.snack(), QStringLiteral("The product clip is live in Zenvar"));
}

TEST(ProductPromotionEntry, TheProductsScreenCarriesTheClipCardOpensItsSheetFromTheNotificationAndReloadsIt) {
    {
        // Reached from "clip ready": the clip sheet opens once the screen is shown.
        EntryFixture f;
        // The second argument is true when the screen is reached from the notification, and makes
        // the clip sheet open without a press.
        auto* body = new merchant_home::MerchantProductsBody(*f.container, true);
        // The window now owns the body and deletes it with its other children. Changing the parent
        // hides a widget, so show() has to come afterwards.
        body->setParent(f.window.get());
        body->show();
        ASSERT_TRUE(spinUntil([&] { return f.shown<promote::ProductClipSheet>() != nullptr; }, 3000));
        // The sheet can be on screen before its candidates have loaded, so the row gets a wait of
        // its own.
        ASSERT_TRUE(spinUntil([&] { return f.window->findChild<QWidget*>(QStringLiteral("productClipRow_p2")) != nullptr; }, 3000));
    }
    EntryFixture f;
    auto* body = new merchant_home::MerchantProductsBody(*f.container, false);
    body->setParent(f.window.get());
    body->show();
    // The card is looked up again on each pass, because it may be missing or hidden until the
    // candidates arrive.
    ASSERT_TRUE(spinUntil([&] {
        auto* card = body->findChild<QWidget*>(QStringLiteral("productClipNudgeCard"));
        return card && card->isVisibleTo(f.window.get());
    }, 3000));
    auto* title = body->findChild<QLabel*>(QStringLiteral("productClipNudgeTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("2 products are ready to become Zenvar clips"));
    // One row: the Zenvar mark, then the words, then the button, side by side.
    auto* mark = body->findChild<QWidget*>(QStringLiteral("productClipNudgeMark"));
    auto* show = body->findChild<QWidget*>(QStringLiteral("productClipNudgeShow"));
    ASSERT_TRUE(mark && show);
    const QWidget* card = body->findChild<QWidget*>(QStringLiteral("productClipNudgeCard"));
    // Both centres are converted to the card's coordinates, since the two widgets may sit in
    // different parents. Heights less than 12 pixels apart count as the same row, and different
    // left edges show they are not stacked.
    const int markMid = mark->mapTo(card, mark->rect().center()).y(), showMid = show->mapTo(card, show->rect().center()).y();
    EXPECT_LT(std::abs(markMid - showMid), 12);
    EXPECT_NE(mark->mapTo(card, QPoint()).x(), show->mapTo(card, QPoint()).x());
    // Gives an unwanted sheet the chance to open, so that its absence below means something.
    f.settle();
    EXPECT_FALSE(f.shown<promote::ProductClipSheet>()) << "only the notification's route opens the sheet by itself";

    // A refresh reloads the candidates too: the last one made into a clip takes the card away.
    const int before = f.store->candidateFetches;
    f.store->candidates.clear();
    body->refresh();
    ASSERT_TRUE(spinUntil([&] { return f.store->candidateFetches > before; }, 3000));
    // The count goes up before the answer reaches the card, so hiding needs a second wait. The
    // card stays in the widget tree and is only hidden, so it can still be found.
    ASSERT_TRUE(spinUntil([&] { return body->findChild<QWidget*>(QStringLiteral("productClipNudgeCard"))->isHidden(); }, 3000));
}
