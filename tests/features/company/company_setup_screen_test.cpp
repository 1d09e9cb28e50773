/*
 * Drives the company setup screen in a real window over sample data and checks both what the user
 * sees and what reaches the repository. The fixture's open() puts the test's repository into a
 * provider container, builds the screen on it and waits for the first setup read. The tests then
 * look widgets up by object name, click, and spin the event loop until the expected snack or
 * widget appears. Test and screen share one repository object, so its counters can be read and its
 * switches flipped while the screen is open.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/di/future_chain.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_setup_screen.h"
#include "app/features/company/presentation/company_texts.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// The samples, counting what is sent and able to start without a profile or refuse a save.
class CountingSetupRepository : public SampleCompanySetupRepository {
public:
    using SampleCompanySetupRepository::SampleCompanySetupRepository;
    QCoro::Task<CompanySetup> fetchSetup() override {
        ++fetches;
        // This answer has no profile but lists a tax card, so the screen can mark that paper as
        // required before there is a profile to attach it to.
        if (noProfile) return di::readyTask(CompanySetup{std::nullopt, {}, {QStringLiteral("TAX_CARD")}});
        return SampleCompanySetupRepository::fetchSetup();
    }
    QCoro::Task<CompanySetup> saveProfile(CompanyProfile p) override {
        ++saves;
        // saveProfile is a coroutine, so the exception is kept in its task and surfaces where the
        // task is awaited. The save has already been counted by then.
        if (!refuse.isEmpty()) throw CompanyException(refuse);
        // From here on a fetch returns the samples' own setup, so the reload after a first save
        // finds a profile.
        noProfile = false;
        auto t = SampleCompanySetupRepository::saveProfile(std::move(p));
        co_return co_await std::move(t);
    }
    QCoro::Task<> submit() override {
        ++submits;
        auto t = SampleCompanySetupRepository::submit();
        co_await std::move(t);
    }
    int fetches = 0, saves = 0, submits = 0;
    bool noProfile = false;
    QString refuse;
};

class CompanySetupScreenTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override {
        // The screen inside the window was built on a reference to the container, so the window
        // has to go first. Arabic is put back because the language is set for the whole process
        // and would leak into later tests.
        window.reset();
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    CompanySetupScreen* open(std::shared_ptr<CountingSetupRepository> r) {
        repo = std::move(r);
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            companySetupRepositoryProvider.overrideWithValue(std::shared_ptr<CompanySetupRepository>(repo)),
            companyRepositoryProvider.overrideWith(
                [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(); })});
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        auto* screen = new CompanySetupScreen(*container, window.get());
        screen->resize(420, 900);
        window->show();
        spinUntil([&] { return container->read(companySetupProvider).hasData(); });
        QCoreApplication::processEvents();
        return screen;
    }
    QString snack() {
        AppSnackBar* bar = AppSnackHost::of(window.get())->current();
        return bar ? bar->message() : QString();
    }
    template <class W>
    W* visible(const QString& name) {
        // Hidden widgets of the same name are passed over. isVisible() also needs every ancestor
        // shown, which is why open() shows the window; null means that nothing by this name can be
        // seen.
        for (W* w : window->findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    std::shared_ptr<CountingSetupRepository> repo;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

}  // namespace

TEST(CompanyTexts, ErrorsLegalFormsAndPaperTypes) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(companySetupErrorText("CORPORATE_NOT_MEMBER"), "Your role in the company does not allow this step");
    EXPECT_EQ(companySetupErrorText("EXCEEDS_DAILY_TX_COUNT"), "This exceeds the company's daily or monthly limits");
    EXPECT_EQ(companySetupErrorText("upload_failed"), "The photo could not be uploaded, try again");
    EXPECT_EQ(companySetupErrorText("usER_NOT_FOUND"), "That did not go through");  // codes compare exactly
    EXPECT_EQ(companySetupErrorText("card_unavailable"), "That did not go through");
    EXPECT_EQ(companyLegalFormLabel("XYZ"), "Association or foundation");
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(companySetupErrorText("TAX_ID_DUPLICATE"), QStringLiteral("الرقم الضريبي مسجّل لشركة أخرى"));
    // The type follows the file extension whatever its case, so REG.PNG is image/png. The rest, a
    // HEIC photo and a name without an extension included, is reported as image/jpeg.
    for (const auto& [path, type] : {std::pair{"C:\\photos\\REG.PNG", "image/png"}, {"/home/u/tax.webp", "image/webp"},
                                     {"scan.HEIC", "image/jpeg"}, {"noext", "image/jpeg"}, {"a.jpg", "image/jpeg"}})
        EXPECT_EQ(companyPaperContentType(QString::fromLatin1(path)), type) << path;
}

TEST_F(CompanySetupScreenTest, WithoutAProfileOnlyTheDetailsCanBeSent) {
    auto r = std::make_shared<CountingSetupRepository>();
    r->noProfile = true;
    open(r);
    EXPECT_TRUE(visible<QWidget>("companySaveFirst"));
    EXPECT_FALSE(visible<QPushButton>("companyPaperAdd_TAX_CARD"));
    EXPECT_TRUE(visible<QWidget>("companyPaperRequired_TAX_CARD"));
    auto* submit = visible<QPushButton>("companySubmit");
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled());

    // A one-letter name sends nothing.
    visible<QLineEdit>("companyName")->setText(" N ");
    visible<QPushButton>("companySave")->click();
    // Trimmed, the name is one character long. Both checks follow the click with no wait, so the
    // refusal has to come from the form itself.
    EXPECT_EQ(r->saves, 0);
    EXPECT_EQ(snack(), "Complete the company name and register number, and photograph the register and the tax card");

    visible<QLineEdit>("companyName")->setText("Nile Trading");
    visible<QPushButton>("companySave")->click();
    ASSERT_TRUE(spinUntil([&] { return snack() == "Details saved"; }));
    ASSERT_TRUE(spinUntil([&] { return visible<QPushButton>("companyPaperAdd_TAX_CARD") != nullptr; }));
    EXPECT_TRUE(visible<QPushButton>("companySubmit")->isEnabled());
}

TEST_F(CompanySetupScreenTest, ReloadsKeepWhatWasTypedAndRefusalsStopTheSubmission) {
    auto r = std::make_shared<CountingSetupRepository>();
    CompanySetupScreen* screen = open(r);
    EXPECT_EQ(screen->field(CompanySetupScreen::name)->text(), QStringLiteral("Nile Trading Company"));
    EXPECT_EQ(screen->legalForm()->currentData().toString(), "LLC");
    screen->field(CompanySetupScreen::taxId)->setText("998877");
    const int before = r->fetches;
    container->invalidate(companySetupProvider);
    // Data from before the invalidation may still be readable, so hasData() alone could pass too
    // early; the higher fetch count shows that the repository was asked again.
    ASSERT_TRUE(spinUntil([&] { return r->fetches > before && container->read(companySetupProvider).hasData(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->field(CompanySetupScreen::taxId)->text(), "998877");

    r->refuse = "COMMERCIAL_REG_DUPLICATE";
    visible<QPushButton>("companySubmit")->click();
    ASSERT_TRUE(spinUntil([&] { return snack() == "This commercial register number belongs to another company"; }));
    // Submitting saves the details first, so a refused save shows its own reason and the
    // submission is not sent. The screen must also leave its busy state for the second try below.
    EXPECT_EQ(r->submits, 0);
    EXPECT_FALSE(screen->busy());

    r->refuse.clear();
    visible<QPushButton>("companySubmit")->click();
    ASSERT_TRUE(spinUntil([&] { return snack() == "Your company was sent for review"; }));
    EXPECT_EQ(r->submits, 1);
    // Under review: the banner, everything read-only, no actions.
    ASSERT_TRUE(spinUntil([&] { return visible<QWidget>("companyReviewBanner") != nullptr; }));
    EXPECT_FALSE(screen->field(CompanySetupScreen::name)->isEnabled());
    EXPECT_FALSE(screen->legalForm()->isEnabled());
    EXPECT_FALSE(visible<QPushButton>("companySave"));
    EXPECT_FALSE(visible<QPushButton>("companySubmit"));
    EXPECT_FALSE(visible<QPushButton>("companyPaperAdd_OTHER"));
    EXPECT_FALSE(visible<QPushButton>("companyPaperRemove_paper-1"));
}

TEST_F(CompanySetupScreenTest, ARejectedFileWithoutAReasonIsEditableAgain) {
    // The status goes in through the inherited constructor. Unlike a file under review, a rejected
    // one shows its banner and still offers its fields and paper buttons.
    CompanySetupScreen* screen = open(std::make_shared<CountingSetupRepository>(QStringLiteral("REJECTED")));
    EXPECT_TRUE(visible<QWidget>("companyRejectedBanner"));
    EXPECT_TRUE(screen->field(CompanySetupScreen::name)->isEnabled());
    EXPECT_TRUE(visible<QPushButton>("companyPaperAdd_TAX_CARD"));
    EXPECT_TRUE(visible<QPushButton>("companyPaperRemove_paper-1"));
}
