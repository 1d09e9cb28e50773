#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/window/window_channel.h"

class HttpClient;

// No push application is configured: every push operation ends with this.
class PushUnavailableException : public std::runtime_error {
public:
    explicit PushUnavailableException(QString reason)
        : std::runtime_error(("PushUnavailableException(" + reason + ")").toStdString()), reason_(std::move(reason)) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The registration's view of the platform push service.
class PushTokenMessaging {
public:
    virtual ~PushTokenMessaging() = default;
    virtual QCoro::Task<> requestPermission() = 0;
    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    // Each new token goes to `listener` until the returned handle is dropped.
    virtual std::shared_ptr<void> onTokenRefresh(std::function<void(QString)> listener) = 0;
    virtual QCoro::Task<> deleteToken() = 0;
};

// This desktop has no push service: the guard reports "core/no-app" for every operation,
// and the token stream is empty.
class DesktopPushTokenMessaging : public PushTokenMessaging {
public:
    QCoro::Task<> requestPermission() override;
    QCoro::Task<std::optional<QString>> getToken() override;
    std::shared_ptr<void> onTokenRefresh(std::function<void(QString)>) override { return {}; }
    QCoro::Task<> deleteToken() override;
};

// The one pending retry; tests hand in a fake to see the delays.
class PushRetryTimer {
public:
    virtual ~PushRetryTimer() = default;
    virtual void start(int delayMs, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool pending() const = 0;
};
std::unique_ptr<PushRetryTimer> makeQtPushRetryTimer();

enum class PushAuthPhase { signedIn, signedOut, other };

// Keeps this device's push token registered for the signed-in user.
class PushTokenRegistrationController {
public:
    struct Deps {
        std::shared_ptr<HttpClient> client;
        std::shared_ptr<PushTokenMessaging> messaging;
        std::function<QCoro::Task<std::optional<QString>>()> versionLoader;
        std::function<QString()> languageReader;
        std::function<QCoro::Task<std::optional<AppIdentity>>()> identityLoader;
        std::unique_ptr<PushRetryTimer> timer;
        std::function<void()> clearChatHistory;  // sign-out clears the chat notification history
        QString platform;                        // clientPlatformName()
    };
    static constexpr int kRetryDelaysMs[5] = {5000, 15000, 60000, 300000, 900000};

    explicit PushTokenRegistrationController(Deps deps);
    ~PushTokenRegistrationController();

    QCoro::Task<> registerCurrentDevice();
    QCoro::Task<> deregisterCurrentDevice();
    void onAuthChanged(PushAuthPhase previous, PushAuthPhase next, const QString& userId);
    void onLanguageChanged(const QString& previous, const QString& next);
    void dispose();

    static QString devicePath(const QString& token);

    // For tests.
    bool registering() const { return registering_; }
    int attempt() const { return attempt_; }

private:
    QCoro::Task<bool> sendToken(QString token);
    void scheduleRetry();
    void markRegistrationSuccessful();
    void ensureTokenRefreshListener();
    QCoro::Task<> bestEffortDeleteLocalToken();
    QCoro::Task<std::optional<QString>> safeAppVersion();
    QCoro::Task<std::optional<AppIdentity>> safeIdentity();

    Deps deps_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int attempt_ = 0;
    bool disposed_ = false;
    std::optional<QString> userId_;
    bool registering_ = false;
    bool pending_ = false;
    std::shared_ptr<void> refreshSubscription_;
    bool versionAsked_ = false;
    std::optional<QString> version_;
    bool identityAsked_ = false;
    std::optional<AppIdentity> identity_;
};
