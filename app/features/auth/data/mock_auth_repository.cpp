/*
 * Plays the whole sign-in inside the process. requestOtp issues a code and hands it straight back,
 * verifyOtp uses it up and writes made-up tokens and the user's JSON to the session storage, and
 * the two restore methods read that JSON again. Issued codes live only in issued_, so they are
 * gone with the object, while the session lasts as long as the storage keeps it.
 */
#include "app/features/auth/data/mock_auth_repository.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "app/core/network/async_completion.h"
#include "app/features/auth/data/auth_exceptions.h"
#include "app/core/phone/phone_normalizer.h"

QCoro::Task<std::optional<QString>> MockAuthRepository::requestOtp(CountryCode, QString phone) {
    auto self = shared_from_this();
    if (phone.trimmed().isEmpty()) throw AuthException(QStringLiteral("invalid_phone"));
    // bounded(900000) gives 0 to 899999, so codes run from 100000 to 999999: always six digits, as
    // verifyOtp demands.
    const QString code = QString::number(100000 + QRandomGenerator::system()->bounded(900000));
    // A second request for the same phone replaces the first code. The key is the untrimmed text,
    // so verifyOtp must be given exactly the same spelling.
    issued_.insert(phone, code);
    co_return code;
}

QCoro::Task<AuthSession> MockAuthRepository::verifyOtp(QString code, CountryCode country,
                                                       std::optional<RegistrationDraft> draft, QString phone) {
    auto self = shared_from_this();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    // A phone with no issued code yields an empty string here, which can't equal a code that
    // passed the six-digit test. A wrong code leaves the issued one in place for another try.
    if (!sixDigits.match(code).hasMatch() || issued_.value(phone) != code) throw AuthException(QStringLiteral("invalid_otp"));
    // Each code works once. It is dropped before the storage write, so if that write throws, a new
    // code must be requested.
    issued_.remove(phone);
    AuthUser user;
    user.userId = QStringLiteral("mock-user-1");
    // The international form, as the backend gives it.
    user.phoneNumber = PhoneNormalizer::normalize(phone, country);
    // Without a draft, the user gets the placeholder name and the individual type.
    user.displayName = draft ? draft->fullName : placeholderDisplayName();
    user.userType = draft ? draft->userType : UserType::individual;
    user.countryCode = country;
    user.kycStatus = KycStatus::notStarted;
    user.capabilities = signInCapabilities();
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    co_await storage_->writeSession(QStringLiteral("mock-access-") + now, QStringLiteral("mock-refresh-") + now,
                                    QString::fromUtf8(json::serialize(user.toJson())));
    co_return AuthSession{user, true};
}

QCoro::Task<AuthSession> MockAuthRepository::submitLoginPin(QString, CountryCode, QString) {
    throw AuthException(QStringLiteral("login_expired"));
    // Never reached, but the co_return makes this function a coroutine. The exception is therefore
    // kept in the task and thrown when it is awaited, not at the call.
    co_return AuthSession{};
}

namespace {
struct Stored {
    std::optional<QString> token;
    std::optional<QString> user;
};
// Takes the storage by value, so this frame holds its own reference for as long as the reads run.
QCoro::Task<Stored> readBoth(std::shared_ptr<SessionStorage> storage) {
    Stored s;
    s.token = co_await storage->readToken();
    s.user = co_await storage->readUser();
    co_return s;
}
}  // namespace

// Only looks: a missing half, no result in time or unreadable JSON all give nullopt, and the
// storage is left as it was.
QCoro::Task<std::optional<AuthUser>> MockAuthRepository::storedSession() {
    auto self = shared_from_this();
    std::optional<AuthUser> user;
    try {
        const std::optional<Stored> s = co_await net::awaitWithin(readBoth(storage_), 3000);
        if (s && s->token && s->user) user = AuthUser::fromJson(json::parse(s->user->toUtf8()).value);
    } catch (...) {
        // The restore clears what cannot be read.
    }
    co_return user;
}

QCoro::Task<std::optional<AuthSession>> MockAuthRepository::restoreSession() {
    auto self = shared_from_this();
    bool failed = false;
    try {
        const std::optional<Stored> s = co_await net::awaitWithin(readBoth(storage_), 3000);
        // No result from the wait, or only one of token and user, means no session, but nothing is
        // cleared. Only an exception leads to the clearing below.
        if (!s || !s->token || !s->user) co_return std::nullopt;
        co_return AuthSession{AuthUser::fromJson(json::parse(s->user->toUtf8()).value), true};
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the flag carries the failure out to
        // where the clearing can be awaited.
        failed = true;
    }
    if (failed) {
        try {
            // The clearing has its own time limit and its errors are swallowed, so the caller
            // still gets nullopt and not an exception.
            co_await net::awaitWithin(storage_->clear(), 1000);
        } catch (...) {
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> MockAuthRepository::logout() {
    auto self = shared_from_this();
    // Unlike in restoreSession, an error from clear reaches the caller. Codes already issued stay
    // valid.
    co_await storage_->clear();
}
