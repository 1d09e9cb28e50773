/*
 * Registers the push token with the server for the signed-in user and withdraws it again.
 * onAuthChanged drives it: a new user starts registerCurrentDevice, which gets a token from the
 * messaging service and hands it to sendToken for the POST. A failure goes to scheduleRetry, whose
 * timer calls registerCurrentDevice again; a success resets the delays. Refreshed tokens go
 * straight to sendToken. Coroutines can outlive the controller, so they hold the shared flag
 * alive_ and test it after a wait before going on with members.
 */
#include "app/features/notifications/data/push_token_registration.h"

#include <QTimer>

#include <algorithm>

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"

namespace {
[[noreturn]] void pushGuardUnavailable() { throw PushUnavailableException(QStringLiteral("core/no-app")); }

class QtPushRetryTimer : public PushRetryTimer {
public:
    QtPushRetryTimer() { timer_.setSingleShot(true); }
    void start(int delayMs, std::function<void()> fire) override {
        // Drops the previous start's handler; without this, each restart would add one more and a
        // single timeout would run them all.
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [fire = std::move(fire)] { fire(); });
        timer_.start(delayMs);
    }
    void cancel() override { timer_.stop(); }
    // A single-shot QTimer is already inactive when timeout is emitted, so a retry may arm the
    // next one from its own callback.
    bool pending() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};
}  // namespace

std::unique_ptr<PushRetryTimer> makeQtPushRetryTimer() { return std::make_unique<QtPushRetryTimer>(); }

QCoro::Task<> DesktopPushTokenMessaging::requestPermission() {
    pushGuardUnavailable();
    // Never reached, but the co_return makes this a coroutine, so the exception is stored in the
    // task and surfaces at the caller's co_await.
    co_return;
}
QCoro::Task<std::optional<QString>> DesktopPushTokenMessaging::getToken() {
    pushGuardUnavailable();
    co_return std::nullopt;
}
QCoro::Task<> DesktopPushTokenMessaging::deleteToken() {
    pushGuardUnavailable();
    co_return;
}

PushTokenRegistrationController::PushTokenRegistrationController(Deps deps) : deps_(std::move(deps)) {
    // From here on the timer is never null, and the other methods use it without a test.
    if (!deps_.timer) deps_.timer = makeQtPushRetryTimer();
}

// The flag is cleared first, so a coroutine or callback that still holds it sees the controller as
// gone.
PushTokenRegistrationController::~PushTokenRegistrationController() {
    *alive_ = false;
    dispose();
}

QString PushTokenRegistrationController::devicePath(const QString& token) {
    // The token goes in as one encoded segment, so it can never add a path or a query.
    return QStringLiteral("/api/v1/notifications/device/") + pathSegment(token);
}

// One run at a time: calls during a run only set pending_, and however many there were, a single
// further run follows. That run picks up whatever changed meanwhile, such as the language.
QCoro::Task<> PushTokenRegistrationController::registerCurrentDevice() {
    if (disposed_ || !userId_) co_return;
    if (registering_) {
        pending_ = true;
        co_return;
    }
    std::shared_ptr<bool> alive = alive_;
    pending_ = false;
    deps_.timer->cancel();
    registering_ = true;
    bool ok = false;
    bool unavailable = false;
    // The local copy keeps the service alive across the waits even if the controller is destroyed.
    std::shared_ptr<PushTokenMessaging> messaging = deps_.messaging;
    try {
        co_await messaging->requestPermission();
        std::optional<QString> token = co_await messaging->getToken();
        if (!*alive) co_return;
        // A missing or empty token leaves ok false, so it is retried like a failed request.
        if (token && !token->isEmpty()) ok = co_await sendToken(*token);
    } catch (const PushUnavailableException&) {
        // Without a push service a repeat cannot help, so this case skips both the retry and the
        // pending run.
        unavailable = true;
    } catch (...) {
        ok = false;
    }
    if (!*alive) co_return;
    registering_ = false;
    if (ok) markRegistrationSuccessful();
    else if (!unavailable) scheduleRetry();
    // The further run cancels the retry just armed but keeps the attempt count: after a first
    // failure (5000 ms armed), a failing second run arms 15000 ms.
    if (pending_ && !unavailable) {
        pending_ = false;
        auto again = registerCurrentDevice();
        co_await std::move(again);
    }
}

QCoro::Task<std::optional<QString>> PushTokenRegistrationController::safeAppVersion() {
    if (!versionAsked_) {
        // Set before loading, so a loader that fails is not asked again and the version stays
        // absent.
        versionAsked_ = true;
        try {
            if (deps_.versionLoader) {
                auto load = deps_.versionLoader();
                std::optional<QString> v = co_await std::move(load);
                if (v) version_ = v->trimmed();
            }
        } catch (...) {
            version_.reset();
        }
    }
    co_return std::optional<QString>(version_);
}

QCoro::Task<std::optional<AppIdentity>> PushTokenRegistrationController::safeIdentity() {
    if (!identityAsked_) {
        identityAsked_ = true;
        try {
            if (deps_.identityLoader) {
                auto load = deps_.identityLoader();
                identity_ = co_await std::move(load);
            }
        } catch (...) {
            identity_.reset();
        }
    }
    co_return std::optional<AppIdentity>(identity_);
}

