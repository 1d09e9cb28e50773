/*
 * Lists the merchant pages and sheets as scenes that run on sample data. A scene starts from
 * common overrides (an in-memory store, the merchant workspace, seeded pictures) and adds its own,
 * usually a mock repository that changes one answer to bring out a certain state. The container
 * offered to a scene is ignored: the widget is built in a separate development world made from
 * those overrides. The picture ids seeded here must match the product ids set in the mocks.
 */
#include "app/features/merchant/home/merchant_home_scenes.h"

#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/network/image_cache.h"
#include "app/core/samples/sample_world.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/presentation/merchant_home_screen.h"
#include "app/features/merchant/home/presentation/collect_sheet.h"
#include "app/features/merchant/home/presentation/invite_sheet.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/home/presentation/share_card.h"
#include "app/features/merchant/home/presentation/showroom_preview.h"
#include "app/features/merchant/home/presentation/visit_consent_card.h"
#include "app/features/workspaces/workspaces_scenes.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// An account without a store: the stats answer "not_found".
class HomeSceneNoStore : public MockMerchantRepository {
public:
    QCoro::Task<MerchantStats> fetchStats() override {
        throw MerchantDataException(QStringLiteral("not_found"));
        // Never reached, but the co_return makes this function a coroutine. Without it the
        // exception would leave the call itself instead of being stored in the task and thrown
        // where the caller awaits it.
        co_return MerchantStats{};
    }
};

// A store that has a showroom address and no product yet.
class HomeSceneEmptyStore : public MockMerchantStoreRepository {
public:
    // Overrides the product list alone; the rest of the mock store answers as usual. A loaded list
    // that is empty, unlike a failed one, is what brings up the first-deal card.
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override { co_return std::vector<MerchantProduct>{}; }
};

// An escrow with a deal that needs the merchant.
class HomeSceneBooks : public MockMerchantRepository {
public:
    QCoro::Task<EscrowSummary> fetchEscrow() override {
        // The qualified name calls the base version directly; a plain fetchEscrow() would call
        // this override again without end.
        auto t = MockMerchantRepository::fetchEscrow();
        EscrowSummary s = co_await std::move(t);
        // The first deal needs the merchant through its status, the second through its dispute, so
        // both reasons are on view. The sample must hold at least two deals for these indexes to
        // be valid.
        s.deals[0].status = QStringLiteral("DeliveryOverdue");
        s.deals[0].title = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
        // Brings out the "before fees" line under the amount in the deal's row.
        s.deals[0].feesNotYetArchived = true;
        s.deals[1].disputed = true;
        co_return s;
    }
};

// Products in every card state, with a week of visits.
class HomeSceneProducts : public MockMerchantStoreRepository {
public:
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override {
        std::vector<MerchantProduct> all = sampleProducts();
        // A low but non-zero stock, next to the sold-out and the hidden product made below.
        all[0].availableQty = 2;
        // A full copy of the second sample, so what is not reset below stays the same. The id and
        // the cover must be replaced, or two products would share them.
        MerchantProduct sold = all[1];
        sold.id = QStringLiteral("p3");
        sold.title = tr2(QStringLiteral("شاحن سريع 65 واط بمنفذين"), QStringLiteral("65 W fast charger with two ports"));
        // 32050 minor units are 320.50 pounds, not a whole number, so the card's price has to show
        // its decimals.
        sold.priceMinor = 32050;
        sold.availableQty = 0;
        sold.restockWaiting = 3;
        sold.coverImageUrl = sampleShowroomPictureUrl(sold.id);
        MerchantProduct hidden = all[1];
        hidden.id = QStringLiteral("p4");
        hidden.title = tr2(QStringLiteral("ساعة ذكية"), QStringLiteral("Smart watch"));
        hidden.isActive = false;
        hidden.coverImageUrl = sampleShowroomPictureUrl(hidden.id);
        all.push_back(sold);
        all.push_back(hidden);
        co_return all;
    }
    QCoro::Task<BizVisitsDto> fetchVisits() override {
        BizVisitsDto v;
        v.views = 40;
        // The rows cover p1 and p2 only. The added p3 and p4 have none, which shows cards of
        // products without visit figures.
        v.byProduct = {{QStringLiteral("p1"), 27, 6}, {QStringLiteral("p2"), 11, 3}};
        co_return v;
    }
};

// Makes a new list on each call, so the protected store is not shared between two builds of a
// scene.
std::vector<di::Override> homeSceneOverrides() {
    std::vector<di::Override> o;
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    o.push_back(sceneActiveWorkspace(QStringLiteral("MERCHANT")));
    // The sample products' photos, whichever store sample a scene puts in.
    o.push_back(imageCacheProvider.overrideWith([](di::Ref&) {
        auto cache = std::make_shared<ImageCache>();
        seedSampleShowroomPictures(*cache);
        // These two ids belong to the products added in HomeSceneProducts; a product added there
        // needs its picture seeded here too.
        seedSampleProductPicture(*cache, QStringLiteral("p3"), QStringLiteral("power"), 2);
        seedSampleProductPicture(*cache, QStringLiteral("p4"), QStringLiteral("watch"), 3);
        return cache;
    }));
    return o;
}

// Wraps a builder as a scene 420 wide. The common overrides are made anew whenever the scene is
// built, but "extra" is captured once: a repository put in it by value is the same object in each
// build of that scene, while one given as a factory is made by the container.
ScreenScene homeScene(const char* name, int height, std::vector<di::Override> extra, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height, [extra, build](di::ProviderContainer&) -> QWidget* {
                           std::vector<di::Override> o = homeSceneOverrides();
                           o.insert(o.end(), extra.begin(), extra.end());
                           return ScenePage::inDevWorld(std::move(o), build);
                       }};
}

