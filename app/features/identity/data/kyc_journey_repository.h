/*
 * Separates what the journey answers from where the answers come from: a repository asks an
 * abstract source for the sample data and adds the re-upload and rejection rules itself. The local
 * and backend variants inherit those rules unchanged and differ only in whether they also hold a
 * client. Sources and repositories are shared as pointers to const, so their methods keep no
 * progress of the journey between calls.
 */
#pragma once

// Where the scripted journey's answers come from: fixed samples in every environment.

#include <memory>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/network/network_providers.h"
#include "app/features/identity/domain/kyc_journey_model.h"

// A new source has to implement all five questions. They are const because one instance is shared
// by whoever watches the provider.
class KycConfigSource {
public:
    virtual ~KycConfigSource() = default;
    virtual std::vector<KycReviewField> reviewFields() const = 0;
    virtual QString livenessChallenge() const = 0;
    virtual KycCompletion completion(KycUnlockedService service) const = 0;
    virtual KycPreviousAccountCheck previousAccount(PreviousAccountOutcome outcome) const = 0;
    virtual KycCopyBook copy() const = 0;
};

// Built in the language active when asked.
class MockKycConfigSource : public KycConfigSource {
public:
    std::vector<KycReviewField> reviewFields() const override;
    QString livenessChallenge() const override;
    KycCompletion completion(KycUnlockedService service) const override;
    KycPreviousAccountCheck previousAccount(PreviousAccountOutcome outcome) const override;
    KycCopyBook copy() const override;
};

// `reupload` and `rejection` are not virtual and do not consult the source, so swapping the source
// changes the sample data but not these rules. The other answers are forwarded as they come,
// except the initial state.
class KycJourneyRepository {
public:
    // The source must not be null, since the forwarding methods dereference it without a check.
    explicit KycJourneyRepository(std::shared_ptr<const KycConfigSource> source) : source_(std::move(source)) {}
    virtual ~KycJourneyRepository() = default;
    // A default-constructed state; it depends on neither the source nor the mode.
    KycJourneyState initialState() const { return KycJourneyState{}; }
    std::vector<KycReviewField> reviewFields() const { return source_->reviewFields(); }
    QString livenessChallenge() const { return source_->livenessChallenge(); }
    KycReuploadRequest reupload(KycReuploadType type) const;
    KycCompletion completion(KycUnlockedService service) const { return source_->completion(service); }
    KycPreviousAccountCheck previousAccount(PreviousAccountOutcome outcome) const { return source_->previousAccount(outcome); }
    KycRejection rejection(KycResolution resolution) const;

private:
    std::shared_ptr<const KycConfigSource> source_;
};

// Adds nothing to the base but a distinct type; the inherited constructor takes the source alone.
class LocalKycJourneyRepository : public KycJourneyRepository {
public:
    using KycJourneyRepository::KycJourneyRepository;
};

// The identity backend's client; it offers nothing yet and nothing calls it.
class KycBackendClient {
public:
    // Virtual because the client is held and passed on through pointers to this base.
    virtual ~KycBackendClient() = default;
};
class HttpKycBackendClient : public KycBackendClient {
public:
    explicit HttpKycBackendClient(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

private:
    std::shared_ptr<HttpClient> client_;
};

// For a read-only backend mode; the same answers, nothing sent.
class BackendKycJourneyRepository : public KycJourneyRepository {
public:
    // The client is only stored. None of the inherited answers reads it, so they match the local
    // repository's for the same source.
    BackendKycJourneyRepository(std::shared_ptr<const KycConfigSource> source, std::shared_ptr<KycBackendClient> client)
        : KycJourneyRepository(std::move(source)), client_(std::move(client)) {}

private:
    std::shared_ptr<KycBackendClient> client_;
};

// Decides, together with the app environment, which repository `kycJourneyRepositoryProvider`
// builds.
extern const di::Provider<KycBackendMode> kycBackendModeProvider;

extern const di::Provider<std::shared_ptr<const KycConfigSource>> kycConfigSourceProvider;

// Rebuilt on every change of language.
extern const di::Provider<KycCopyBook> kycCopyBookProvider;

extern const di::Provider<std::shared_ptr<KycBackendClient>> kycBackendClientProvider;

extern const di::Provider<std::shared_ptr<const KycJourneyRepository>> kycJourneyRepositoryProvider;
