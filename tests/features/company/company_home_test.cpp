/*
 * Checks the labels and the start card of the company overview, and what a member sees in its
 * place. CompanyHomeWindow overrides the two company providers and shows the real screen, while
 * StartSetupRepository supplies a fixed setup or a failed read. The tests wait for the providers
 * to settle, then look widgets up by name. Those that compare texts switch to English first and
 * put Arabic back at the end.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_home_screen.h"
#include "app/features/company/presentation/company_texts.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class StartSetupRepository : public SampleCompanySetupRepository {
public:
    explicit StartSetupRepository(std::optional<CompanySetup> s) : setup(std::move(s)) {}
    // An empty `setup` stands for a read that fails, which differs from a CompanySetup with
    // nothing filled in. The start card is tested with both.
    QCoro::Task<CompanySetup> fetchSetup() override {
        if (!setup) throw CompanyException(QStringLiteral("unavailable"));
        co_return *setup;
    }
    std::optional<CompanySetup> setup;
};

struct CompanyHomeWindow {
    explicit CompanyHomeWindow(std::shared_ptr<CompanyRepository> companies, std::shared_ptr<CompanySetupRepository> setup)
        : container(std::vector<di::Override>{companyRepositoryProvider.overrideWithValue(std::move(companies)),
                                              companySetupRepositoryProvider.overrideWithValue(std::move(setup))}) {
        window.resize(420, 900);
        // The window is the parent and owns the screen, so no pointer is kept. It is created
        // before show(), which then shows it along with the window.
        new CompanyOverviewScreen(container, &window);
        window.show();
    }
    template <class W>
    W* visible(const QString& name) {
        for (W* w : window.findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Declared before the window, so it outlives the window and the screen that reads from it.
    di::ProviderContainer container;
    QWidget window;
};

}  // namespace

TEST(CompanyHome, LabelsFollowTheirTables) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(companyAccountStateLabel("UNDER_REVIEW"), "Under review");
    // An unknown code comes back unchanged and a missing role becomes a dash, so a new server
    // value still shows as something.
    EXPECT_EQ(companyAccountStateLabel("active"), "active");  // exact, case-sensitive
    EXPECT_EQ(companyRoleLabel(QString("COMPANY_FINANCE")), "Finance");
    EXPECT_EQ(companyRoleLabel(QString("BOSS")), "BOSS");
    EXPECT_EQ(companyRoleLabel(std::nullopt), "—");
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(CompanyHome, StartCardTellsWhereTheSetUpStands) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const auto withStatus = [](const char* status, std::optional<QString> reason = std::nullopt) {
        CompanyProfile p;
        p.companyName = QStringLiteral("Nile");
        p.kycDocsStatus = QString::fromLatin1(status);
        p.kycRejectReason = std::move(reason);
        return std::optional<CompanySetup>(CompanySetup{p, {}, {}});
    };
    struct Case {
        std::optional<CompanySetup> setup;
        const char* button;  // null: no button
        const char* textStart;
    } cases[] = {
        {std::nullopt, "Create your company", "Buy from your suppliers"},
        {CompanySetup{}, "Create your company", "Buy from your suppliers"},
        {withStatus("PENDING"), "Continue your company setup", "Buy from your suppliers"},
        {withStatus("APPROVED"), "Continue your company setup", "Buy from your suppliers"},
        {withStatus("DOCS_SUBMITTED"), nullptr, "Your company papers are under review"},
        {withStatus("REJECTED"), "Fix and send again", "We could not accept your company papers yet: —"},
    };
    for (const Case& c : cases) {
        CompanyHomeWindow w(std::make_shared<SampleCompanyRepository>(false), std::make_shared<StartSetupRepository>(c.setup));
        // The card's text can already be visible while the setup is loading. Waiting for the
        // provider as well keeps the test from comparing the card's loading state.
        ASSERT_TRUE(spinUntil([&] { return w.visible<AppText>("companyStartText") && !w.container.read(companySetupProvider).isLoading(); }));
        QCoreApplication::processEvents();
        auto* text = w.visible<AppText>("companyStartText");
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text().startsWith(QString::fromUtf8(c.textStart))) << text->text().toStdString();
        auto* button = w.visible<QPushButton>("companyStart");
        if (c.button) {
            ASSERT_TRUE(button) << c.textStart;
            EXPECT_EQ(button->text(), QString::fromLatin1(c.button));
        } else {
            EXPECT_FALSE(button);
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(CompanyHome, AMemberSeesTheCompanyAndItsTreasury) {
    // The sample repository is a member by default; the start card's test passes false. Membership
    // swaps the start card for the company and treasury panels.
    CompanyHomeWindow w(std::make_shared<SampleCompanyRepository>(), std::make_shared<SampleCompanySetupRepository>());
    ASSERT_TRUE(spinUntil([&] { return w.visible<QWidget>("companyTreasuryPanel") != nullptr; }));
    EXPECT_TRUE(w.visible<QWidget>("companyPanel"));
    EXPECT_FALSE(w.visible<QWidget>("companyStartCard"));
}
