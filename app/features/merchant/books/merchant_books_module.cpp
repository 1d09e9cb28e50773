/*
 * Plugs the merchant's books into the app: it adds the refresh step for the store's figures, the
 * builders of four screens, and the scenes. The screen builders only wrap a page in
 * ContainerScopedPage, so a screen's content is made from the container that page hands over. The
 * module holds no state of its own, and callers share one constant instance.
 */
#include "app/features/merchant/books/merchant_books_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/router/screen_registry.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/merchant_books_scenes.h"
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "app/features/merchant/books/presentation/ledger_screen.h"
#include "app/features/merchant/books/presentation/plan_screen.h"
#include "app/features/merchant/books/presentation/reports_screen.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

namespace {

class MerchantBooksModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant books"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // After money moved (or a store was created): the figures that money changes.
        out.push_back(merchantBooksRefreshProvider.overrideWithValue(MoneyViewStep([](di::ProviderContainer& c) {
            // The step drops these three providers and no others. A new provider whose figures
            // change with money has to be added here, or this step leaves it as it was.
            c.invalidate(merchantStatsProvider);
            c.invalidate(merchantEscrowProvider);
            c.invalidate(merchantLedgerProvider);
        })));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("MerchantLedgerScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MerchantLedgerPage"), [](di::ProviderContainer& c) { return makeMerchantLedgerScreen(c); });
        });
        screens.setScreen(QStringLiteral("MerchantReportsScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MerchantReportsPage"), [](di::ProviderContainer& c) { return makeMerchantReportsScreen(c); });
        });
        screens.setScreen(QStringLiteral("MerchantInvoicesScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MerchantInvoicesPage"), [](di::ProviderContainer& c) { return makeMerchantInvoicesScreen(c); });
        });
        screens.setScreen(QStringLiteral("InstalmentPlanScreen"), [](const PageRequest& r) -> QWidget* {
            // The id is read out now and captured by copy, since the inner builder receives only
            // the container and must not hold on to the request reference.
            const QString id = r.arg(QStringLiteral("planId")).toString();
            return new ContainerScopedPage(QStringLiteral("InstalmentPlanPage"), [id](di::ProviderContainer& c) { return makeInstalmentPlanScreen(c, id); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addMerchantBooksScenes(out); }
};

}  // namespace

const FeatureModule& merchantBooksModule() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static const MerchantBooksModule module;
    return module;
}
