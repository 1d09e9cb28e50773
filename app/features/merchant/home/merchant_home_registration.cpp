/*
 * Plugs the merchant's home pages into the app through three hooks that share no state. The
 * overrides hook hands the product sheet and the deal page functions built from other features, so
 * those widgets need not include them. The screens hook maps a screen name to a factory whose
 * widget is built later, from the container its page supplies. The scenes hook passes straight on
 * to the scene list.
 */
#include "app/features/merchant/home/merchant_home_registration.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/router/screen_registry.h"
#include "app/features/merchant/home/merchant_home_scenes.h"
#include "app/features/merchant/home/presentation/merchant_home_screen.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/home/presentation/showroom_preview.h"
#include "app/features/merchant/home/presentation/visit_consent_card.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "app/features/merchant/promote/promote_screens.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/presentation/widgets/deal_neighbour_cards.h"

namespace {

class MerchantHomeRegistration : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant home"); }

    // None of these lambdas captures anything: the page, the container and the product arrive as
    // arguments, so one registration can serve several containers.
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // The detail sheet's marketer commission, deal-in-a-video and clip button are the promotions'.
        ProductSheetHooks hooks;
        hooks.commission = [](QWidget* page, di::ProviderContainer& c, const MerchantProduct& p) { promote::showCommissionSheetFor(page, c, p); };
        hooks.attachToReel = [](QWidget* page, di::ProviderContainer& c, const MerchantProduct& p) { promote::showAttachDealToReelSheet(page, c, p); };
        hooks.clipButton = [](di::ProviderContainer& c, const MerchantProduct& p, std::function<void()> closeSheet) {
            return promote::makeProductToClipButton(c, p, std::move(closeSheet));
        };
        // The hooks are a local value, so all three must be filled before this line hands them
        // over.
        out.push_back(productSheetHooksProvider.overrideWithValue(hooks));
        // The deal page's expert visit consent card.
        out.push_back(dealMerchantCardsProvider.overrideWithValue(
            DealNeighbourCards{[](di::ProviderContainer& c, const QString& key, const Trade& trade) -> QWidget* {
                // The deal page asks by key. Null means this feature has no card for that key, so
                // another key must not fall through to the consent card.
                if (key != u"visitConsentCard") return nullptr;
                return new merchant_home::VisitConsentCard(c, trade.tradeId);
            }}));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("MerchantHomeScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MerchantHomePage"),
                                           [](di::ProviderContainer& c) { return merchant_home::makeMerchantHomeScreen(c); });
        });
        screens.setScreen(QStringLiteral("MerchantProductsScreen"), [](const PageRequest& request) -> QWidget* {
            // Read here because the inner builder runs later, when the request reference may no
            // longer be valid; the builder keeps its own copy of the flag.
            const bool clips = request.arg(QStringLiteral("clips")).toBool();
            return new ContainerScopedPage(QStringLiteral("MerchantProductsPage"),
                                           [clips](di::ProviderContainer& c) { return merchant_home::makeMerchantProductsScreen(c, clips); });
        });
        screens.setScreen(QStringLiteral("MerchantShowroomScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MerchantShowroomPage"),
                                           [](di::ProviderContainer& c) { return merchant_home::makeMerchantShowroomScreen(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addMerchantHomeScenes(out); }
};

}  // namespace

const FeatureModule& merchantHomeRegistration() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and does not depend on the initialisation order of other statics.
    static const MerchantHomeRegistration registration;
    return registration;
}
