/*
 * Registers the promotion screens with the app and supplies preview scenes that run on sample
 * data. A registered screen is built through ContainerScopedPage, which hands its container to the
 * screen's constructor. A scene goes through ScenePage with a list of provider overrides, so the
 * same widgets read canned repositories instead of the usual ones. Sheets are normally opened over
 * a page, so their scenes wrap them in a surface-coloured backdrop. merchantPromoteModule() is the
 * way in, and the rest is private to this file.
 */
#include "app/features/merchant/promote/merchant_promote_module.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "app/features/merchant/promote/promote_screens.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// Sample results for the results sheet's scene ("dev" reads the real reports API).
class PromoteSceneReports : public MerchantReportsRepository {
public:
    QCoro::Task<TrustLevel> fetchTrustLevel() override { co_return TrustLevel{}; }
    QCoro::Task<CampaignResults> fetchCampaignResults(QString) override {
        // The figures agree with each other: 12500 spent over 220 clicks is about 56.8, hence 57
        // per click. costPerTradeMinor is left unset, so the results view also gets to show its
        // "No data yet" text next to real numbers.
        CampaignResults r;
        r.budgetMinor = QStringLiteral("50000");
        r.spentMinor = QStringLiteral("12500");
        r.impressions = 8400;
        r.clicks = 220;
        r.tradesGenerated = 3;
        r.costPerClickMinor = QStringLiteral("57");
        co_return r;
    }
    QCoro::Task<QString> exportTradesCsv() override { co_return QString(); }
};

// Clip candidates and own reels for the clip and attach sheets' scenes.
class PromoteSceneStore : public MockMerchantStoreRepository {
public:
    // Builds the candidates from the mock's own sample products, so ids and titles match what the
    // other mock calls return. The third field stays empty for each of them.
    QCoro::Task<std::vector<ProductClipCandidate>> productClipCandidates() override {
        std::vector<ProductClipCandidate> out;
        for (const MerchantProduct& p : sampleProducts()) out.push_back(ProductClipCandidate{p.id, p.title, std::nullopt});
        co_return out;
    }
};

// Overrides shared by the attach and clip scenes: the store repository, and the provider for the
// merchant's own reels. ScenePage takes the list by move, so each scene calls this again for a
// fresh one.
std::vector<di::Override> promoteReelSceneOverrides() {
    std::vector<di::Override> o;
    // The explicit shared_ptr to the base type makes the override value match the type the
    // provider holds, not the concrete scene class. The other repository overrides below do the
    // same.
    o.push_back(merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(std::make_shared<PromoteSceneStore>())));
    o.push_back(promoteOwnReelsProvider.overrideWith(
        di::FutureProvider<std::vector<PromoteOwnReel>>::makeFactory([](di::Ref&) -> QCoro::Task<std::vector<PromoteOwnReel>> {
            // The two reels cover both shapes a row can take: one titled and approved, one without
            // a title and still pending.
            co_return std::vector<PromoteOwnReel>{{QStringLiteral("r1"), tr2(QStringLiteral("جولة في المتجر"), QStringLiteral("A tour of the store")), QStringLiteral("APPROVED")},
                                                  {QStringLiteral("r2"), std::nullopt, QStringLiteral("PENDING")}};
        })));
    return o;
}

QWidget* promoteSceneSheet(QWidget* content) { return sceneSheetOverPage(content, QColor::fromRgba(AppColors::palette().surface)); }

// Common wrapper for scenes that need the marketer and reports repositories replaced. The
// container given to the outer lambda is ignored; build receives the one ScenePage passes to it,
// where the overrides apply. The store repository is not overridden here, so scenes that need
// special store data build their ScenePage directly.
ScreenScene promoteScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height, [build](di::ProviderContainer&) -> QWidget* {
                           std::vector<di::Override> o;
                           o.push_back(marketerRepositoryProvider.overrideWithValue(
                               std::shared_ptr<MarketerRepository>(std::make_shared<SampleMarketerRepository>())));
                           o.push_back(merchantReportsRepositoryProvider.overrideWithValue(
                               std::shared_ptr<MerchantReportsRepository>(std::make_shared<PromoteSceneReports>())));
                           // build is captured by value because the scene is created long after
                           // promoteScene has returned. The override list is made inside the
                           // lambda, so opening a scene twice gives two independent sets of
                           // repositories.
                           return new ScenePage(std::move(o), build);
                       }};
}

