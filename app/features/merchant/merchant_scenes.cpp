/*
 * Sets up sample screens and sheets of the merchant feature in fixed states, such as away, seen by
 * the owner, sold out or gone. A scene either uses the container it is given or makes its own, so
 * that a changed repository or user stays out of the others. An own container is filled first,
 * passed to the page, and tied to that page by ownsContainer(), which deletes it later. The
 * repositories here derive from the mock store and replace just the calls whose answers a scene
 * needs to change.
 */
#include "app/features/merchant/merchant_scenes.h"

#include <QTimer>

#include "app/core/di/provider_container.h"
#include "app/core/network/image_cache.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/home/merchant_visits_card.h"
#include "app/features/merchant/presentation/showroom/public_showroom_screen.h"
#include "app/features/merchant/presentation/showroom/showroom_sheets.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// A showroom sample in a given state: away until a later day, or seen by its own seller.
class SceneShowroomRepository : public MockMerchantStoreRepository {
public:
    // away decides only whether the away date and note are added; the rest of the sample is the
    // same in both cases.
    explicit SceneShowroomRepository(bool away) : away_(away) {}
    QCoro::Task<PublicShowroom> fetchPublicShowroom(QString slug) override {
        auto t = MockMerchantStoreRepository::fetchPublicShowroom(slug);
        // Starts from the mock's answer for the same slug, so fields not set below keep the mock's
        // values.
        PublicShowroom s = co_await std::move(t);
        s.openNow = false;
        s.nextOpen = ShowroomNextOpen{0, QStringLiteral("10:00")};
        s.responseBucket = QStringLiteral("HOUR");
        // Needs at least two templates in the mock showroom, just as the next lines need two
        // sample products; a shorter sample would be read past its end.
        s.templates[1].availableQty = 2;
        MerchantProduct sold = MockMerchantStoreRepository::sampleProducts()[1];
        // The copy gets its own id, so it doesn't clash with the product it was made from. The
        // scene container seeds a picture under this same id, and the two must stay equal.
        sold.id = QStringLiteral("p3");
        sold.title = tr2(QStringLiteral("شاحن سريع"), QStringLiteral("Fast charger"));
        sold.priceMinor = 32000;
        // Zero stock gives the showroom a sold-out product beside the one with 2 left.
        sold.availableQty = 0;
        sold.coverImageUrl = sampleShowroomPictureUrl(sold.id);
        s.templates.push_back(sold);
        // Buyers' photos of what they bought.
        s.buyerPhotos = {{5, sampleShowroomPictureUrl(QStringLiteral("p1"))}, {4, sampleShowroomPictureUrl(QStringLiteral("p2"))}};
        if (away_) {
            s.awayUntil = QDateTime(QDate(2031, 3, 7), QTime(23, 59));
            s.awayNote = tr2(QStringLiteral("نعود بعد العيد"), QStringLiteral("Back after the Eid"));
        }
        co_return s;
    }

private:
    bool away_;
};

// A scene page's own container goes after the page. QObject::destroyed comes before the
// page's children (which hold subscriptions into the container) are deleted, so the container
// waits for the next turn of the event loop.
template <class Page>
Page* ownsContainer(Page* page, di::ProviderContainer& container) {
    // The container must come from new and be given to one page only, since this deletes it. The
    // inner lambda holds just the pointer, as the page is no longer usable by then.
    QObject::connect(page, &QObject::destroyed, [c = &container] { QTimer::singleShot(0, [c] { delete c; }); });
    return page;
}

// Its own container (deleted with its page), so the sample can differ from the dev one.
di::ProviderContainer& merchantSceneContainer(bool away, bool owner) {
    std::vector<di::Override> o{merchantStoreRepositoryProvider.overrideWithValue(std::make_shared<SceneShowroomRepository>(away))};
    // Sample pictures are put into a cache of this container, with the added product's picture
    // seeded separately from the others.
    o.push_back(imageCacheProvider.overrideWith([](di::Ref&) {
        auto cache = std::make_shared<ImageCache>();
        seedSampleShowroomPictures(*cache);
        seedSampleProductPicture(*cache, QStringLiteral("p3"), QStringLiteral("power"), 2);
        return cache;
    }));
    if (owner) {
        AuthUser seller;
        // The owner scene signs in with this id so that the viewer is the seller of the demo
        // store. It has to match the seller in the sample showroom for the owner's view to appear.
        seller.userId = QStringLiteral("seller-demo-store");
        o.push_back(currentUserProvider.overrideWithValue(seller));
    } else {
        // Overridden with no user rather than left out, so the buyer scenes don't depend on any
        // signed-in state.
        o.push_back(currentUserProvider.overrideWithValue(std::nullopt));
    }
    // Returned as a reference, yet the caller owns it and must pass it to ownsContainer().
    return *new di::ProviderContainer(std::move(o));
}

// Wraps bare sheet content in the panel, so a sheet can be drawn as a scene without being opened
// over a page.
QWidget* merchantSheetScene(QWidget* content) { return new AppSheetPanel(content, QColor::fromRgba(AppColors::palette().surface), 24); }

MerchantProduct merchantSceneProduct() {
    MerchantProduct p = MockMerchantStoreRepository::sampleProducts()[0];
    p.description = tr2(QStringLiteral("سماعة أصلية بضمان سنة، تعمل 30 ساعة مع العلبة."), QStringLiteral("Genuine earbuds with a one-year warranty, 30 hours with the case."));
    // Three in stock leaves room for the quantity of 2 that the offering scene sets; the sold-out
    // scene lowers this to 0.
    p.availableQty = 3;
    return p;
}