QWidget* homeSceneSheet(QWidget* content) { return sceneSheetOverPage(content, QColor::fromRgba(AppColors::palette().surface)); }

// The first sample product with description, stock and delivery filled in, so the sheets have
// something to show in their optional parts.
MerchantProduct homeSceneProduct() {
    MerchantProduct p = MockMerchantStoreRepository::sampleProducts()[0];
    p.description = tr2(QStringLiteral("سماعة أصلية بضمان سنة، تعمل 30 ساعة مع العلبة."), QStringLiteral("Genuine earbuds with a one-year warranty, 30 hours with the case."));
    p.availableQty = 3;
    p.deliveryMethod = QStringLiteral("SHIPPING");
    p.deliveryDays = 3;
    return p;
}

}  // namespace

void addMerchantHomeScenes(std::vector<ScreenScene>& out) {
    // The brief tells what the sample plans and invoices tell.
    const di::Override books = merchantRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<MerchantRepository> {
        // Made inside the factory because it needs other providers: the collect repository and the
        // sample world's day are watched, so the page's figures agree with the rest of the sample
        // data.
        auto books = std::make_shared<HomeSceneBooks>();
        books->useCollect(ref.watch(merchantCollectRepositoryProvider));
        books->useToday(MockMerchantRepository::todayIn(ref.watch(sampleWorldProvider)));
        return books;
    });
    out.push_back(homeScene("merchant_home", 1700, {books},
                            [](di::ProviderContainer& c) { return merchant_home::makeMerchantHomeScreen(c); }));
    // The mock is converted to a pointer to the base type first, since the provider holds the
    // interface and not the mock's own class.
    out.push_back(homeScene("merchant_home_first_deal", 900,
                            {merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(std::make_shared<HomeSceneEmptyStore>()))},
                            [](di::ProviderContainer& c) { return merchant_home::makeMerchantHomeScreen(c); }));
    out.push_back(homeScene("merchant_home_no_store", 700,
                            {merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(std::make_shared<HomeSceneNoStore>()))},
                            [](di::ProviderContainer& c) { return merchant_home::makeMerchantHomeScreen(c); }));
    out.push_back(homeScene("merchant_product_editor_new", 0, {}, [](di::ProviderContainer& c) {
        // No product means the editor opens for adding; the next scene passes one to open it for
        // editing.
        return homeSceneSheet(new merchant_home::ProductEditorSheet(c, std::nullopt, nullptr));
    }));
    out.push_back(homeScene("merchant_product_editor_edit", 0, {}, [](di::ProviderContainer& c) {
        auto* sheet = new merchant_home::ProductEditorSheet(c, homeSceneProduct(), nullptr);
        // Opens the details part before the sheet is placed, so the scene shows the filled
        // delivery fields.
        sheet->toggleDetails();
        return homeSceneSheet(sheet);
    }));
    out.push_back(homeScene("merchant_products", 900,
                            {merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(std::make_shared<HomeSceneProducts>()))},
                            [](di::ProviderContainer& c) { return merchant_home::makeMerchantProductsScreen(c); }));
    out.push_back(homeScene("merchant_product_detail", 0, {}, [](di::ProviderContainer& c) {
        return homeSceneSheet(new merchant_home::ProductDetailSheet(c, homeSceneProduct(), nullptr, nullptr));
    }));
    out.push_back(homeScene("merchant_product_invite", 0, {}, [](di::ProviderContainer& c) {
        auto* sheet = new merchant_home::ReadyDealInviteSheet(c, homeSceneProduct(), nullptr);
        sheet->setMode(merchant_home::InviteMode::phone);
        return homeSceneSheet(sheet);
    }));
    out.push_back(homeScene("merchant_product_card", 0, {}, [](di::ProviderContainer& c) {
        return homeSceneSheet(new merchant_home::ProductShareSheet(c, homeSceneProduct()));
    }));
    out.push_back(homeScene("merchant_collect_sheet", 0, {}, [](di::ProviderContainer& c) {
        const MerchantProduct p = homeSceneProduct();
        // The price goes in as a text of minor units, the same form showCollectSheet() passes.
        return homeSceneSheet(new merchant_home::CollectSheet(c, p.id, p.title, QString::number(p.priceMinor)));
    }));
    out.push_back(homeScene("merchant_collect_code", 0, {}, [](di::ProviderContainer& c) {
        const MerchantProduct p = homeSceneProduct();
        auto* sheet = new merchant_home::CollectSheet(c, p.id, p.title, QString::number(p.priceMinor));
        // Starts the collection without waiting for it. The sheet is returned at once, and it
        // redraws itself with the code when the answer comes.
        sheet->collect(merchant_home::CollectWay::dynamicQr);
        return homeSceneSheet(sheet);
    }));
    out.push_back(homeScene("merchant_showroom_preview", 1100, {}, [](di::ProviderContainer& c) { return merchant_home::makeMerchantShowroomScreen(c); }));
    out.push_back(homeScene("merchant_visit_consent", 0, {}, [](di::ProviderContainer& c) {
        // The consent card sits inside a page rather than in a sheet, so it gets a plain holder
        // with margins instead of homeSceneSheet().
        auto* w = new QWidget;
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(new merchant_home::VisitConsentCard(c, QStringLiteral("trade-demo-ready")));
        return w;
    }));
}
