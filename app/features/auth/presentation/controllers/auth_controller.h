#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/network_providers.h"
#include "app/core/router/pending_links.h"
#include "app/features/auth/data/auth_repository.h"
#include "app/features/auth/domain/auth_state.h"

// Wipes what belongs to the signed-out user. Never fails.
class SessionFeatureCacheCleaner {
public:
    virtual ~SessionFeatureCacheCleaner() = default;
    virtual QCoro::Task<> clearUserScopedCaches() = 0;
};

// Runs its steps one after another, each awaited before the next; a step that throws is
// skipped and the next one still runs.
class FeatureCacheCleaner : public SessionFeatureCacheCleaner {
public:
    using Step = std::function<QCoro::Task<>()>;
    explicit FeatureCacheCleaner(std::vector<Step> steps) : steps_(std::move(steps)) {}
    QCoro::Task<> clearUserScopedCaches() override;

private:
    static QCoro::Task<> runSteps(std::vector<Step> steps);
    std::vector<Step> steps_;
};

// The one writer of the sign-in state. It never navigates: the router follows the status.
class AuthController : public di::StateNotifier<AuthState> {
public:
    AuthController(std::shared_ptr<AuthRepository> repository, std::shared_ptr<TokenRefresher> refresher,
                   std::shared_ptr<SessionFeatureCacheCleaner> cleaner, std::shared_ptr<PendingReelLink> pendingReel,
                   std::shared_ptr<PendingChatLink> pendingChat);

    QCoro::Task<> bootstrap();
    QCoro::Task<> requestOtp(CountryCode country, QString phone);
    QCoro::Task<> requestRegistrationOtp(RegistrationDraft draft);
    QCoro::Task<> verifyOtp(QString code);
    QCoro::Task<> submitLoginPin(QString pin);
    void cancelOtp();
    void dismissPinSuggestion();
    void markIdentityVerified();
    QCoro::Task<> logout();
    QCoro::Task<> onForcedLogout();

    bool isRestoring() const { return restoring_; }

private:
    QCoro::Task<> request(CountryCode country, QString phone, AuthMode mode,
                          std::optional<RegistrationDraft> draft);
    // Steps 3 to 5 of a sign-out: clean-up, pending links, fresh state.
    QCoro::Task<> finishSignOut();
    static AuthState fresh(AuthStatus status);

    std::shared_ptr<AuthRepository> repository_;
    std::shared_ptr<TokenRefresher> refresher_;
    std::shared_ptr<SessionFeatureCacheCleaner> cleaner_;
    std::shared_ptr<PendingReelLink> pendingReel_;
    std::shared_ptr<PendingChatLink> pendingChat_;
    bool restoring_ = false;
};

// The signed-out user's clean-up: every module's sign-out steps in module order, then the
// drag-out copies of files.
std::shared_ptr<SessionFeatureCacheCleaner> buildSessionFeatureCacheCleaner(di::Ref& ref);
extern const di::Provider<std::shared_ptr<SessionFeatureCacheCleaner>> sessionFeatureCacheCleanerProvider;

std::shared_ptr<AuthController> buildAuthController(di::Ref& ref);
extern const di::StateNotifierProvider<AuthController> authControllerProvider;

// The signed-in user, or none.
extern const di::Provider<std::optional<AuthUser>> currentUserProvider;

// Runs a controller step to its end without anyone awaiting it; nothing escapes into the
// event loop.
void startAuthStep(QCoro::Task<> step);
