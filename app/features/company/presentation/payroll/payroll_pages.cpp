/*
 * Connects the payroll screens to the app in two ways. registerPayrollPages() stores a factory for
 * each screen name, and each factory wraps its screen in a ContainerScopedPage that supplies the
 * provider container. addPayrollScenes() appends fixed demo scenes of the same screens, their
 * sheets and the receipt, built by payrollScene() over sample repositories.
 */
#include "app/features/company/presentation/payroll/payroll_pages.h"

#include <QLineEdit>
#include <QTimeZone>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_sample_repository.h"
#include "app/features/company/presentation/payroll/company_payroll_screen.h"
#include "app/features/company/presentation/payroll/my_salaries_screen.h"
#include "app/features/company/presentation/payroll/payroll_batch_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// Wraps a builder into a scene 420 wide. The container handed to the scene is ignored: `build`
// gets the one made by ScenePage::inDevWorld with the overrides below, so company and payroll data
// come from the sample repositories. The builder is captured by value, since the scene calls it
// after this function has returned.
ScreenScene payrollScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height, [build](di::ProviderContainer&) -> QWidget* {
                           // The list is made afresh each time the scene is built, because it is
                           // moved into the page and could not be used a second time.
                           std::vector<di::Override> o{
                               companyRepositoryProvider.overrideWith(
                                   [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(); }),
                               payrollRepositoryProvider.overrideWith(
                                   [](di::Ref&) -> std::shared_ptr<PayrollRepository> { return std::make_shared<SamplePayrollRepository>(); }),
                               sceneActiveWorkspace(QStringLiteral("COMPANY")),
                           };
                           return ScenePage::inDevWorld(std::move(o), build);
                       }};
}

// The receipt on its sheet, as it shows over the page.
QWidget* payrollSceneSheet(QWidget* content, const QColor& background) { return new AppSheetPanel(content, background, 24); }

}  // namespace

void registerPayrollPages(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("CompanyPayrollScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CompanyPayrollPage"), [](di::ProviderContainer& c) { return new CompanyPayrollScreen(c); });
    });
    screens.setScreen(QStringLiteral("PayrollBatchScreen"), [](const PageRequest& request) -> QWidget* {
        // Both values are copied out of the request here, since the inner builder must not hold on
        // to a reference that may be gone when it runs. If the extra is not a string the reference
        // is empty, and the screen falls back to its general title.
        const QString batchId = request.arg(QStringLiteral("batchId")).toString();
        const QString reference = request.extraAs<QString>().value_or(QString());
        return new ContainerScopedPage(QStringLiteral("PayrollBatchPage"), [batchId, reference](di::ProviderContainer& c) {
            return new PayrollBatchScreen(c, batchId, reference);
        });
    });
    screens.setScreen(QStringLiteral("MySalariesScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("MySalariesPage"), [](di::ProviderContainer& c) { return new MySalariesScreen(c); });
    });
}

// Appends to `out` and leaves the scenes already in it untouched. Each entry gives its name, its
// height and a builder that returns a new widget.
void addPayrollScenes(std::vector<ScreenScene>& out) {
    out.push_back(payrollScene("company_payroll", 1400, [](di::ProviderContainer& c) -> QWidget* { return new CompanyPayrollScreen(c); }));
    out.push_back(payrollScene("company_payroll_batch", 760, [](di::ProviderContainer& c) -> QWidget* {
        return new PayrollBatchScreen(c, QStringLiteral("batch-1"), tr2(QStringLiteral("راتب سبتمبر"), QStringLiteral("September salary")));
    }));
    out.push_back(payrollScene("company_payroll_new_batch", 560, [](di::ProviderContainer& c) -> QWidget* {
        // The second field is the part that counts for the next steps: the amount field filled in
        // below is looked up by "user-11". The second employee is left without an amount, so the
        // scene shows a partly filled sheet.
        std::vector<PayrollEmployee> linked{
            PayrollEmployee{QStringLiteral("link-1"), QStringLiteral("user-11"), QStringLiteral("ACTIVE"), tr2(QStringLiteral("أحمد سامي"), QStringLiteral("Ahmed Samy")), {}, {}},
            PayrollEmployee{QStringLiteral("link-2"), QStringLiteral("user-12"), QStringLiteral("ACTIVE"), tr2(QStringLiteral(u"نور خالد"), QStringLiteral("Nour Khaled")), {}, {}}};
        auto* sheet = new PayrollBatchSheet(c, QStringLiteral("company-demo-1"), linked);
        // The fields are found by object name and used without a null check. Renaming one in the
        // sheet compiles without complaint and then crashes this scene, so both places have to
        // change together.
        sheet->findChild<QLineEdit*>(QStringLiteral("payrollBatchRef"))->setText(tr2(QStringLiteral(u"راتب أكتوبر"), QStringLiteral("October salary")));
        sheet->findChild<QLineEdit*>(QStringLiteral("payrollAmount_user-11"))->setText(QStringLiteral("12,000"));
        return sheet;
    }));
    out.push_back(payrollScene("company_payroll_invite", 360, [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new PayrollInviteSheet(c, QStringLiteral("company-demo-1"));
        // The same lookup by object name as in the batch sheet, with the same need to keep the
        // names in step.
        sheet->findChild<QLineEdit*>(QStringLiteral("payrollInviteWho"))->setText(QStringLiteral("01001234567"));
        return sheet;
    }));
    out.push_back(payrollScene("company_payroll_employee", 340, [](di::ProviderContainer& c) -> QWidget* {
        PayrollEmployee e{QStringLiteral("link-1"), QStringLiteral("user-11"), QStringLiteral("ACTIVE"), tr2(QStringLiteral("أحمد سامي"), QStringLiteral("Ahmed Samy")), {},
                          QStringLiteral("محاسب")};
        return new PayrollEmployeeSheet(c, QStringLiteral("company-demo-1"), e);
    }));
    out.push_back(payrollScene("payroll_receipt", 380, [](di::ProviderContainer&) -> QWidget* {
        // The fields are filled by position, and several are strings, so reordering the struct
        // could swap values here without a compile error. The amount is text in minor units, and
        // the moment is fixed in UTC to keep the record the same on every run.
        const PayrollReceipt r{QStringLiteral("SH-0201-01"), QStringLiteral("850000"), QStringLiteral("PIN"),
                               QDateTime(QDate(2026, 10, 28), QTime(9, 7), QTimeZone::utc()), tr2(QStringLiteral("راتب أكتوبر"), QStringLiteral("October salary")),
                               tr2(QStringLiteral("شركة الدلتا للبرمجيات"), QStringLiteral("Delta Software Company"))};
        // Builds the view directly instead of going through showPayrollReceipt(), so the scene
        // needs no load and no open overlay. The panel gets the same dark background that the real
        // sheet uses.
        return payrollSceneSheet(payrollReceiptView(r), payrollReceiptBackground());
    }));
    out.push_back(payrollScene("my_salaries", 760, [](di::ProviderContainer& c) -> QWidget* { return new MySalariesScreen(c); }));
}
