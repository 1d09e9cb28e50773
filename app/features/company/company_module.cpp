#include "app/features/company/company_module.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_books.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_sample_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_sample_repository.h"
#include "app/features/company/presentation/company_pages.h"
#include "app/features/company/presentation/treasury/treasury_pages.h"
#include "app/features/company/presentation/payroll/payroll_pages.h"

namespace {

class CompanyModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("company"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The treasury's detail and the approvals reload whenever money moved for the company.
        out.push_back(companyTreasuryFollowersProvider.overrideWithValue(&invalidateCompanyTreasuryFollowers));
        // The repositories talk to the server in every environment; "dev" alone answers from
        // samples so the workspace can be walked without a backend.
        if (config.env() != AppEnv::dev) return;
        // One company books for the run, on the sample world: the overview, the treasury, the
        // deals and the payroll all read and move the same money.
        out.push_back(companyRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<CompanyRepository> {
            return std::make_shared<SampleCompanyRepository>(true, ref.watch(sampleCompanyBooksProvider));
        }));
        out.push_back(companySetupRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<CompanySetupRepository> {
            return std::make_shared<SampleCompanySetupRepository>(QStringLiteral("PENDING"), std::nullopt,
                                                                  ref.watch(sampleCompanyBooksProvider));
        }));
        out.push_back(payrollRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<PayrollRepository> {
            return std::make_shared<SamplePayrollRepository>(ref.watch(sampleCompanyBooksProvider));
        }));
        out.push_back(companyTreasuryRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<CompanyTreasuryRepository> {
            return std::make_shared<SampleCompanyTreasuryRepository>(ref.watch(sampleCompanyBooksProvider));
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        registerCompanyPages(screens);
        registerTreasuryPages(screens);
        registerPayrollPages(screens);
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        addCompanyScenes(out);
        addTreasuryScenes(out);
        addPayrollScenes(out);
    }
};

}  // namespace

const FeatureModule& companyModule() {
    static const CompanyModule module;
    return module;
}
