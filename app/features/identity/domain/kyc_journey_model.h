#pragma once

// The scripted identity journey: its pages, the service that asked for it, the records its
// pages show, and the keyed text book. Nothing of it talks to a server.

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class KycStateKind {
    statusEntry, journeyStart, consent, documentFront, documentBack, dataReview, liveness, providerCheck,
    humanReview, targetedReupload, verifiedPendingPolicy, completed, rejectedOrBlocked, resumePrevious, previousAccountCheck
};
enum class KycServiceContext { walletActivation, simPlasticPurchase, esimPurchase, vibanRequest, merchantOnboarding, corporateOnboarding };
enum class KycUnlockedService { simPlastic, esim, walletBasic, vIban, merchant, corporate };
enum class KycReuploadType { documentFront, documentBack, liveness, dataCorrection, additionalDocument };
enum class PreviousAccountOutcome { none, sameUser, differentUser, unreadable };
enum class KycResolution { temporaryBlock, finalRejection };
enum class KycBackendMode { mock, backendReadOnly };

QString kycContextReasonKey(KycServiceContext c);
KycUnlockedService kycUnlockedServiceFor(KycServiceContext c);
QString kycServiceKey(KycUnlockedService s);
QString kycReuploadItemKey(KycReuploadType t);
// "KycStateKind.consent" and the like.
QString kycStateKindName(KycStateKind k);
// 1 to 7 for journeyStart to providerCheck; none for the rest.
std::optional<int> kycProgressStep(KycStateKind k);

struct KycReviewField {
    QString labelKey;
    QString value;
    bool masked = false;
    bool operator==(const KycReviewField&) const = default;
};

struct KycCompletion {
    KycUnlockedService service = KycUnlockedService::walletBasic;
    bool operator==(const KycCompletion&) const = default;
};

struct KycPreviousAccountCheck {
    PreviousAccountOutcome outcome = PreviousAccountOutcome::none;
    std::optional<QString> maskedNationalId;
    bool canRecover = false;
    bool canContactSupport = false;
    bool operator==(const KycPreviousAccountCheck&) const = default;
};

struct KycRejection {
    KycResolution resolution = KycResolution::temporaryBlock;
    QString reasonKey;
    bool offersSupport = false, canAppeal = false, canRetryLater = false, canUploadAdditional = false;
    bool operator==(const KycRejection&) const = default;
};

struct KycReuploadRequest {
    KycReuploadType type = KycReuploadType::documentFront;
    QString reasonKey;
    std::optional<int> attempts, remaining;
    bool offersSupport = false;
    bool operator==(const KycReuploadRequest&) const = default;
};

struct KycJourneyState {
    KycStateKind kind = KycStateKind::statusEntry;
    KycServiceContext serviceContext = KycServiceContext::walletActivation;
    bool documentFrontCaptured = false;
    bool documentBackCaptured = false;
    bool dataConfirmed = false;
    bool livenessCaptured = false;
    std::optional<KycReuploadRequest> reupload;
    std::optional<KycPreviousAccountCheck> previousAccount;
    std::optional<KycCompletion> completion;
    std::optional<KycRejection> rejection;

    struct Changes {
        std::optional<bool> documentFrontCaptured{}, documentBackCaptured{}, dataConfirmed{}, livenessCaptured{};
        std::optional<KycReuploadRequest> reupload{};
        std::optional<KycPreviousAccountCheck> previousAccount{};
        std::optional<KycCompletion> completion{};
        std::optional<KycRejection> rejection{};
    };
    // Given values replace, the rest stay; neither the page nor the context changes here, and
    // no record is emptied.
    KycJourneyState copyWith(Changes c) const;
    bool operator==(const KycJourneyState&) const = default;
};

// Two maps from key to text; the configured one wins, then the fallback, then the key.
struct KycCopyBook {
    std::map<QString, QString> configured;
    std::map<QString, QString> fallback;
    // Placeholders "{name}" are filled in the order given; unnamed ones stay as they are.
    QString text(const QString& key, const std::vector<std::pair<QString, QString>>& vars = {}) const;
};

// The two tables in the language active now.
std::map<QString, QString> kycMockConfiguredCopy();
std::map<QString, QString> kycFallbackCopy();
