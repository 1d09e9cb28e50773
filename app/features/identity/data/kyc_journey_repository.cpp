/*
 * Serves fixed sample answers for an identity-check journey and wires up the providers that hand
 * them out. The mock source supplies the review fields, the liveness prompt, the previous-account
 * result and the copy, while the repository itself works out re-upload requests and rejections
 * from the enum it is given. Callers reach all this through the repository provider, which watches
 * the mode, the environment and the source before it picks an implementation. Texts are resolved
 * through `tr2` on each call, so a list already returned does not follow a later change of
 * language.
 */
#include "app/features/identity/data/kyc_journey_repository.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {
// Eleven bullet characters (U+2022), a space, then the last four digits in the script of the
// language. The review screen's field and the previous-account check both take it from here, so
// the two show the same number.
QString kycMaskedNationalId() { return QString(11, QChar(0x2022)) + QLatin1Char(' ') + tr2(QStringLiteral(u"٤٣٢١"), QStringLiteral("4321")); }
}  // namespace

// The first member of each row is a localization key, but the second is text already in the active
// language. Only the national ID row, whose value is masked, sets the last flag.
std::vector<KycReviewField> MockKycConfigSource::reviewFields() const {
    return {
        {QStringLiteral("kyc.review.field.name"), tr2(QStringLiteral(u"أحمد محمد علي"), QStringLiteral("Ahmed Mohamed Ali")), false},
        {QStringLiteral("kyc.review.field.national_id"), kycMaskedNationalId(), true},
        {QStringLiteral("kyc.review.field.birth_date"), tr2(QStringLiteral(u"١٩٩٥/٠٦/١٤"), QStringLiteral("1995/06/14")), false},
        {QStringLiteral("kyc.review.field.gender"), tr2(QStringLiteral(u"ذكر"), QStringLiteral("Male")), false},
        {QStringLiteral("kyc.review.field.religion"), tr2(QStringLiteral(u"مسلم"), QStringLiteral("Muslim")), false},
        {QStringLiteral("kyc.review.field.job"), tr2(QStringLiteral(u"مهندس برمجيات"), QStringLiteral("Software engineer")), false},
        {QStringLiteral("kyc.review.field.governorate"), tr2(QStringLiteral(u"القاهرة"), QStringLiteral("Cairo")), false},
        {QStringLiteral("kyc.review.field.address"), tr2(QStringLiteral(u"مدينة نصر، القاهرة"), QStringLiteral("Nasr City, Cairo")), false},
    };
}

QString MockKycConfigSource::livenessChallenge() const {
    return tr2(QStringLiteral(u"أدر رأسك ببطء ثم ابتسم"), QStringLiteral("Slowly turn your head, then smile"));
}

KycCompletion MockKycConfigSource::completion(KycUnlockedService service) const { return KycCompletion{service}; }

// Starts from a default check and fills in what the outcome calls for, so `none` carries nothing
// beyond the outcome itself. `sameUser` adds just the masked number, `unreadable` just the support
// route, and `differentUser` the number with both ways forward.
KycPreviousAccountCheck MockKycConfigSource::previousAccount(PreviousAccountOutcome outcome) const {
    KycPreviousAccountCheck c;
    c.outcome = outcome;
    switch (outcome) {
        case PreviousAccountOutcome::none: break;
        case PreviousAccountOutcome::sameUser: c.maskedNationalId = kycMaskedNationalId(); break;
        case PreviousAccountOutcome::differentUser:
            c.maskedNationalId = kycMaskedNationalId();
            c.canRecover = true;
            c.canContactSupport = true;
            break;
        case PreviousAccountOutcome::unreadable: c.canContactSupport = true; break;
    }
    return c;
}

KycCopyBook MockKycConfigSource::copy() const { return KycCopyBook{kycMockConfiguredCopy(), kycFallbackCopy()}; }

// The limits are tied to the kind of retry: a blurry front gives 3 and 2, liveness 3 and 1, while
// a data correction has no counts at all and sets the last flag instead.
KycReuploadRequest KycJourneyRepository::reupload(KycReuploadType type) const {
    switch (type) {
        case KycReuploadType::documentFront: return {type, QStringLiteral("kyc.reason.blurry"), 3, 2, false};
        case KycReuploadType::documentBack: return {type, QStringLiteral("kyc.reason.glare"), 3, 2, false};
        case KycReuploadType::liveness: return {type, QStringLiteral("kyc.reason.liveness_retry"), 3, 1, false};
        case KycReuploadType::dataCorrection: return {type, QStringLiteral("kyc.reason.data_mismatch"), std::nullopt, std::nullopt, true};
        // Leaves the switch for the return below, which also answers for a value outside the enum,
        // so the function has a result on each path.
        case KycReuploadType::additionalDocument: break;
    }
    return {type, QStringLiteral("kyc.reason.additional_needed"), std::nullopt, std::nullopt, true};
}

// Only `temporaryBlock` gets its own reason and flags. Any other resolution, even one that is not
// a rejection, falls through to the general reason, so callers should ask only once the journey
// has been refused.
KycRejection KycJourneyRepository::rejection(KycResolution resolution) const {
    if (resolution == KycResolution::temporaryBlock)
        return {resolution, QStringLiteral("kyc.reason.block_temporary"), true, false, true, false};
    return {resolution, QStringLiteral("kyc.reason.reject_general"), true, true, false, true};
}

const di::Provider<KycBackendMode> kycBackendModeProvider{"kycBackendModeProvider", [](di::Ref&) { return KycBackendMode::mock; }};

const di::Provider<std::shared_ptr<const KycConfigSource>> kycConfigSourceProvider{
    "kycConfigSourceProvider", [](di::Ref&) -> std::shared_ptr<const KycConfigSource> { return std::make_shared<MockKycConfigSource>(); }};

const di::Provider<KycCopyBook> kycCopyBookProvider{"kycCopyBookProvider", [](di::Ref& ref) {
                                                               // The value is dropped on purpose: watching makes
                                                               // the locale a dependency, and without it the
                                                               // provider would go on holding a book built in the
                                                               // earlier language.
                                                               ref.watch(activeLocaleProvider);
                                                               return ref.watch(kycConfigSourceProvider)->copy();
                                                           }};

const di::Provider<std::shared_ptr<KycBackendClient>> kycBackendClientProvider{
    "kycBackendClientProvider",
    [](di::Ref& ref) -> std::shared_ptr<KycBackendClient> { return std::make_shared<HttpKycBackendClient>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<const KycJourneyRepository>> kycJourneyRepositoryProvider{
    "kycJourneyRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<const KycJourneyRepository> {
        const KycBackendMode mode = ref.watch(kycBackendModeProvider);
        const bool prod = ref.watch(appConfigProvider).env() == AppEnv::prod;
        auto source = ref.watch(kycConfigSourceProvider);
        // Both conditions must hold. `backendReadOnly` in production still yields the local
        // repository, and so does `mock` in any environment, which is what the mode provider above
        // returns.
        if (mode == KycBackendMode::backendReadOnly && !prod)
            return std::make_shared<BackendKycJourneyRepository>(source, ref.watch(kycBackendClientProvider));
        return std::make_shared<LocalKycJourneyRepository>(source);
    }};
