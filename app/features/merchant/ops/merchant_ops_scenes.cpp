/*
 * Lists the feature's preview scenes, each with a name, a size and a function that builds its
 * widget. opsScene wraps that function so that it runs with a set of overrides from
 * opsSceneOverrides, which puts sample repositories in place of the real ones. Scenes for sheets
 * go through opsSceneSheet, and the two pay code scenes go through opsQrTab to pick a tab. Because
 * the overrides are made anew for each build, a change made in one scene does not reach another.
 */
#include "app/features/merchant/ops/merchant_ops_scenes.h"


#include "app/core/bootstrap/scene_page.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/features/merchant/ops/data/ops_dev_store.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "app/features/merchant/ops/presentation/notifications_screen.h"
#include "app/features/merchant/ops/presentation/questions_screen.h"
#include "app/features/merchant/ops/presentation/settings_screen.h"
#include "app/features/merchant/ops/presentation/stores_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// The store sample on vacation until a later day, with its hours set.
std::shared_ptr<MerchantStoreRepository> opsSceneStore(bool away) {
    auto repo = std::make_shared<OpsDevStoreRepository>();
    if (away) {
        // The end date is fixed, and not counted from today, so the scene's text does not shift
        // from day to day.
        auto a = repo->setAway(QDateTime(QDate(2031, 3, 7), QTime(23, 59)), tr2(QStringLiteral("نعود بعد العيد"), QStringLiteral("Back after the Eid")));
        OpeningHours week = opening_hours::defaultWeek();
        // Index 6 is Saturday. Its hours run past midnight, which adds a late closing to the
        // default week with its closed Friday.
        week[6] = DayHours{QStringLiteral("12:00"), QStringLiteral("02:00")};
        auto h = repo->setOpeningHours(week);
        auto l = repo->saveSellerLocation(30.0444, 31.2357);
        // The calls are not awaited because this function is not a coroutine. QCoro tasks start
        // running when they are called, so the work begins without co_await; the results are kept
        // in variables only to be marked as unused.
        Q_UNUSED(a);
        Q_UNUSED(h);
        Q_UNUSED(l);
    }
    return repo;
}

// Makes new repository objects on every call. The list should therefore be built once per scene,
// as opsScene does, and not shared between scenes.
std::vector<di::Override> opsSceneOverrides(bool away = false) {
    std::vector<di::Override> o;
    o.push_back(merchantStoreRepositoryProvider.overrideWithValue(opsSceneStore(away)));
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    o.push_back(sceneActiveWorkspace(QStringLiteral("MERCHANT")));
    // The cast to the interface pointer gives the override the same value type as the provider,
    // not that of the sample class.
    o.push_back(merchantQrRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantQrRepository>(std::make_shared<SampleMerchantQrRepository>())));
    o.push_back(merchantStoreOpsRepositoryProvider.overrideWithValue(
        std::shared_ptr<MerchantStoreOpsRepository>(std::make_shared<SampleMerchantStoreOpsRepository>())));
    return o;
}

// The width is 420 for all of these scenes; the sheet scenes pass a height of 0. Only
// merchant_settings_away sets the away flag.
ScreenScene opsScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build, bool away = false) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [build, away](di::ProviderContainer&) -> QWidget* { return ScenePage::inDevWorld(opsSceneOverrides(away), build); }};
}

// The palette is read when the sheet is built, so the surface colour is the one in force at that
// moment.
QWidget* opsSceneSheet(QWidget* content) { return sceneSheetOverPage(content, QColor::fromRgba(AppColors::palette().surface)); }

QWidget* opsQrTab(di::ProviderContainer& c, int tab) {
    QWidget* page = makeMerchantQrScreen(c);
    // The screen is looked up among the children of the page that wraps it. If it is not found,
    // the page is still returned, with the tab it opened on.
    if (auto* body = page->findChild<MerchantQrScreen*>()) body->setTab(tab);
    return page;
}

}  // namespace

void addMerchantOpsScenes(std::vector<ScreenScene>& out) {
    out.push_back(opsScene("merchant_qr_counter", 1000, [](di::ProviderContainer& c) { return opsQrTab(c, 0); }));
    out.push_back(opsScene("merchant_qr_per_sale", 1000, [](di::ProviderContainer& c) { return opsQrTab(c, 1); }));
    out.push_back(opsScene("merchant_qr_new_counter", 0, [](di::ProviderContainer& c) { return opsSceneSheet(makeCreateStaticCodeSheet(c, {})); }));
    out.push_back(opsScene("merchant_qr_new_sale", 0, [](di::ProviderContainer& c) { return opsSceneSheet(makeCreateDynamicCodeSheet(c, {})); }));
    out.push_back(opsScene("merchant_stores", 700, [](di::ProviderContainer& c) { return makeMerchantStoresScreen(c); }));
    out.push_back(opsScene("merchant_store_new", 0, [](di::ProviderContainer& c) { return opsSceneSheet(makeNewStoreSheet(c, {})); }));
    out.push_back(opsScene("merchant_store_public", 0, [](di::ProviderContainer& c) { return opsSceneSheet(makePublicStoreSheet(c, QStringLiteral("st1"))); }));
    // st2 is the switched-off sample store, for which fetchPublicStore throws not_found; st1 in
    // the scene above is the active one with products.
    out.push_back(opsScene("merchant_store_public_off", 0, [](di::ProviderContainer& c) { return opsSceneSheet(makePublicStoreSheet(c, QStringLiteral("st2"))); }));
    out.push_back(opsScene("merchant_alerts", 900, [](di::ProviderContainer& c) { return makeMerchantNotificationsScreen(c); }));
    out.push_back(opsScene("merchant_questions", 760, [](di::ProviderContainer& c) { return makeMerchantQuestionsScreen(c); }));
    out.push_back(opsScene("merchant_settings", 2300, [](di::ProviderContainer& c) { return makeMerchantSettingsScreen(c); }));
    out.push_back(opsScene("merchant_settings_away", 1000, [](di::ProviderContainer& c) { return makeMerchantSettingsScreen(c); }, true));
    out.push_back(opsScene("merchant_hours_sheet", 0, [](di::ProviderContainer& c) {
        // The editor gets the default week directly, so this scene does not depend on the hours
        // held by the sample store.
        return opsSceneSheet(new HoursEditor(opening_hours::defaultWeek(), c.read(merchantSettingsPickersProvider), {}));
    }));
}
