/*
 * Plugs the creator market into the app: it supplies provider overrides, registers the pages and
 * adds the scenes. The product sheet reaches the market through an overridden opener, so the
 * merchant feature needs no direct call into it. In "dev" the two data sources are swapped for
 * samples, and the read providers follow because they fetch through those two.
 */
#include "app/features/creator_market/creator_market_module.h"

#include "app/core/samples/sample_world.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/presentation/creator_market_pages.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"

namespace {

class CreatorMarketModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("creator_market"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The merchant's product sheet asks creators for an ad through the market's request sheet.
        out.push_back(productAdRequestOpenerProvider.overrideWithValue(
            ProductAdRequestOpener{[](QWidget* context, di::ProviderContainer& c, const MerchantProduct& product) {
                CreatorRequestSheetArgs args;
                args.templateId = product.id;
                args.productName = product.title;
                // The sheet receives a QPointer, which turns null if the widget is destroyed while
                // the sheet's work is still pending.
                auto t = openCreateRequestSheet(QPointer<QWidget>(context), &c, args);
            }}));
        // The market has one HTTP repository; "dev" alone answers from samples so the market
        // can be walked without a backend.
        if (config.env() != AppEnv::dev) return;
        // Overrides placed above the early return apply in every environment, those from here on
        // just in "dev".
        out.push_back(creatorRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<CreatorRepository> {
                return std::make_shared<SampleCreatorRepository>(ref.watch(sampleWorldProvider));
            }));
        out.push_back(creatorOwnClipsProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<SampleCreatorOwnClips>(); }));
    }

    void registerScreens(ScreenRegistry& screens) const override { registerCreatorMarketPages(screens); }

    void addScenes(std::vector<ScreenScene>& out) const override { addCreatorMarketScenes(out); }
};

}  // namespace

const FeatureModule& creatorMarketModule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static const CreatorMarketModule module;
    return module;
}
