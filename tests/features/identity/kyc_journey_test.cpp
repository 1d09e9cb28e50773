/*
 * Exercises the identity journey from its texts up to its screen: the copy book of the mock config
 * source, the controller's moves over a repository built on that source, and the widgets shown in
 * each environment. A controller test presses its moves one after another on the same controller,
 * so its expectations depend on the moves before them. Language is shared state reached through
 * static calls, so tests that compare text pin it for a scope. The last test shows that the
 * configuration given to the notifications module decides where an identity push leads.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/identity/presentation/controllers/kyc_journey_controller.h"
#include "app/features/identity/presentation/screens/kyc_journey_screen.h"

namespace {

// Switches the language for one scope. The member initializer reads the old code before the body
// changes it, and the destructor puts it back even when an ASSERT returns early, so the next test
// doesn't inherit this one's language.
struct JourneyLanguage {
    explicit JourneyLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~JourneyLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

std::shared_ptr<KycJourneyController> journeyController() {
    return std::make_shared<KycJourneyController>(std::make_shared<LocalKycJourneyRepository>(std::make_shared<MockKycConfigSource>()));
}

}  // namespace

TEST(KycCopyBookTest, ConfiguredWinsThenFallbackThenTheKeyAndPlaceholdersFillInOrder) {
    JourneyLanguage en("en");
    const KycCopyBook book = MockKycConfigSource().copy();
    // The sizes pin both tables, so a key added or removed on purpose means changing these counts
    // too.
    EXPECT_EQ(book.fallback.size(), 120u);
    EXPECT_EQ(book.configured.size(), 4u);
    EXPECT_EQ(book.text(QStringLiteral("kyc.start.primary")), QStringLiteral("Start now"));
    EXPECT_EQ(book.text(QStringLiteral("kyc.completed.body")), QStringLiteral("Your identity has been verified. Thank you."));
    EXPECT_EQ(book.text(QStringLiteral("kyc.consent.primary")), QStringLiteral("Agree and continue"));
    EXPECT_EQ(book.text(QStringLiteral("kyc.no.such.key")), QStringLiteral("kyc.no.such.key"));
    EXPECT_EQ(book.text(QStringLiteral("kyc.progress.label"), {{QStringLiteral("step"), QStringLiteral("3")}, {QStringLiteral("total"), QStringLiteral("7")}}),
              QStringLiteral("Step 3 of 7"));
    EXPECT_EQ(book.text(QStringLiteral("kyc.progress.label")), QStringLiteral("Step {step} of {total}"));
    // Only step is given. Its mark becomes the literal text {total}, and the template's own
    // {total} stays because no value came for it.
    EXPECT_EQ(book.text(QStringLiteral("kyc.progress.label"), {{QStringLiteral("step"), QStringLiteral("{total}")}}),
              QStringLiteral("Step {total} of {total}")) << "filled in order, the value is not read again as a name";
}

TEST(KycCopyBookTest, ALanguageChangeRebuildsTheBookAndTheSamples) {
    // One source object answers in both languages, so a book or sample list kept from the English
    // scope would fail the Arabic checks.
    MockKycConfigSource source;
    {
        JourneyLanguage en("en");
        EXPECT_EQ(source.copy().text(QStringLiteral("kyc.start.primary")), QStringLiteral("Start now"));
        EXPECT_TRUE(source.reviewFields()[1].value.endsWith(QStringLiteral("4321")));
    }
    JourneyLanguage ar("ar");
    EXPECT_EQ(source.copy().text(QStringLiteral("kyc.start.primary")), QStringLiteral(u"ابدأ الآن"));
    // The same four digits, 4321, are expected here in their Arabic-Indic form.
    EXPECT_TRUE(source.reviewFields()[1].value.endsWith(QStringLiteral(u"٤٣٢١")));
    EXPECT_TRUE(source.reviewFields()[1].masked);
}

TEST(KycJourneyControllerTest, MovesAndBackRestoreTheStateLeftWhole) {
    auto c = journeyController();
    // With no earlier move to return to, back leaves the whole state equal to a default one.
    c->back();
    EXPECT_EQ(c->state(), KycJourneyState{});
    c->startJourney();
    c->beginConsent();
    c->back();
    c->back();
    EXPECT_EQ(c->state().kind, KycStateKind::statusEntry);
    c->back();
    EXPECT_EQ(c->state().kind, KycStateKind::statusEntry);

    // Consent is accepted straight from statusEntry, without startJourney or beginConsent, and the
    // captures still lead on to previousAccountCheck.
    c->acceptConsent();
    c->captureFront();
    c->captureBack();
    EXPECT_EQ(c->state().kind, KycStateKind::previousAccountCheck);
    EXPECT_TRUE(c->state().documentFrontCaptured && c->state().documentBackCaptured);
    ASSERT_TRUE(c->state().previousAccount);
    EXPECT_EQ(c->state().previousAccount->outcome, PreviousAccountOutcome::none);
    EXPECT_FALSE(c->state().previousAccount->maskedNationalId);
    c->prevCheckContinue();
    EXPECT_FALSE(c->state().previousAccount) << "a move drops the page's records";
    c->confirmData();
    EXPECT_TRUE(c->state().dataConfirmed);
    // back brings the earlier state as a whole, so dataConfirmed is false again, as it was before
    // confirmData.
    c->back();
    EXPECT_EQ(c->state().kind, KycStateKind::dataReview);
    EXPECT_FALSE(c->state().dataConfirmed);
    c->confirmData();
    c->captureLiveness();
    EXPECT_EQ(c->state().kind, KycStateKind::providerCheck);
    // Retaking starts the evidence over: both document sides, the confirmed data and the liveness
    // are cleared together.
    c->rejectAndRetake();
    EXPECT_EQ(c->state().kind, KycStateKind::documentFront);
    EXPECT_FALSE(c->state().documentFrontCaptured || c->state().documentBackCaptured || c->state().dataConfirmed || c->state().livenessCaptured);
}

TEST(KycJourneyControllerTest, ContextsOutcomesAndReuploadRecords) {
    auto c = journeyController();
    c->setServiceContext(KycServiceContext::vibanRequest);
    c->completeForContext();
    ASSERT_TRUE(c->state().completion);
    EXPECT_EQ(c->state().completion->service, KycUnlockedService::vIban);
    c->goReupload(KycReuploadType::documentBack);
    EXPECT_FALSE(c->state().completion);
    EXPECT_EQ(c->state().reupload->reasonKey, QStringLiteral("kyc.reason.glare"));
    // The two backs undo goReupload and then completeForContext, landing on the state that already
    // held the chosen context.
    c->back();
    c->back();
    EXPECT_EQ(c->state().kind, KycStateKind::statusEntry);
    EXPECT_EQ(c->state().serviceContext, KycServiceContext::vibanRequest);

    const KycJourneyRepository repo(std::make_shared<MockKycConfigSource>());
    EXPECT_FALSE(repo.reupload(KycReuploadType::dataCorrection).attempts);
    EXPECT_FALSE(repo.reupload(KycReuploadType::additionalDocument).remaining);
    EXPECT_EQ(repo.reupload(KycReuploadType::liveness).remaining, 1);
    EXPECT_TRUE(repo.rejection(KycResolution::finalRejection).canAppeal);
    EXPECT_FALSE(repo.rejection(KycResolution::temporaryBlock).canUploadAdditional);
    KycJourneyState withReupload;
    withReupload.reupload = repo.reupload(KycReuploadType::documentFront);
    // Only dataConfirmed is named; fields left out of the initializer keep their old values, so
    // the reupload record has to come through the copy unchanged.
    EXPECT_EQ(withReupload.copyWith({.dataConfirmed = true}).reupload, withReupload.reupload);
    EXPECT_EQ(kycProgressStep(KycStateKind::journeyStart), 1);
    EXPECT_EQ(kycProgressStep(KycStateKind::providerCheck), 7);
    EXPECT_FALSE(kycProgressStep(KycStateKind::humanReview));
}

TEST(KycJourneyScreenTest, PreviewToolsShowOutsideProductionOnly) {
    JourneyLanguage en("en");
    for (const AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), env, false, false, false))});
        EXPECT_EQ(c.read(kycJourneyRepositoryProvider) != nullptr, true);
        // The screen is declared after the container it was built from, so it is destroyed first
        // on each pass.
        KycJourneyScreen screen(c);
        const bool tools = env != AppEnv::prod;
        // In production the tools must not exist at all: findChild also finds hidden widgets, so
        // hiding them would fail here.
        EXPECT_EQ(screen.findChild<QToolButton*>(QStringLiteral("kycContextSelector")) != nullptr, tools) << appEnvName(env).toStdString();
        EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("kycDesignJumper")) != nullptr, tools);
        EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("kycPreviewBadge")) != nullptr, tools);
        EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("kycHero_statusEntry")), nullptr);
        EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("kycProgressLabel")), nullptr);
        c.read(kycJourneyControllerProvider.notifier)->startJourney();
        // No event loop runs here, so deletions queued with deleteLater are carried out by hand
        // before the screen is searched again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("kycHero_journeyStart")), nullptr);
        EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("kycProgressLabel")), nullptr);
    }
}

#include "app/features/notifications/domain/app_push_destination.h"
#include "app/features/notifications/notifications_module.h"

TEST(KycJourneyRoutingTest, InProductionIdentityPushesOpenTheDocumentCapture) {
    std::vector<di::Override> out;
    PushPayload push;
    push.insert(QStringLiteral("type"), QStringLiteral("KYC_APPROVED"));
    // The call matters here for its effect outside the list: the static lookups below follow the
    // configuration applied last, so the dev call further down turns the same push from
    // /kyc-documents to /kyc.
    notificationsModule().addOverrides(AppConfig(QStringLiteral("https://api.example"), AppEnv::prod, false, false, false), out);
    EXPECT_EQ(AppPushDestination::fromEvent(push, QStringLiteral("KYC_APPROVED")), QStringLiteral("/kyc-documents"));
    EXPECT_EQ(AppPushDestination::fromDeepLink(QStringLiteral("corvelpay://kyc")), QStringLiteral("/kyc-documents"));
    notificationsModule().addOverrides(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, false), out);
    EXPECT_EQ(AppPushDestination::fromEvent(push, QStringLiteral("KYC_APPROVED")), QStringLiteral("/kyc"));
}
