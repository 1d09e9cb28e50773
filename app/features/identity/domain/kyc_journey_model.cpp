/*
 * Turns the journey's enums into text keys, copies a journey state with some fields replaced, and
 * resolves keys to texts. A page goes from an enum to a key such as "kyc.service.esim", and
 * KycCopyBook::text then looks that key up in the two maps it holds. Those maps come from the two
 * functions at the end, which convert the row tables. The language is read while a map is being
 * built, so a finished book keeps its language until new maps are put into it.
 */
#include "app/features/identity/domain/kyc_journey_model.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/identity/domain/kyc_journey_copy_tables.h"

namespace {

// Keys are read as Latin-1, so they have to stay plain ASCII to match the QStringLiteral keys used
// for lookup. When two rows share a key, the later one overwrites the earlier.
std::map<QString, QString> kycTable(const std::vector<KycCopyRow>& rows) {
    const bool en = RuntimeLocalizations::isEnglish();
    std::map<QString, QString> out;
    for (const KycCopyRow& r : rows) out[QString::fromLatin1(r.key)] = QString::fromUtf16(en ? r.en : r.ar);
    return out;
}

}  // namespace

QString kycContextReasonKey(KycServiceContext c) {
    switch (c) {
        case KycServiceContext::walletActivation: return QStringLiteral("kyc.context.wallet_activation.reason");
        case KycServiceContext::simPlasticPurchase: return QStringLiteral("kyc.context.sim_plastic_purchase.reason");
        case KycServiceContext::esimPurchase: return QStringLiteral("kyc.context.esim_purchase.reason");
        case KycServiceContext::vibanRequest: return QStringLiteral("kyc.context.viban_request.reason");
        case KycServiceContext::merchantOnboarding: return QStringLiteral("kyc.context.merchant_onboarding.reason");
        case KycServiceContext::corporateOnboarding: return QStringLiteral("kyc.context.corporate_onboarding.reason");
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // warn when a new context is left out.
    return {};
}

KycUnlockedService kycUnlockedServiceFor(KycServiceContext c) {
    switch (c) {
        case KycServiceContext::walletActivation: return KycUnlockedService::walletBasic;
        case KycServiceContext::simPlasticPurchase: return KycUnlockedService::simPlastic;
        case KycServiceContext::esimPurchase: return KycUnlockedService::esim;
        case KycServiceContext::vibanRequest: return KycUnlockedService::vIban;
        case KycServiceContext::merchantOnboarding: return KycUnlockedService::merchant;
        case KycServiceContext::corporateOnboarding: return KycUnlockedService::corporate;
    }
    // A value outside the enum falls back to the same service that a default KycCompletion
    // carries.
    return KycUnlockedService::walletBasic;
}

QString kycServiceKey(KycUnlockedService s) {
    switch (s) {
        case KycUnlockedService::simPlastic: return QStringLiteral("kyc.service.sim_plastic");
        case KycUnlockedService::esim: return QStringLiteral("kyc.service.esim");
        case KycUnlockedService::walletBasic: return QStringLiteral("kyc.service.wallet_basic");
        case KycUnlockedService::vIban: return QStringLiteral("kyc.service.viban");
        case KycUnlockedService::merchant: return QStringLiteral("kyc.service.merchant");
        case KycUnlockedService::corporate: return QStringLiteral("kyc.service.corporate");
    }
    return {};
}

QString kycReuploadItemKey(KycReuploadType t) {
    switch (t) {
        case KycReuploadType::documentFront: return QStringLiteral("kyc.reupload.item.front");
        case KycReuploadType::documentBack: return QStringLiteral("kyc.reupload.item.back");
        case KycReuploadType::liveness: return QStringLiteral("kyc.reupload.item.liveness");
        case KycReuploadType::dataCorrection: return QStringLiteral("kyc.reupload.item.data");
        case KycReuploadType::additionalDocument: return QStringLiteral("kyc.reupload.item.additional");
    }
    return {};
}

QString kycStateKindName(KycStateKind k) {
    // Indexed by the enum value, so the names must stand in the order KycStateKind declares them:
    // humanReview is 8 and names[8] is "humanReview". An enumerator added or moved there needs the
    // same change here, and k must be a declared one because the index is not checked.
    static const char* names[] = {"statusEntry",  "journeyStart", "consent",   "documentFront",         "documentBack",
                                  "dataReview",   "liveness",     "providerCheck", "humanReview",       "targetedReupload",
                                  "verifiedPendingPolicy", "completed", "rejectedOrBlocked", "resumePrevious", "previousAccountCheck"};
    return QStringLiteral("KycStateKind.") + QString::fromLatin1(names[int(k)]);
}

std::optional<int> kycProgressStep(KycStateKind k) {
    // The enum value itself is the step number: journeyStart is 1, liveness 6, providerCheck 7.
    // statusEntry (0) and humanReview (8) fall just outside. Reordering the enum would renumber
    // the steps.
    const int n = int(k);
    if (n >= int(KycStateKind::journeyStart) && n <= int(KycStateKind::providerCheck)) return n;
    return std::nullopt;
}

KycJourneyState KycJourneyState::copyWith(Changes c) const {
    KycJourneyState s = *this;
    // The test is whether a value was given, not what it is: a given false resets the flag, while
    // an empty optional leaves it alone.
    if (c.documentFrontCaptured) s.documentFrontCaptured = *c.documentFrontCaptured;
    if (c.documentBackCaptured) s.documentBackCaptured = *c.documentBackCaptured;
    if (c.dataConfirmed) s.dataConfirmed = *c.dataConfirmed;
    if (c.livenessCaptured) s.livenessCaptured = *c.livenessCaptured;
    // The records are moved out of c, which is this call's own copy, so a Changes object the
    // caller passed by name keeps its contents.
    if (c.reupload) s.reupload = std::move(c.reupload);
    if (c.previousAccount) s.previousAccount = std::move(c.previousAccount);
    if (c.completion) s.completion = std::move(c.completion);
    if (c.rejection) s.rejection = std::move(c.rejection);
    return s;
}

QString KycCopyBook::text(const QString& key, const std::vector<std::pair<QString, QString>>& vars) const {
    // Starting from the key means an unknown key shows up as itself. Only presence counts in the
    // lookups, so a configured entry with an empty text still wins over the fallback.
    QString t = key;
    if (auto it = configured.find(key); it != configured.end()) t = it->second;
    else if (auto f = fallback.find(key); f != fallback.end()) t = f->second;
    // Each replacement covers every occurrence and runs over the text the earlier ones produced.
    // With a = "{b}" followed by b = "x", the text "{a}" ends as "x"; in the other order it ends
    // as "{b}".
    for (const auto& [name, value] : vars) t.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return t;
}

// Nothing is cached: each call converts the whole table again, which is how a language switch gets
// picked up.
std::map<QString, QString> kycMockConfiguredCopy() { return kycTable(kycConfiguredCopyRows()); }
std::map<QString, QString> kycFallbackCopy() { return kycTable(kycFallbackCopyRows()); }
