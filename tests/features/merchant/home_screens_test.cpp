/*
 * Drives the merchant home pages, sheets and cards as real widgets in a shown window, with their
 * data and platform services replaced. HomeScreensFixture puts the replacements into a provider
 * container and keeps pointers to the same objects, so a test can set up a failure, act on a
 * widget and then read what reached the repository. Sheet actions are mostly run to their end with
 * runTask. A click only starts its work, so settle or spinUntil follows wherever the result
 * arrives later. Widgets are looked up by object name, which makes those names part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/data/home_counter_data.h"
#include "app/features/merchant/home/presentation/collect_sheet.h"
#include "app/features/merchant/home/presentation/invite_sheet.h"
#include "app/features/merchant/home/presentation/merchant_home_screen.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/home/presentation/share_card.h"
#include "app/features/merchant/home/presentation/visit_consent_card.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;
using namespace merchant_home;

namespace {

// Lets the stats and the escrow fail independently of each other; calls that do not fail return
// the mock's own data.
class HomeScreensBooks : public MockMerchantRepository {
public:
    QCoro::Task<MerchantStats> fetchStats() override {
        // Counted before the throw, so failed fetches are included.
        ++statsFetches;
        if (statsFailure) throw MerchantDataException(*statsFailure);
        auto t = MockMerchantRepository::fetchStats();
        // QCoro::Task can be moved but not copied, hence the move into co_await.
        co_return co_await std::move(t);
    }
    QCoro::Task<EscrowSummary> fetchEscrow() override {
        if (escrowFails) throw MerchantDataException(QStringLiteral("unavailable"));
        auto t = MockMerchantRepository::fetchEscrow();
        co_return co_await std::move(t);
    }
    // While this is set, each stats fetch throws it as its code. The home page takes "not_found"
    // to mean that there is no store yet, and offers a retry for "unavailable".
    std::optional<QString> statsFailure;
    bool escrowFails = false;
    int statsFetches = 0;
};

// Records attempts as well as successes: the counters and lists are updated before a failure is
// thrown.
class HomeScreensStore : public MockMerchantStoreRepository {
public:
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override {
        ++productFetches;
        // Returns a copy of the current list, so a later change to `products` reaches the screen
        // only with the next fetch.
        co_return products;
    }
    QCoro::Task<void> pinProduct(QString id) override {
        pinned.push_back(id);
        // Deliberately not a MerchantDataException, so the sheet has to cope with exceptions of
        // other types too.
        if (actionFails) throw std::runtime_error("not a store failure");
        co_return;
    }
    QCoro::Task<ReadyDealInvite> createInviteDeal(QString id) override {
        ++dealsMade;
        // Each failure is used up by one call: with dealFailures at 1, the first creation throws
        // and the second succeeds.
        if (dealFailures > 0) {
            --dealFailures;
            throw MerchantDataException(QStringLiteral("unavailable"));
        }
        // The deal id is built from the product id, "t-p1" for "p1", so a recorded invitation
        // shows which product it came from.
        co_return ReadyDealInvite{QStringLiteral("t-") + id, QStringLiteral("https://corvelpay.com/d/1"), QStringLiteral("KX-1")};
    }
    QCoro::Task<void> inviteToDeal(QString tradeId, std::optional<QString> account, std::optional<QString> phone) override {
        // Flattens an invitation into deal, account and phone, with "-" for the part not given, as
        // in "t-p1|KX-7Q4M2B|-". This lets a test see that only one of the two was sent.
        invites.push_back(tradeId + u'|' + account.value_or(QStringLiteral("-")) + u'|' + phone.value_or(QStringLiteral("-")));
        if (inviteFails) throw MerchantDataException(QStringLiteral("INVITEE_UNKNOWN"));
        co_return;
    }
    std::vector<MerchantProduct> products = sampleProducts();
    int productFetches = 0;
    bool actionFails = false;
    int dealsMade = 0;
    int dealFailures = 0;
    bool inviteFails = false;
    std::vector<QString> pinned, invites;
};

// Keeps unanswered requests in memory, so that a reload after an answer no longer returns the
// answered one. The id passed to awaitingMyConsent plays no part.
class HomeScreensConsents : public VisitConsents {
public:
    QCoro::Task<std::vector<VisitConsentAsk>> awaitingMyConsent(QString) override {
        std::vector<VisitConsentAsk> out;
        for (const VisitConsentAsk& a : waiting)
            if (std::find(answered.begin(), answered.end(), a.id) == answered.end()) out.push_back(a);
        co_return out;
    }
    QCoro::Task<void> answer(QString id, bool film, bool granted) override {
        // Written before the possible failure, so `calls` lists attempts. Granting v1 with filming
        // off gives "v1 granted"; with filming on, " film" is appended.
        calls.push_back(id + (granted ? QStringLiteral(" granted") : QStringLiteral(" refused")) + (film ? QStringLiteral(" film") : QString()));
        if (fails) throw VisitConsentError(QStringLiteral("unavailable"));
        // Reached only on success, so a request whose answer failed is still returned by the next
        // load.
        answered.push_back(id);
        co_return;
    }
    // The second request has no name, which covers a visitor shown without one.
    std::vector<VisitConsentAsk> waiting{{QStringLiteral("v1"), QStringLiteral("Sami")}, {QStringLiteral("v2"), std::nullopt}};
    std::vector<QString> answered, calls;
    bool fails = false;
};

class HomeScreensCollect : public CounterCollect {
public:
    QCoro::Task<CollectOutcome> collectForProduct(QString, CollectWay way) override {
        if (failure) throw MerchantDataException(*failure);
        // Repeats the way that was asked for, and an empty `link` stands for a result without a
        // code to show.
        co_return CollectOutcome{way, link};
    }
    std::optional<QString> failure;
    std::optional<QString> link = QStringLiteral("https://pay.example/q/1");
};

// Owns the window, the container and the replacements for one test. Each replacement has its
// concrete type here, while the container sees it through its interface.
struct HomeScreensFixture {
    HomeScreensFixture() {
        // The members below are initialized before this body runs, so the replacements already
        // exist. The casts to the interface type share ownership, and both sides work on the same
        // object.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(books)),
            merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store)),
            merchantVisitConsentsProvider.overrideWithValue(std::shared_ptr<VisitConsents>(consents)),
            merchantCounterCollectProvider.overrideWithValue(std::shared_ptr<CounterCollect>(collect)),
            platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share)),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
        });
        RuntimeLocalizations::use(QStringLiteral("en"));
        window = std::make_unique<QWidget>();
        window->resize(420, 820);
        // The window has to be shown, because isVisible() on a child is false while its window is
        // hidden.
        window->show();
    }
    ~HomeScreensFixture() {
        // The pages were built with a reference to the container, so they must go while it still
        // exists, and before the language changes.
        window.reset();
        // The language outlives the fixture, so Arabic is put back for whichever test runs next.
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    template <class W = QWidget>
    W* find(const QString& name) const {
        // Widgets removed with deleteLater stay children until this event is delivered. Without
        // it, a tile that was already replaced could still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Several widgets can carry the same name, so hidden ones are skipped and the first one
        // that would show in the window is returned. The result is null if there is none.
        for (W* w : window->findChildren<W*>(name))
            if (w->isVisibleTo(window.get())) return w;
        return nullptr;
    }
    // Runs a fixed number of passes, so that events posted by earlier events also get their turn.
    // It does not wait for a condition; work that may take longer needs spinUntil.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // processEvents leaves deferred deletions alone when no event loop is running, so they are
        // delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives empty text both when the window has no snack host and when no message is showing.
    QString snack() const {
        AppSnackHost* host = AppSnackHost::of(window.get());
        return host && host->current() ? host->current()->message() : QString();
    }
    std::shared_ptr<HomeScreensBooks> books = std::make_shared<HomeScreensBooks>();
    std::shared_ptr<HomeScreensStore> store = std::make_shared<HomeScreensStore>();
    std::shared_ptr<HomeScreensConsents> consents = std::make_shared<HomeScreensConsents>();
    std::shared_ptr<HomeScreensCollect> collect = std::make_shared<HomeScreensCollect>();
    std::shared_ptr<platform::fakes::FakeShareService> share = std::make_shared<platform::fakes::FakeShareService>();
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    // Members are destroyed in reverse order, so the container goes before the fixture's own
    // pointers to the replacements.
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

// Makes the window the owner of `page`, so the test need not delete it. setParent hides a widget,
// hence the explicit show, and settling lets the first loads begin.
void homeScreensPlace(HomeScreensFixture& f, QWidget* page) {
    page->setParent(f.window.get());
    page->resize(420, 820);
    page->show();
    f.settle();
}

}  // namespace

// Each block builds its own fixture, so nothing loaded or failed in one state carries over to the
// next.
TEST(HomeScreens, HomeStates) {
    {
        // No store yet: the set-up button, no content.
        HomeScreensFixture f;
        f.books->statsFailure = QStringLiteral("not_found");
        homeScreensPlace(f, new MerchantHomeBody(*f.container));
        EXPECT_TRUE(f.find(QStringLiteral("merchantSetupOpen")));
        EXPECT_FALSE(f.find(QStringLiteral("merchantHomeContent")));
        EXPECT_FALSE(f.find(QStringLiteral("merchantHomeRetry")));
    }
    {
        // Any other failure offers a retry, which loads the stats again.
        HomeScreensFixture f;
        f.books->statsFailure = QStringLiteral("unavailable");
        homeScreensPlace(f, new MerchantHomeBody(*f.container));
        auto* retry = f.find<QPushButton>(QStringLiteral("merchantHomeRetry"));
        ASSERT_TRUE(retry);
        // Cleared before the click, because the retry fetches again and would otherwise meet the
        // same failure.
        f.books->statsFailure.reset();
        retry->click();
        ASSERT_TRUE(spinUntil([&] { return f.find(QStringLiteral("merchantHomeContent")) != nullptr; }, 2000));
        // One failed load and one retry; a higher number would mean that the page loads more often
        // than asked.
        EXPECT_EQ(f.books->statsFetches, 2);
    }
    {
        // A showroom address and no product: the first-deal card; an escrow failure leaves the rest.
        HomeScreensFixture f;
        // Both changes come before the page is built, since its first loads read them.
        f.store->products.clear();
        f.books->escrowFails = true;
        homeScreensPlace(f, new MerchantHomeBody(*f.container));
        // The card depends on the stats and on a loaded, empty product list, so it can appear only
        // after both have arrived.
        ASSERT_TRUE(spinUntil([&] { return f.find(QStringLiteral("merchantFirstDealCard")) != nullptr; }, 2000));
        EXPECT_TRUE(f.find(QStringLiteral("merchantEscrowFailed")));
        EXPECT_FALSE(f.find(QStringLiteral("merchantEscrowHeld")));
        EXPECT_TRUE(f.find(QStringLiteral("merchantStoreHeader")));
        EXPECT_TRUE(f.find(QStringLiteral("merchantNetCard")));
        f.find<QPushButton>(QStringLiteral("merchantFirstDealShare"))->click();
        ASSERT_TRUE(spinUntil([&] { return !f.share->texts.isEmpty(); }, 1000));
        EXPECT_EQ(f.share->texts.front(), QStringLiteral("Visit Test Store on Corvel Pay - https://corvelpay.com/showroom/demo-store"));
    }
    {
        // With products: no first-deal card, the escrow block with its held sum.
        HomeScreensFixture f;
        homeScreensPlace(f, new MerchantHomeBody(*f.container));
        ASSERT_TRUE(spinUntil([&] { return f.find(QStringLiteral("merchantEscrowHeld")) != nullptr; }, 2000));
        EXPECT_FALSE(f.find(QStringLiteral("merchantFirstDealCard")));
    }
}

TEST(HomeScreens, ProductsGridFollowsProductsAndVisits) {
    HomeScreensFixture f;
    auto* body = new MerchantProductsBody(*f.container);
    homeScreensPlace(f, body);
    // Waits for the rows as well as the grid, because the item at index 0 is read next.
    ASSERT_TRUE(spinUntil([&] { return body->grid()->isVisible() && body->grid()->cards()->rowCount() == 2; }, 2000));
    // Builds the card's look from the model item and the visits flag, so its contents are compared
    // as values and not as pixels.
    const DealCardLook look = dealCardLook(body->grid()->cards()->item(0), body->grid()->cards()->showVisits());
    EXPECT_TRUE(look.pinBadge);
    // The grid keeps the decimals of whole pounds, unlike the picture card's price.
    EXPECT_EQ(bidi::plain(look.price), QStringLiteral("EGP 1250.00"));
    // The mock's report has loaded: a product without a row shows zeros.
    EXPECT_EQ(look.visitsLine, QStringLiteral("0 views · 0 buy"));

    f.store->products.clear();
    // The provider still holds the list it loaded before, so emptying the store shows nothing
    // until it is invalidated.
    f.container->invalidate(merchantProductsProvider);
    ASSERT_TRUE(spinUntil([&] { return f.find(QStringLiteral("merchantProductsEmpty")) != nullptr; }, 2000));
    EXPECT_FALSE(body->grid()->isVisible());
}

TEST(HomeScreens, DetailActionsReloadOrSayWhyAndStayOpen) {
    HomeScreensFixture f;
    // Counts the changes that the products provider reports, which is how the test notices a
    // reload.
    int before = 0;
    auto sub = f.container->listen<di::AsyncValue<std::vector<MerchantProduct>>>(
        merchantProductsProvider, [&](const auto*, const auto&) { ++before; });
    // The second sample product is active and not pinned, so the sheet offers pin and deactivate
    // but not activate.
    ModalOverlay* overlay = openAppBottomSheet(
        f.window.get(),
        [&](ModalOverlay* o) -> QWidget* { return new ProductDetailSheet(*f.container, MockMerchantStoreRepository::sampleProducts()[1], o, f.window.get()); },
        std::nullopt, std::nullopt);
    f.settle();
    auto* sheet = overlay->findChild<ProductDetailSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("merchantProductPin")));
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("merchantProductDeactivate")));
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("merchantProductActivate")));

    // A failure of any kind keeps the sheet and reloads nothing.
    f.store->actionFails = true;
    test_support::runTask(sheet->act(QStringLiteral("pin")));
    f.settle();
    EXPECT_FALSE(overlay->isFinished());
    EXPECT_EQ(f.snack(), QStringLiteral("Could not complete that. Try again."));
    // The first load may already have raised the counter, so the later check compares with this
    // value and not with zero.
    const int reloadsAfterFailure = before;

    f.store->actionFails = false;
    // Closing may delete the overlay while events run. The guarded pointer then turns null instead
    // of dangling, so null and finished both count as closed.
    QPointer<ModalOverlay> guard(overlay);
    test_support::runTask(sheet->act(QStringLiteral("pin")));
    f.settle();
    EXPECT_TRUE(!guard || guard->isFinished());
    // Two, because the store notes the id before it throws: the failed attempt and the one that
    // worked.
    EXPECT_EQ(f.store->pinned.size(), 2u);
    EXPECT_GT(before, reloadsAfterFailure);
}

TEST(HomeScreens, OneInviteDealPerOpeningSharedByEveryInvite) {
    HomeScreensFixture f;
    const MerchantProduct product = MockMerchantStoreRepository::sampleProducts()[0];
    auto* sheet = new ReadyDealInviteSheet(*f.container, product, nullptr);
    homeScreensPlace(f, sheet);
    EXPECT_FALSE(sheet->deal());  // opening creates nothing

    // A failed creation stores nothing; the next action tries again.
    f.store->dealFailures = 1;
    // The mode is chosen before typing, since switching it empties the field.
    sheet->setMode(InviteMode::phone);
    sheet->valueField()->setText(QStringLiteral("  01001234567 "));
    test_support::runTask(sheet->sendNamed());
    EXPECT_FALSE(sheet->deal());
    EXPECT_TRUE(f.store->invites.empty());
    EXPECT_EQ(f.snack(), QStringLiteral("Could not complete that. Try again."));

    // A refused invitation keeps the deal, so the link shares the same one.
    f.store->inviteFails = true;
    // The planned failure is used up, so this time the deal is created and it is the invitation
    // after it that fails.
    test_support::runTask(sheet->sendNamed());
    ASSERT_TRUE(sheet->deal());
    // The blanks around the number are cut from what is sent, while the field below keeps the text
    // as typed, so the user can correct it and try again.
    EXPECT_EQ(f.store->invites, (std::vector<QString>{QStringLiteral("t-p1|-|01001234567")}));
    EXPECT_EQ(sheet->valueField()->text(), QStringLiteral("  01001234567 "));
    test_support::runTask(sheet->shareLink());
    EXPECT_EQ(f.store->dealsMade, 2);  // the failed one and the one kept
    ASSERT_EQ(f.share->texts.size(), 1);
    EXPECT_EQ(f.share->texts[0], QStringLiteral("An invitation to the deal «") + product.title + QStringLiteral("» on CorvelPay:\nhttps://corvelpay.com/d/1"));

    // Switching mode empties the field; blanks keep Send disabled.
    sheet->setMode(InviteMode::account);
    EXPECT_TRUE(sheet->valueField()->text().isEmpty());
    sheet->valueField()->setText(QStringLiteral("   "));
    // Three blanks count as empty, by the same trimming.
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("inviteSendButton"))->isEnabled());
    f.store->inviteFails = false;
    sheet->valueField()->setText(QStringLiteral("KX-7Q4M2B"));
    test_support::runTask(sheet->sendNamed());
    // Still two: neither the new mode nor another invitation creates a second deal while the sheet
    // is open.
    EXPECT_EQ(f.store->dealsMade, 2);
    EXPECT_EQ(f.store->invites.back(), QStringLiteral("t-p1|KX-7Q4M2B|-"));
}

TEST(HomeScreens, ShelfLinkNeedsAShowroomAddress) {
    HomeScreensFixture f;
    auto* sheet = new ReadyDealInviteSheet(*f.container, MockMerchantStoreRepository::sampleProducts()[0], nullptr);
    homeScreensPlace(f, sheet);
    test_support::runTask(sheet->shareShelf());
    ASSERT_EQ(f.share->texts.size(), 1);
    // The address is made of the store's slug and the product id as the offer. It points at the
    // shelf and not at a deal, so this way of sharing creates none.
    EXPECT_TRUE(f.share->texts[0].endsWith(QStringLiteral("buy it with protection here: https://corvelpay.com/showroom/demo-store?offer=p1")));
    EXPECT_EQ(f.store->dealsMade, 0);
}

TEST(HomeScreens, PictureCardIsRenderedAtThreePixelsPerPoint) {
    HomeScreensFixture f;
    MerchantProduct p = MockMerchantStoreRepository::sampleProducts()[0];
    // The card has no parent and is never shown; picture() must be able to draw it all the same.
    ProductShareCard card(p, QStringLiteral("Demo"), QStringLiteral("https://corvelpay.com/showroom/demo-store?offer=p1"), nullptr);
    const QImage picture = card.picture();
    EXPECT_EQ(picture.devicePixelRatio(), 3.0);
    // QImage::size counts real pixels, so it is three times the card's size in points: a width of
    // 340 becomes 1020.
    EXPECT_EQ(picture.size(), card.size() * 3);
    EXPECT_EQ(picture.width(), 340 * 3);
    EXPECT_FALSE(productQr(QStringLiteral("https://corvelpay.com/showroom/demo-store?offer=p1"), 336).isNull());

    // The sheet shares the PNG under its safe name and removes the private copy after.
    auto files = f.container->read(platform::privateFilesProvider);
    auto* sheet = new ProductShareSheet(*f.container, p);
    homeScreensPlace(f, sheet);
    // The sheet does not have its card at once, and share() needs it.
    ASSERT_TRUE(spinUntil([&] { return sheet->hasCard(); }, 2000));
    test_support::runTask(sheet->share());
    ASSERT_EQ(f.share->fileShares.size(), 1);
    // Copied from the first file of the first share. The name is held apart from the path, so the
    // receiver sees the product's file name wherever the private copy was stored.
    const platform::SharedFile shared = f.share->fileShares[0][0];
    EXPECT_EQ(shared.name, QStringLiteral("corvel-product-p1.png"));
    EXPECT_EQ(shared.mimeType, QStringLiteral("image/png"));
    EXPECT_FALSE(QFileInfo::exists(shared.path));
}

TEST(HomeScreens, CollectResultsAndErrors) {
    HomeScreensFixture f;
    // Opens a new sheet for the same product each time. The outcome depends on what `f.collect`
    // holds when collect() runs, not when the sheet opens.
    auto open = [&] {
        auto* sheet = new CollectSheet(*f.container, QStringLiteral("p1"), QStringLiteral("Cup"), QStringLiteral("0"));
        homeScreensPlace(f, sheet);
        return sheet;
    };
    CollectSheet* code = open();
    test_support::runTask(code->collect(CollectWay::dynamicQr));
    f.settle();
    EXPECT_TRUE(code->findChild<QWidget*>(QStringLiteral("collectQrImage")));
    code->findChild<QPushButton*>(QStringLiteral("copyCollectQr"))->click();
    EXPECT_EQ(f.clipboard->text(), QStringLiteral("https://pay.example/q/1"));
    // Removed before the next one opens, so only one collect sheet stands in the window at a time.
    delete code;

    // Without a link there is nothing to draw or copy, so a note must take the place of both the
    // image and the copy button.
    f.collect->link.reset();
    CollectSheet* bare = open();
    test_support::runTask(bare->collect(CollectWay::dynamicQr));
    f.settle();
    EXPECT_TRUE(bare->findChild<QWidget*>(QStringLiteral("collectQrNote")));
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("collectQrImage")));
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("copyCollectQr")));
    delete bare;

    // Both spellings must give the same message, so the code is compared without regard to case.
    for (const char* gone : {"not_found", "NOT_FOUND"}) {
        f.collect->failure = QString::fromLatin1(gone);
        CollectSheet* refused = open();
        test_support::runTask(refused->collect(CollectWay::invoice));
        EXPECT_EQ(refused->error(), QStringLiteral("This product is no longer listed, so it cannot be collected on.")) << gone;
        // A refusal ends the busy state and leaves no result, so the sheet is ready for another
        // try.
        EXPECT_FALSE(refused->busy());
        EXPECT_FALSE(refused->result());
        delete refused;
    }
    // A code without a message of its own gives the general text.
    f.collect->failure = QStringLiteral("SOMETHING");
    CollectSheet* other = open();
    test_support::runTask(other->collect(CollectWay::invoice));
    EXPECT_EQ(other->error(), QStringLiteral("Could not save. Try again."));
    f.collect->failure.reset();
    // The same sheet is used again on purpose: the earlier error must not block a later success.
    test_support::runTask(other->collect(CollectWay::invoice));
    f.settle();
    EXPECT_TRUE(other->findChild<QWidget*>(QStringLiteral("collectInvoiceMade")));
}

TEST(HomeScreens, ConsentTilesAnswerAndLeave) {
    HomeScreensFixture f;
    auto* card = new VisitConsentCard(*f.container, QStringLiteral("t1"));
    homeScreensPlace(f, card);
    // Waits for the second tile, so the first can be checked right after without another wait.
    ASSERT_TRUE(spinUntil([&] { return card->isVisible() && f.find(QStringLiteral("visitConsent_v2")); }, 2000));
    EXPECT_TRUE(f.find(QStringLiteral("visitConsent_v1")));

    // Granting with the switch off.
    f.find<QCheckBox>(QStringLiteral("allowFilming_v1"))->setChecked(false);
    auto* v1 = f.find<VisitConsentTile>(QStringLiteral("visitConsent_v1"));
    test_support::runTask(v1->answer(true));
    // The tile leaves because the answered request is no longer among those waiting.
    ASSERT_TRUE(spinUntil([&] { return !f.find(QStringLiteral("visitConsent_v1")); }, 2000));
    EXPECT_EQ(f.consents->calls, (std::vector<QString>{QStringLiteral("v1 granted")}));
    EXPECT_TRUE(f.find(QStringLiteral("visitConsent_v2")));

    // A refusal asks first; cancelling sends nothing.
    f.find<QPushButton>(QStringLiteral("refuseVisit_v2"))->click();
    f.settle();
    auto* cancel = f.find(QStringLiteral("appConfirmCancel"));
    ASSERT_TRUE(cancel);
    // The button was found as a plain QWidget, so its signal is raised by name through the
    // meta-object.
    QMetaObject::invokeMethod(cancel, "clicked");
    f.settle();
    // The count is still that of the first tile's answer.
    EXPECT_EQ(f.consents->calls.size(), 1u);

    // A failed answer keeps the tile and says so.
    f.consents->fails = true;
    f.find<QPushButton>(QStringLiteral("refuseVisit_v2"))->click();
    f.settle();
    QWidget* confirm = f.find(QStringLiteral("confirmRefuseVisit"));
    ASSERT_TRUE(confirm);
    QMetaObject::invokeMethod(confirm, "clicked");
    // The call is recorded before it fails, so reaching two does not mean that the failure has
    // been handled; the settle after it gives the message time to appear.
    ASSERT_TRUE(spinUntil([&] { return f.consents->calls.size() == 2; }, 2000));
    f.settle();
    // The film flag travels with a refusal too, and this tile's switch was never touched.
    EXPECT_EQ(f.consents->calls.back(), QStringLiteral("v2 refused film"));
    EXPECT_EQ(f.snack(), QStringLiteral("Your answer could not be sent."));
    auto* v2 = f.find<VisitConsentTile>(QStringLiteral("visitConsent_v2"));
    ASSERT_TRUE(v2);
    // The tile is free again after the failure, so the user can answer once more.
    EXPECT_FALSE(v2->busy());
}
