/*
 * Maps the company screen names to page factories and supplies scenes that show the same screens
 * and sheets on sample data. The two paths stay apart: a registered page builds its screen from
 * the container that ContainerScopedPage passes in, while a scene goes through
 * ScenePage::inDevWorld with the company and set-up repositories replaced by sample ones. Scenes
 * that show a sheet fill it in by looking up inputs by object name, so those names must agree
 * between the sheets and this code.
 */
#include "app/features/company/presentation/company_pages.h"

#include <QLineEdit>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_deals_screen.h"
#include "app/features/company/presentation/company_home_screen.h"
#include "app/features/company/presentation/company_members_screen.h"
#include "app/features/company/presentation/company_setup_screen.h"
#include "app/features/company/presentation/company_topup_sheet.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// Bundles a scene 420 wide with the overrides its widget needs. build must take its providers from
// the container it is handed, because the overrides hold only there. member is passed on to the
// sample repository.
ScreenScene companyScene(const char* name, int height, std::shared_ptr<CompanySetupRepository> setup,
                         std::function<QWidget*(di::ProviderContainer&)> build, bool member = true) {
    // The scene's function runs after this call has returned, so setup, build and member are
    // captured by value. The container it receives goes unused.
    return ScreenScene{QString::fromLatin1(name), 420, height, [setup, build, member](di::ProviderContainer&) -> QWidget* {
                           std::vector<di::Override> o{
                               companyRepositoryProvider.overrideWith([member](di::Ref&) -> std::shared_ptr<CompanyRepository> {
                                   // Made inside the factory, so each run of the factory gives a
                                   // new sample repository. setup is different: it is one instance
                                   // held by the scene, and state it gathers would carry over into
                                   // a later build of the same scene.
                                   return std::make_shared<SampleCompanyRepository>(member);
                               }),
                               companySetupRepositoryProvider.overrideWithValue(setup),
                               sceneActiveWorkspace(QStringLiteral("COMPANY")),
                           };
                           return ScenePage::inDevWorld(std::move(o), build);
                       }};
}

}  // namespace

// The first string is the key under which the registry finds the factory, the second is the name
// handed to the page, and the two differ only in their Screen and Page endings. Each call of a
// factory makes a new page and ignores the request.
void registerCompanyPages(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("CompanyDealsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CompanyDealsPage"), [](di::ProviderContainer& c) { return new CompanyDealsScreen(c); });
    });
    screens.setScreen(QStringLiteral("CompanyMembersScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CompanyMembersPage"), [](di::ProviderContainer& c) { return new CompanyMembersScreen(c); });
    });
    screens.setScreen(QStringLiteral("CompanyOverviewScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CompanyOverviewPage"), [](di::ProviderContainer& c) { return new CompanyOverviewScreen(c); });
    });
    screens.setScreen(QStringLiteral("CompanySetupScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CompanySetupPage"), [](di::ProviderContainer& c) { return new CompanySetupScreen(c); });
    });
}

// Appends to out without clearing it, so scenes already in the list stay.
void addCompanyScenes(std::vector<ScreenScene>& out) {
    // Captures nothing, so the three set-up scenes below can share it; they differ only in name,
    // height and the state given to their sample repository.
    const auto setup = [](di::ProviderContainer& c) -> QWidget* { return new CompanySetupScreen(c); };
    out.push_back(companyScene("company_home", 900, std::make_shared<SampleCompanySetupRepository>(),
                               [](di::ProviderContainer& c) -> QWidget* { return new CompanyOverviewScreen(c); }));
    // The trailing false becomes member, the one scene here that does not use the default of true.
    // tr2 runs while the scenes are being added, so the reason text is settled then and not when
    // the scene is opened.
    out.push_back(companyScene("company_home_start", 700,
                               std::make_shared<SampleCompanySetupRepository>(QStringLiteral("REJECTED"), tr2(QStringLiteral(u"صورة البطاقة الضريبية غير واضحة"), QStringLiteral("The tax card photo is unreadable"))),
                               [](di::ProviderContainer& c) -> QWidget* { return new CompanyOverviewScreen(c); }, false));
    out.push_back(companyScene("company_members", 760, std::make_shared<SampleCompanySetupRepository>(),
                               [](di::ProviderContainer& c) -> QWidget* { return new CompanyMembersScreen(c); }));
    out.push_back(companyScene("company_invite_code", 520, std::make_shared<SampleCompanySetupRepository>(), [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new CompanyInviteSheet(c, QStringLiteral("company-demo-1"));
        // findChild gives null when no child has this name, and the result is used at once, so an
        // input renamed in the sheet must be renamed here too.
        sheet->findChild<QLineEdit*>(QStringLiteral("invitePhone"))->setText(QStringLiteral("01001234567"));
        // Comes after the phone is filled in, since the code view appears only once the repository
        // has answered a submitted form.
        sheet->submit();
        return sheet;
    }));
    out.push_back(companyScene("company_deals", 1100, std::make_shared<SampleCompanySetupRepository>(),
                               [](di::ProviderContainer& c) -> QWidget* { return new CompanyDealsScreen(c); }));
    out.push_back(companyScene("company_new_deal", 720, std::make_shared<SampleCompanySetupRepository>(), [](di::ProviderContainer& c) -> QWidget* {
        // The form is filled in but not sent, so the scene shows it before submission.
        auto* sheet = new CompanyNewDealSheet(c, QStringLiteral("company-demo-1"));
        sheet->findChild<QLineEdit*>(QStringLiteral("companyDealSupplier"))->setText(QStringLiteral("010 0123 4567"));
        sheet->findChild<QLineEdit*>(QStringLiteral("companyDealTitle"))->setText(QStringLiteral("Printer paper, 40 boxes"));
        sheet->findChild<QLineEdit*>(QStringLiteral("companyDealAmount"))->setText(QStringLiteral("12,500"));
        sheet->chooseDelivery(QStringLiteral("PHYSICAL"));
        return sheet;
    }));
    out.push_back(companyScene("company_topup", 420, std::make_shared<SampleCompanySetupRepository>(), [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new CompanyTopupSheet(c, QStringLiteral("company-demo-1"));
        sheet->findChild<QLineEdit*>(QStringLiteral("companyTopupAmount"))->setText(QStringLiteral("5000"));
        return sheet;
    }));
    out.push_back(companyScene("company_setup", 1500, std::make_shared<SampleCompanySetupRepository>(), setup));
    out.push_back(companyScene("company_setup_review", 1300, std::make_shared<SampleCompanySetupRepository>(QStringLiteral("DOCS_SUBMITTED")), setup));
    out.push_back(companyScene("company_setup_rejected", 1500,
                               std::make_shared<SampleCompanySetupRepository>(QStringLiteral("REJECTED"), tr2(QStringLiteral(u"صورة البطاقة الضريبية غير واضحة"), QStringLiteral("The tax card photo is unreadable"))),
                               setup));
}
