/*
 * Connects the identity feature to the app by registering its four screens and adding preset
 * scenes that show them in chosen states. A registered screen is wrapped in a ContainerScopedPage.
 * A scene wraps the same screen class in a ScenePage, where provider overrides can swap in a
 * prepared controller, repository or config before the screen is built. Both are stored as
 * factories, so no widget exists until one of them runs. The app reaches all of this through the
 * one module object returned at the end.
 */
#include "app/features/identity/identity_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/features/identity/data/kyc_document_providers.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/presentation/screens/esim_number_selection_screen.h"
#include "app/features/identity/presentation/screens/kyc_document_capture_screen.h"
#include "app/features/identity/presentation/screens/kyc_journey_screen.h"
#include "app/features/identity/presentation/screens/my_lines_screen.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// Makes the starting state for a capture scene. The arguments are independent, so an error can be
// combined with a filled form, as the "nid_taken" scene does.
KycDocumentState identitySceneState(KycDocumentPhase phase, bool approved, bool filled, std::optional<QString> error) {
    KycDocumentState s;
    s.phase = phase;
    s.approved = approved;
    if (filled) {
        // The same sample image serves all three kinds; only kind and path differ. The conditional
        // at the end of the loop yields a reference to the matching field of s, so the assignment
        // lands in the state itself.
        for (auto kind : {KycDocumentKind::front, KycDocumentKind::back, KycDocumentKind::selfie}) {
            CapturedDocument d;
            d.kind = kind;
            d.contentType = QStringLiteral("image/png");
            d.bytes = MockKycDocumentPicker::samplePng();
            d.sizeBytes = d.bytes.size();
            d.path = QStringLiteral("mock/") + kycDocumentWireKind(kind) + QStringLiteral(".png");
            (kind == KycDocumentKind::front ? s.front : kind == KycDocumentKind::back ? s.back : s.selfie) = d;
        }
        // Four words in both languages, the fewest cleanCardName accepts.
        s.cardName = tr2(QStringLiteral(u"أحمد محمد علي حسن"), QStringLiteral("Ahmed Mohamed Ali Hassan"));
        // readEgyptianNationalId takes this as 14 June 1995 with governorate code 21, so it is a
        // good number on any day from 14 June 2013 on.
        s.nationalId = QStringLiteral("29506142101234");
    }
    s.errorCode = std::move(error);
    return s;
}

ScreenScene identityCaptureScene(const char* name, KycDocumentState state) {
    // The state is captured by value at both levels, because the factory runs after this function
    // has returned. Each run therefore starts from the same state, whatever was done in an earlier
    // one.
    return ScreenScene{QString::fromLatin1(name), 420, 900, [state](di::ProviderContainer&) -> QWidget* {
        // Only the controller is replaced. Its picker, repository and file disposer still come
        // from their own providers through ref, and the approval hook is left empty.
        std::vector<di::Override> o{kycDocumentControllerProvider.overrideWithNotifier([state](di::Ref& ref) {
            return std::make_shared<KycDocumentController>(ref.watch(kycDocumentPickerProvider), ref.watch(kycDocumentRepositoryProvider),
                                                           ref.watch(kycTempFileDisposerProvider), KycDocumentController::ApprovalHook{}, state);
        })};
        // The screen is built from the container ScenePage passes in, the one meant to see the
        // overrides. The container given to the outer lambda is left unnamed and unused.
        return new ScenePage(std::move(o), [](di::ProviderContainer& c) { return new KycDocumentCaptureScreen(c); });
    }};
}

// A quote that does not allow buying, for the cannot-buy face.
class IdentitySceneClosedLines : public MockSimLineRepository {
public:
    // canBuy stays false and the price stays absent by default, which gives the refusing quote.
    // The other calls keep the behaviour of MockSimLineRepository.
    QCoro::Task<AdditionalLineQuote> getAdditionalLineQuote() override {
        AdditionalLineQuote q;
        q.lineCount = 0;
        co_return q;
    }
};

ScreenScene identityPageScene(const char* name, std::vector<di::Override> overrides,
                              std::function<QWidget*(di::ProviderContainer&)> build) {
    // Overrides and builder are copied into the page, not moved, so the scene can be opened more
    // than once.
    return ScreenScene{QString::fromLatin1(name), 420, 820, [overrides, build](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(overrides, build);
    }};
}

// The journey screen on the page that `walk` leads to, in "dev" or "prod".
ScreenScene identityJourneyScene(const char* name, bool prod, std::function<void(KycJourneyController&)> walk) {
    std::vector<di::Override> o{kycJourneyControllerProvider.overrideWithNotifier([walk](di::Ref& ref) {
        // The walk runs while the provider is creating the controller, before the screen can read
        // it, so the screen starts on the target page and not on the entry page.
        auto c = std::make_shared<KycJourneyController>(ref.watch(kycJourneyRepositoryProvider));
        // An empty walk means staying on the first page. The test is needed because calling an
        // empty std::function throws.
        if (walk) walk(*c);
        return c;
    })};
    // Only a prod scene replaces the config; the others use whatever the container already
    // provides.
    if (prod)
        o.push_back(appConfigProvider.overrideWithValue(
            AppConfig(QStringLiteral("https://api.corvelpay.example"), AppEnv::prod, false, false, false)));
    return identityPageScene(name, o, [](di::ProviderContainer& c) { return new KycJourneyScreen(c); });
}