// A week of visits, for the visits card.
class SceneVisitsRepository : public MockMerchantStoreRepository {
public:
    QCoro::Task<BizVisitsDto> fetchVisits() override {
        BizVisitsDto v;
        // The figures agree with each other and should be changed together. The sources add up to
        // the views, 41 + 38 + 7 = 86, and so do the seven days, 6 + 14 + 0 + 9 + 22 + 17 + 18 =
        // 86. The two products share the 38 product views as 27 + 11 and the 9 buy clicks as 6 +
        // 3.
        v.views = 86;
        v.previousViews = 64;
        v.buyClicks = 9;
        v.showroomViews = 41;
        v.productViews = 38;
        v.trustViews = 7;
        v.daily = {6, 14, 0, 9, 22, 17, 18};
        v.topProducts = {{tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case")), 27, 6}, {tr2(QStringLiteral("حافظة جلد للهاتف"), QStringLiteral("Leather phone case")), 11, 3}};
        co_return v;
    }
};

}  // namespace

// Each entry holds a function, so containers, carts and widgets are made only when a scene is
// built, not when the list is filled.
void addMerchantScenes(std::vector<ScreenScene>& out) {
    out.push_back({QStringLiteral("merchant_showroom"), 420, 820, [](di::ProviderContainer&) -> QWidget* {
                       // The given container is ignored: this scene needs the changed repository
                       // and no signed-in user.
                       auto& c = merchantSceneContainer(false, false);
                       return ownsContainer(new PublicShowroomScreen(c, QStringLiteral("demo-store"), QString(), QString()), c);
                   }});
    out.push_back({QStringLiteral("merchant_showroom_away"), 420, 820, [](di::ProviderContainer&) -> QWidget* {
                       auto& c = merchantSceneContainer(true, false);
                       return ownsContainer(new PublicShowroomScreen(c, QStringLiteral("demo-store"), QString(), QString()), c);
                   }});
    out.push_back({QStringLiteral("merchant_showroom_owner"), 420, 820, [](di::ProviderContainer&) -> QWidget* {
                       auto& c = merchantSceneContainer(false, true);
                       // The cart is filled before the page is made, in the same container and
                       // under the same slug, so the page finds three pieces of two products from
                       // the start.
                       addToCart(c, QStringLiteral("demo-store"), MockMerchantStoreRepository::sampleProducts()[0], 2);
                       addToCart(c, QStringLiteral("demo-store"), MockMerchantStoreRepository::sampleProducts()[1], 1);
                       return ownsContainer(new PublicShowroomScreen(c, QStringLiteral("demo-store"), QString(), QString()), c);
                   }});
    out.push_back({QStringLiteral("merchant_offering_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       showroom::OfferingInputs in;
                       in.slug = QStringLiteral("demo-store");
                       in.product = merchantSceneProduct();
                       auto* sheet = new showroom::OfferingSheet(c, in, nullptr);
                       sheet->setQuantity(2);
                       // Opened after the quantity is set, so the scene shows the proposal for 2
                       // pieces.
                       sheet->openProposal();
                       return merchantSheetScene(sheet);
                   }});
    out.push_back({QStringLiteral("merchant_offering_sheet_owner"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       showroom::OfferingInputs in;
                       in.slug = QStringLiteral("demo-store");
                       // This flag alone makes it the seller's view; the given container's user is
                       // left as it is.
                       in.viewerIsSeller = true;
                       in.product = merchantSceneProduct();
                       return merchantSheetScene(new showroom::OfferingSheet(c, in, nullptr));
                   }});
    out.push_back({QStringLiteral("merchant_offering_sheet_sold_out"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       showroom::OfferingInputs in;
                       in.slug = QStringLiteral("demo-store");
                       in.product = merchantSceneProduct();
                       in.product.availableQty = 0;
                       return merchantSheetScene(new showroom::OfferingSheet(c, in, nullptr));
                   }});
    out.push_back({QStringLiteral("merchant_basket_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       // A slug of its own keeps these items apart from a demo-store cart, because
                       // this scene writes into the container it was given.
                       addToCart(c, QStringLiteral("scene-basket"), MockMerchantStoreRepository::sampleProducts()[0], 2);
                       addToCart(c, QStringLiteral("scene-basket"), MockMerchantStoreRepository::sampleProducts()[1], 1);
                       return merchantSheetScene(new showroom::CartSheet(c, QStringLiteral("scene-basket"), nullptr));
                   }});
    out.push_back({QStringLiteral("merchant_offer_link_gone"), 420, 400, [](di::ProviderContainer& c) -> QWidget* {
                       // A link whose product the sample has no seller for shows the gone text.
                       class GoneDeal : public MockMerchantStoreRepository {
                       public:
                           // An empty deal is a normal answer and not a failure, so the page gets
                           // its gone text rather than an error.
                           QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString) override { co_return std::nullopt; }
                       };
                       (void)c;
                       auto& own = *new di::ProviderContainer({merchantStoreRepositoryProvider.overrideWithValue(
                           std::shared_ptr<MerchantStoreRepository>(std::make_shared<GoneDeal>()))});
                       return ownsContainer(new OfferLinkScreen(own, QStringLiteral("p-gone")), own);
                   }});
    out.push_back({QStringLiteral("merchant_visits_card"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                       auto& own = *new di::ProviderContainer({merchantStoreRepositoryProvider.overrideWithValue(
                           std::shared_ptr<MerchantStoreRepository>(std::make_shared<SceneVisitsRepository>()))});
                       return ownsContainer(new MerchantVisitsCard(own), own);
                   }});
    // Uses the given container and its own repository, without the week of sample visits, so
    // nothing has to be deleted with the card.
    out.push_back({QStringLiteral("merchant_visits_card_quiet"), 420, 0,
                   [](di::ProviderContainer& c) -> QWidget* { return new MerchantVisitsCard(c); }});
}