// Screen needs a constructor that takes a ProviderContainer&. The lambda keeps page as a bare
// pointer and reads it each time the screen opens, so callers must pass a string literal or other
// text that lives as long as the registry.
template <class Screen>
void promoteRegister(ScreenRegistry& screens, const char* name, const char* page) {
    screens.setScreen(QString::fromLatin1(name), [page](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QString::fromLatin1(page), [](di::ProviderContainer& c) { return new Screen(c); });
    });
}

// Holds no state: both hooks are const and only append to the registry or list they are given,
// which is why one shared instance is enough.
class MerchantPromoteModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant promotions"); }

    void registerScreens(ScreenRegistry& screens) const override {
        promoteRegister<promote::MerchantPromotionsScreen>(screens, "MerchantPromotionsScreen", "MerchantPromotionsPage");
        promoteRegister<promote::MerchantCampaignsScreen>(screens, "MerchantCampaignsScreen", "MerchantCampaignsPage");
        promoteRegister<promote::MerchantAdvertsScreen>(screens, "MerchantAdvertsScreen", "MerchantAdvertsPage");
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back(promoteScene("merchant_promotions", 900, [](di::ProviderContainer& c) { return new promote::MerchantPromotionsScreen(c); }));
        out.push_back(promoteScene("merchant_commission_sheet", 640, [](di::ProviderContainer& c) {
            // The null overlay means the sheet is shown as plain content, with no modal layer to
            // close. The index needs at least one sample product.
            auto* sheet = new promote::CommissionSheet(c, MockMerchantStoreRepository::sampleProducts()[0], nullptr);
            // The field is looked up by object name and used at once, so renaming promoValueField
            // in the sheet means changing it here too. The typed 7.5 shows the sheet filled in
            // instead of blank.
            sheet->findChild<QLineEdit*>(QStringLiteral("promoValueField"))->setText(QStringLiteral("7.5"));
            return promoteSceneSheet(sheet);
        }));
        out.push_back(promoteScene("merchant_campaigns", 760, [](di::ProviderContainer& c) { return new promote::MerchantCampaignsScreen(c); }));
        out.push_back(promoteScene("merchant_campaign_sheet", 480, [](di::ProviderContainer& c) {
            return promoteSceneSheet(new promote::CampaignSheet(c, nullptr));
        }));
        out.push_back(promoteScene("merchant_campaign_results", 480, [](di::ProviderContainer& c) {
            return promoteSceneSheet(new promote::CampaignResultsView(c, QStringLiteral("c1")));
        }));
        // Written out instead of using promoteScene, because this sheet needs the reel and store
        // overrides, not the marketer and reports ones.
        out.push_back(ScreenScene{QStringLiteral("merchant_attach_deal_sheet"), 420, 620, [](di::ProviderContainer&) -> QWidget* {
                                      return new ScenePage(promoteReelSceneOverrides(), [](di::ProviderContainer& c) {
                                          return promoteSceneSheet(new promote::AttachDealSheet(c, MockMerchantStoreRepository::sampleProducts()[0]));
                                      });
                                  }});
        out.push_back(ScreenScene{QStringLiteral("merchant_product_clip_sheet"), 420, 520, [](di::ProviderContainer&) -> QWidget* {
                                      return new ScenePage(promoteReelSceneOverrides(), [](di::ProviderContainer& c) {
                                          // the nudge card, and the sheet it opens over it
                                          auto* holder = new QWidget;
                                          auto* col = new QVBoxLayout(holder);
                                          col->addWidget(new promote::ProductClipNudgeCard(c));
                                          col->addStretch();
                                          // The sheet is created first and the builder just
                                          // returns it, so it is built with the scene's own
                                          // container c. It opens over holder, which leaves the
                                          // nudge card visible behind it.
                                          auto* sheet = new promote::ProductClipSheet(c);
                                          openAppBottomSheet(holder, [sheet](ModalOverlay*) { return sheet; },
                                                             QColor::fromRgba(AppColors::palette().surface), std::nullopt);
                                          return holder;
                                      });
                                  }});
        out.push_back(promoteScene("merchant_adverts", 700, [](di::ProviderContainer& c) { return new promote::MerchantAdvertsScreen(c); }));
    }
};

}  // namespace

const FeatureModule& merchantPromoteModule() {
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the reference.
    static const MerchantPromoteModule module;
    return module;
}