// Holds no data, and both methods only fill the object they are given, so one const instance is
// enough.
class IdentityModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("identity"); }

    // The four factories ignore their PageRequest, so these screens open the same way whatever the
    // request carries. The screen name and the page name are separate strings and have to be kept
    // in step by hand.
    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("KycDocumentCaptureScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("KycDocumentCapturePage"),
                                           [](di::ProviderContainer& c) { return new KycDocumentCaptureScreen(c); });
        });
        screens.setScreen(QStringLiteral("KycJourneyScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("KycJourneyPage"), [](di::ProviderContainer& c) { return new KycJourneyScreen(c); });
        });
        screens.setScreen(QStringLiteral("MyLinesScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("MyLinesPage"), [](di::ProviderContainer& c) { return new MyLinesScreen(c); });
        });
        screens.setScreen(QStringLiteral("EsimNumberSelectionScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("EsimNumberSelectionPage"),
                                           [](di::ProviderContainer& c) { return new EsimNumberSelectionScreen(c); });
        });
    }

    // Every scene gets its own name, and scenes of the same screen differ only in the state or
    // overrides passed to the helper.
    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back(identityCaptureScene("kyc_documents_empty", identitySceneState(KycDocumentPhase::collecting, false, false, std::nullopt)));
        out.push_back(identityCaptureScene("kyc_documents_filled_error",
                                           identitySceneState(KycDocumentPhase::collecting, false, true, QStringLiteral("nid_taken"))));
        out.push_back(identityCaptureScene("kyc_documents_submitting", identitySceneState(KycDocumentPhase::submitting, false, true, std::nullopt)));
        // This scene and the verified one below share the submitted phase; the approved flag alone
        // tells them apart.
        out.push_back(identityCaptureScene("kyc_documents_review", identitySceneState(KycDocumentPhase::submitted, false, true, std::nullopt)));
        out.push_back(identityCaptureScene("kyc_documents_verified", identitySceneState(KycDocumentPhase::submitted, true, true, std::nullopt)));
        // With no walk, this scene and the prod one after it show the same page, so any difference
        // between them comes from the config.
        out.push_back(identityJourneyScene("kyc_journey_entry", false, {}));
        out.push_back(identityJourneyScene("kyc_journey_entry_prod", true, {}));
        // Each walk is a single call on a fresh controller, so no scene depends on another having
        // run before it.
        out.push_back(identityJourneyScene("kyc_journey_start", false, [](KycJourneyController& c) { c.startJourney(); }));
        out.push_back(identityJourneyScene("kyc_journey_front", false, [](KycJourneyController& c) { c.goDocumentFront(); }));
        out.push_back(identityJourneyScene("kyc_journey_review", false, [](KycJourneyController& c) { c.goDataReview(); }));
        out.push_back(identityJourneyScene("kyc_journey_liveness", false, [](KycJourneyController& c) { c.goLiveness(); }));
        out.push_back(identityJourneyScene("kyc_journey_provider_check", false, [](KycJourneyController& c) { c.goProviderCheck(); }));
        out.push_back(identityJourneyScene("kyc_journey_reupload", false,
                                           [](KycJourneyController& c) { c.goReupload(KycReuploadType::documentFront); }));
        out.push_back(identityJourneyScene("kyc_journey_completed", false, [](KycJourneyController& c) { c.completeForContext(); }));
        out.push_back(identityJourneyScene("kyc_journey_rejected", false,
                                           [](KycJourneyController& c) { c.goRejected(KycResolution::finalRejection); }));
        out.push_back(identityJourneyScene("kyc_journey_other_account", false,
                                           [](KycJourneyController& c) { c.goPreviousAccount(PreviousAccountOutcome::differentUser); }));
        // These two builders are shared by the plain scene and the special one of each screen,
        // which leaves the overrides as the only difference.
        const auto lines = [](di::ProviderContainer& c) { return new MyLinesScreen(c); };
        const auto numbers = [](di::ProviderContainer& c) { return new EsimNumberSelectionScreen(c); };
        out.push_back(identityPageScene("my_lines", {}, lines));
        // The sample repository is passed as a pointer to SimLineRepository, the interface type,
        // and not as its concrete class.
        out.push_back(identityPageScene(
            "my_lines_cannot_buy",
            {simLineRepositoryProvider.overrideWithValue(std::shared_ptr<SimLineRepository>(std::make_shared<IdentitySceneClosedLines>()))},
            lines));
        out.push_back(identityPageScene("esim_numbers", {}, numbers));
        out.push_back(identityPageScene(
            "esim_numbers_confirmed",
            {esimNumberSelectionControllerProvider.overrideWithNotifier([](di::Ref& ref) {
                auto c = std::make_shared<EsimNumberSelectionController>(ref.watch(esimNumberRepositoryProvider),
                                                                         ref.watch(simLineRepositoryProvider));
                // The samples answer at once, so the hold is confirmed before the page paints.
                auto load = c->load();
                // The numbers are loaded before one is picked. Nothing awaits either task, so this
                // works only while the repositories answer without suspending; with a slower one
                // the page could appear before the hold is confirmed. The locals keep the returned
                // objects until the lambda ends, and Q_UNUSED only silences the warning about
                // them.
                Q_UNUSED(load);
                auto pick = c->selectNumber(QStringLiteral("mock-inv-3"));
                Q_UNUSED(pick);
                return c;
            })},
            numbers));
    }
};

}  // namespace

const FeatureModule& identityModule() {
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller gets the same object. C++ makes this first creation safe across
    // threads.
    static const IdentityModule module;
    return module;
}