QCoro::Task<bool> PushTokenRegistrationController::sendToken(QString token) {
    // Tested again here because the user may have signed out while the token was being fetched.
    if (disposed_ || !userId_ || token.isEmpty()) co_return false;
    std::shared_ptr<bool> alive = alive_;
    try {
        std::optional<QString> version = co_await safeAppVersion();
        if (!*alive) co_return false;
        std::optional<QString> lang;
        try {
            if (deps_.languageReader) {
                const QString code = deps_.languageReader().trimmed().toLower();
                // " EN " is sent as "en"; another code such as "fr" leaves the field out.
                if (code == QLatin1String("ar") || code == QLatin1String("en")) lang = code;
            }
        } catch (...) {
        }
        std::optional<AppIdentity> identity = co_await safeIdentity();
        if (!*alive) co_return false;
        // Token and platform are always sent; the fields below are added only when known.
        json::Object body{{QStringLiteral("fcmToken"), token}, {QStringLiteral("platform"), deps_.platform}};
        if (version && !version->isEmpty()) body.insert(QStringLiteral("appVersion"), *version);
        if (lang) body.insert(QStringLiteral("lang"), *lang);
        if (identity) {
            body.insert(QStringLiteral("app"), identity->app);
            if (identity->deviceKey && !identity->deviceKey->isEmpty())
                body.insert(QStringLiteral("deviceId"), *identity->deviceKey);
        }
        const QString path = QStringLiteral("/api/v1/notifications/device");
        std::shared_ptr<HttpClient> client = deps_.client;
        co_await client->post(path, json::Value(body));
        // Reached only if the POST did not throw; any exception becomes false, and the callers
        // decide about the retry.
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void PushTokenRegistrationController::scheduleRetry() {
    if (disposed_ || !userId_ || deps_.timer->pending()) return;
    // The waits are 5 s, 15 s, 1 min and 5 min, then 15 min for every later attempt, as the index
    // stops at 4.
    const int delay = kRetryDelaysMs[std::min(attempt_, 4)];
    ++attempt_;
    std::weak_ptr<bool> alive = alive_;
    deps_.timer->start(delay, [this, alive] {
        auto a = alive.lock();
        // The lock can succeed after destruction, because a suspended coroutine may hold the flag,
        // so its value is tested too.
        if (!a || !*a || disposed_ || !userId_) return;
        auto t = registerCurrentDevice();
        Q_UNUSED(t);
    });
}

void PushTokenRegistrationController::markRegistrationSuccessful() {
    attempt_ = 0;
    deps_.timer->cancel();
}

void PushTokenRegistrationController::ensureTokenRefreshListener() {
    if (refreshSubscription_) return;
    try {
        std::weak_ptr<bool> alive = alive_;
        refreshSubscription_ = deps_.messaging->onTokenRefresh([this, alive](QString token) {
            auto a = alive.lock();
            if (!a || !*a) return;
            // The coroutine lambda captures nothing: captures would die with the temporary lambda
            // at the first suspension, while parameters are copied into the coroutine frame.
            auto t = [](PushTokenRegistrationController* self, std::weak_ptr<bool> alive, QString token) -> QCoro::Task<> {
                const bool ok = co_await self->sendToken(token);
                auto a2 = alive.lock();
                if (!a2 || !*a2) co_return;
                if (ok) self->markRegistrationSuccessful();
                else self->scheduleRetry();
            }(this, alive, std::move(token));
            Q_UNUSED(t);
        });
    } catch (...) {
    }
}

// A repeated signedIn for the same user only makes sure the listener exists; a different id
// restarts registration with fresh delays. The phase "other", or signedIn with an empty id,
// changes nothing.
void PushTokenRegistrationController::onAuthChanged(PushAuthPhase previous, PushAuthPhase next, const QString& userId) {
    if (next == PushAuthPhase::signedIn && !userId.isEmpty()) {
        const std::optional<QString> before = userId_;
        userId_ = userId;
        ensureTokenRefreshListener();
        if (before != userId_) {
            deps_.timer->cancel();
            attempt_ = 0;
            auto t = registerCurrentDevice();
            Q_UNUSED(t);
        }
        return;
    }
    if (next == PushAuthPhase::signedOut) {
        userId_.reset();
        deps_.timer->cancel();
        refreshSubscription_.reset();
        // Only a real sign-out deletes the token and clears the chat history; starting up signed
        // out touches neither.
        if (previous == PushAuthPhase::signedIn) {
            auto t = bestEffortDeleteLocalToken();
            Q_UNUSED(t);
            if (deps_.clearChatHistory) deps_.clearChatHistory();
        }
    }
}

void PushTokenRegistrationController::onLanguageChanged(const QString& previous, const QString& next) {
    if (previous == next) return;
    auto t = registerCurrentDevice();
    Q_UNUSED(t);
}

// The server entry goes first, since its path needs the token that the local deletion discards. A
// failure in either server step does not stop the local deletion.
QCoro::Task<> PushTokenRegistrationController::deregisterCurrentDevice() {
    deps_.timer->cancel();
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<PushTokenMessaging> messaging = deps_.messaging;
    std::shared_ptr<HttpClient> client = deps_.client;
    std::optional<QString> token;
    try {
        token = co_await messaging->getToken();
    } catch (...) {
        token.reset();
    }
    if (token && !token->isEmpty()) {
        try {
            const QString path = devicePath(*token);
            co_await client->del(path);
        } catch (...) {
        }
    }
    if (!*alive) co_return;
    auto del = bestEffortDeleteLocalToken();
    co_await std::move(del);
}

QCoro::Task<> PushTokenRegistrationController::bestEffortDeleteLocalToken() {
    std::shared_ptr<PushTokenMessaging> messaging = deps_.messaging;
    try {
        co_await messaging->deleteToken();
    } catch (...) {
    }
}

// May run twice, once by hand and once from the destructor. With disposed_ set, registering,
// sending and scheduling return at once.
void PushTokenRegistrationController::dispose() {
    disposed_ = true;
    if (deps_.timer) deps_.timer->cancel();
    userId_.reset();
    refreshSubscription_.reset();
}
