/*
 * Registers the treasury pages under their screen names and adds the screenshot scenes of the same
 * screens and of two sheets. A page gets its container from ContainerScopedPage when it is opened.
 * A scene instead builds its widget in a world of its own, with sample repositories, a fixed clock
 * and a fixed user in place of the real providers, so its picture does not depend on a server or
 * on today's date.
 */
#include "app/features/company/presentation/treasury/treasury_pages.h"

#include <QLineEdit>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_sample_repository.h"
#include "app/features/company/presentation/treasury/api_key_sheet.h"
#include "app/features/company/presentation/treasury/approvals_screen.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/company/presentation/treasury/treasury_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// The scenes act as the "dev" user of the demo company on a fixed day.
ScreenScene treasuryScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
    // The builder is captured by value because the scene runs it later, after this call has
    // returned. The container handed to the scene is ignored: the widget gets the one made from
    // the overrides below.
    return ScreenScene{QString::fromLatin1(name), 420, height, [build](di::ProviderContainer&) -> QWidget* {
                           AuthUser user;
                           user.userId = QStringLiteral("mock-user-1");
                           std::vector<di::Override> o{
                               companyRepositoryProvider.overrideWith(
                                   [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(); }),
                               companyTreasuryRepositoryProvider.overrideWith([](di::Ref&) -> std::shared_ptr<CompanyTreasuryRepository> {
                                   // The sample repositories answer in place of a server, so each
                                   // scene has figures to show.
                                   return std::make_shared<SampleCompanyTreasuryRepository>();
                               }),
                               companyTreasuryClockProvider.overrideWithValue(
                                   [] { return QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate); }),
                               currentUserProvider.overrideWithValue(std::optional<AuthUser>(user)),
                               sceneActiveWorkspace(QStringLiteral("COMPANY")),
                           };
                           return ScenePage::inDevWorld(std::move(o), build);
                       }};
}

// W needs a constructor that takes the container. The lambda keeps page as a bare pointer and
// reads it when the page is opened, so it must outlive the registry; the string literals passed
// below do.
template <class W>
void registerTreasuryPage(ScreenRegistry& screens, const char* screen, const char* page) {
    screens.setScreen(QString::fromLatin1(screen), [page](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QString::fromLatin1(page), [](di::ProviderContainer& c) { return new W(c); });
    });
}

}  // namespace

void registerTreasuryPages(ScreenRegistry& screens) {
    registerTreasuryPage<CompanyTreasuryScreen>(screens, "CompanyTreasuryScreen", "CompanyTreasuryPage");
    registerTreasuryPage<CompanyApprovalsScreen>(screens, "CompanyApprovalsScreen", "CompanyApprovalsPage");
    registerTreasuryPage<CompanyAuditScreen>(screens, "CompanyAuditScreen", "CompanyAuditPage");
}

void addTreasuryScenes(std::vector<ScreenScene>& out) {
    out.push_back(treasuryScene("company_treasury", 1500, [](di::ProviderContainer& c) -> QWidget* { return new CompanyTreasuryScreen(c); }));
    out.push_back(treasuryScene("company_approvals", 1400, [](di::ProviderContainer& c) -> QWidget* { return new CompanyApprovalsScreen(c); }));
    out.push_back(treasuryScene("company_audit", 700, [](di::ProviderContainer& c) -> QWidget* { return new CompanyAuditScreen(c); }));
    out.push_back(treasuryScene("company_settle", 620, [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new SettleSheet(c);
        // Fields are found by object name and used at once, so these names must stay equal to
        // those the sheet sets. The amount goes in as a person would type it, with its comma, and
        // nothing is submitted.
        sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount"))->setText(QStringLiteral("12,500"));
        sheet->findChild<QLineEdit*>(QStringLiteral("settleRef"))->setText(QStringLiteral("EG380019000500000000263180002"));
        return sheet;
    }));
    out.push_back(treasuryScene("company_api_key", 620, [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new ApiKeySheet(c);
        sheet->findChild<QLineEdit*>(QStringLiteral("apiKeyName"))->setText(QStringLiteral("Accounting sync"));
        // Turns on a scope through the sheet's own method, so the picture shows a chosen one.
        sheet->setScope(QStringLiteral("settle"), true);
        return sheet;
    }));
}
