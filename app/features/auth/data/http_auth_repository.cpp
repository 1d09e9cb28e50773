#include "app/features/auth/data/http_auth_repository.h"

#include "app/core/network/reply_envelope.h"
#include "app/features/auth/data/auth_error_mapper.h"
#include "app/features/auth/data/auth_exceptions.h"
#include "app/core/phone/phone_normalizer.h"

namespace {

bool isText(const json::Value& v) { return v.isString(); }
bool isNonEmptyText(const json::Value& v) { return v.isString() && !v.toString().isEmpty(); }

void requireSignedInRecord(const json::Value& d) {
    const json::Value& u = d["user"];
    const bool ok = d["is_new"].isBool() && isText(d["access_token"]) && isText(d["refresh_token"]) &&
                    d["expires_in"].isNumber() && u.isObject() && isText(u["id"]) && isText(u["phone"]) &&
                    isText(u["role"]) && u["kyc_level"].isNumber();
    if (!ok) throw std::runtime_error("malformed signed-in record");
}

KycStatus kycOf(const json::Value& user) {
    const std::optional<double> level = user["kyc_level"].toDouble();
    return level.value_or(0) < 1 ? KycStatus::notStarted : KycStatus::verified;
}

using Mapper = QString (*)(const HttpFailure&);

}  // namespace

HttpAuthRepository::HttpAuthRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<SessionStorage> storage,
                                       std::shared_ptr<LoginDeviceKeyStore> keyStore,
                                       std::shared_ptr<net::AsyncMutex> refreshGate)
    : client_(std::move(client)),
      storage_(std::move(storage)),
      keyStore_(keyStore ? std::move(keyStore) : std::make_shared<InMemoryLoginDeviceKeyStore>()),
      refreshGate_(refreshGate ? std::move(refreshGate) : std::make_shared<net::AsyncMutex>()) {}

QCoro::Task<std::optional<QString>> HttpAuthRepository::requestOtp(CountryCode country, QString phone) {
    auto self = shared_from_this();
    const json::Object body{{QStringLiteral("phone"), PhoneNormalizer::normalize(phone, country)}};
    const QString path = QStringLiteral("/api/v1/auth/send-otp");
    std::optional<HttpResponse> reply;
    try {
        reply = co_await client_->post(path, body);
    } catch (const HttpFailure& f) {
        throw AuthException(AuthErrorMapper::forSendOtp(f));
    }
    const json::Value& data = envelope::dataOf(reply->body);
    if (!data.isObject() || !isText(data["message"]) || !isText(data["phone"])) co_return std::nullopt;
    if (!data["dev_otp"].isString()) co_return std::nullopt;
    co_return data["dev_otp"].toString();
}

QCoro::Task<AuthSession> HttpAuthRepository::signIn(json::Value data, AuthUser user, bool pinFromReply) {
    requireSignedInRecord(data);
    const json::Value& u = data["user"];
    user.userId = u["id"].toString();
    user.phoneNumber = u["phone"].toString();
    user.kycStatus = kycOf(u);
    user.capabilities = signInCapabilities();
    co_await storage_->writeSession(data["access_token"].toString(), data["refresh_token"].toString(),
                                    QString::fromUtf8(json::serialize(user.toJson())));
    const bool pinSet = !pinFromReply || !(data["pin_set"].isBool() && !data["pin_set"].toBool());
    co_return AuthSession{user, pinSet};
}

QCoro::Task<AuthSession> HttpAuthRepository::verifyOtp(QString code, CountryCode country,
                                                       std::optional<RegistrationDraft> draft, QString phone) {
    auto self = shared_from_this();
    const QString key = co_await keyStore_->readOrCreate();
    const std::optional<QString> label = readLoginDeviceLabel();
    json::Object body{{QStringLiteral("phone"), PhoneNormalizer::normalize(phone, country)},
                      {QStringLiteral("otp"), code},
                      {QStringLiteral("device_key"), key}};
    if (label) body.insert(QStringLiteral("device_label"), *label);
    if (draft) body.insert(QStringLiteral("name"), draft->fullName);
    std::optional<HttpResponse> reply;
    try {
        reply = co_await client_->post(QString::fromLatin1("/api/v1/auth/verify-otp"), body);
    } catch (const HttpFailure& f) {
        throw AuthException(AuthErrorMapper::forVerifyOtp(f));
    }
    if (!envelope::isSuccessful(reply->body)) throw AuthException(QStringLiteral("network_error"));
    const json::Value data = envelope::dataOf(reply->body);
    if (data["pin_required"].isBool() && data["pin_required"].toBool()) {
        if (!isNonEmptyText(data["login_challenge"])) throw AuthException(QStringLiteral("network_error"));
        throw LoginPinRequired(data["login_challenge"].toString());
    }
    AuthUser user;
    user.displayName = draft ? draft->fullName : placeholderDisplayName();
    user.userType = draft ? draft->userType : UserType::individual;
    user.countryCode = country;
    co_return co_await signIn(data, user, true);
}

QCoro::Task<AuthSession> HttpAuthRepository::submitLoginPin(QString challenge, CountryCode country, QString pin) {
    auto self = shared_from_this();
    const QString key = co_await keyStore_->readOrCreate();
    json::Object body{{QStringLiteral("login_challenge"), challenge},
                      {QStringLiteral("pin"), pin},
                      {QStringLiteral("device_key"), key}};
    if (const auto label = readLoginDeviceLabel()) body.insert(QStringLiteral("device_label"), *label);
    std::optional<HttpResponse> reply;
    try {
        reply = co_await client_->post(QString::fromLatin1("/api/v1/auth/login-pin"), body);
    } catch (const HttpFailure& f) {
        throw AuthException(AuthErrorMapper::forLoginPin(f));
    }
    if (!envelope::isSuccessful(reply->body)) throw AuthException(QStringLiteral("network_error"));
    AuthUser user;
    user.displayName = placeholderDisplayName();
    user.countryCode = country;
    co_return co_await signIn(envelope::dataOf(reply->body), user, false);
}

QCoro::Task<HttpAuthRepository::Tokens> HttpAuthRepository::refreshSession(QString refreshToken) {
    auto self = shared_from_this();
    const json::Object body{{QStringLiteral("refresh_token"), refreshToken}};
    const QString path = QStringLiteral("/api/v1/auth/refresh");
    std::optional<HttpResponse> reply;
    try {
        reply = co_await client_->post(path, body);
    } catch (const HttpFailure& f) {
        throw AuthException(AuthErrorMapper::forRefresh(f));
    }
    const json::Value& d = envelope::dataOf(reply->body);
    if (!d.isObject() || !isText(d["access_token"]) || !isText(d["refresh_token"]) || !d["expires_in"].isNumber())
        throw AuthException(QStringLiteral("malformed_response"));
    co_return Tokens{d["access_token"].toString(), d["refresh_token"].toString()};
}

QCoro::Task<json::Value> HttpAuthRepository::getCurrentUser() {
    auto self = shared_from_this();
    std::optional<HttpResponse> reply;
    try {
        reply = co_await client_->get(QString::fromLatin1("/api/v1/auth/me"));
    } catch (const HttpFailure& f) {
        throw AuthException(AuthErrorMapper::forMe(f));
    }
    const json::Value& u = envelope::dataOf(reply->body);
    if (!u.isObject() || !isText(u["id"]) || !isText(u["phone"]) || !isText(u["role"]) || !u["kyc_level"].isNumber())
        throw AuthException(QStringLiteral("malformed_response"));
    co_return u;
}

namespace {
struct StoredSession {
    std::optional<QString> refreshToken;
    std::optional<QString> user;
};
QCoro::Task<StoredSession> readStored(std::shared_ptr<SessionStorage> storage) {
    StoredSession s;
    s.refreshToken = co_await storage->readRefreshToken();
    s.user = co_await storage->readUser();
    co_return s;
}
}  // namespace

QCoro::Task<std::optional<AuthUser>> HttpAuthRepository::storedSession() {
    auto self = shared_from_this();
    std::optional<StoredSession> stored;
    try {
        stored = co_await net::awaitWithin(readStored(storage_), 3000);
    } catch (...) {
    }
    if (!stored || !stored->refreshToken || stored->refreshToken->isEmpty() || !stored->user) co_return std::nullopt;
    std::optional<AuthUser> user;
    try {
        user = AuthUser::fromJson(json::parse(stored->user->toUtf8()).value);
    } catch (...) {
        // An unreadable user is the restore's to clear.
    }
    co_return user;
}

QCoro::Task<std::optional<AuthSession>> HttpAuthRepository::restoreSession() {
    auto self = shared_from_this();
    const std::optional<StoredSession> stored = co_await net::awaitWithin(readStored(storage_), 3000);
    if (!stored) co_return std::nullopt;
    if (!stored->refreshToken || stored->refreshToken->isEmpty()) co_return std::nullopt;
    if (!stored->user) {
        co_await clearStorage();
        co_return std::nullopt;
    }
    AuthUser user;
    bool readable = true;
    try {
        user = AuthUser::fromJson(json::parse(stored->user->toUtf8()).value);
    } catch (...) {
        readable = false;
    }
    if (!readable) {
        co_await clearStorage();
        co_return std::nullopt;
    }

    QString failedCode;
    bool otherFailure = false;
    try {
        {
            // One refresh of this session at a time in the process; a refresher that
            // rotated the token meanwhile has left its successor in the store.
            net::AsyncMutex::Guard guard = co_await refreshGate_->lock();
            bool expired = false;
            try {
                const Tokens tokens = co_await refreshSession(*stored->refreshToken);
                co_await storage_->writeTokens(tokens.accessToken, tokens.refreshToken);
            } catch (const AuthException& e) {
                if (e.code() != QStringLiteral("session_expired")) throw;
                expired = true;
            }
            if (expired) {
                const std::optional<QString> now = co_await storage_->readRefreshToken();
                if (!now || now->isEmpty() || *now == *stored->refreshToken)
                    throw AuthException(QStringLiteral("session_expired"));
            }
        }
        const json::Value me = co_await getCurrentUser();
        user.userId = me["id"].toString();
        user.phoneNumber = me["phone"].toString();
        user.kycStatus = kycOf(me);
        co_await storage_->writeUser(QString::fromUtf8(json::serialize(user.toJson())));
        co_return AuthSession{user, true};
    } catch (const AuthException& e) {
        failedCode = e.code();
    } catch (...) {
        otherFailure = true;
    }
    if (otherFailure) co_return std::nullopt;
    if (failedCode == QStringLiteral("session_expired") || failedCode == QStringLiteral("malformed_response")) {
        co_await clearStorage();
        co_return std::nullopt;
    }
    if (failedCode == QStringLiteral("network_error")) throw RestoreTransientException();
    co_return std::nullopt;
}

QCoro::Task<> HttpAuthRepository::logout() {
    auto self = shared_from_this();
    try {
        std::optional<std::optional<QString>> token;
        try {
            token = co_await net::awaitWithin(storage_->readRefreshToken(), 2000);
        } catch (...) {
        }
        json::Object body;
        if (token && *token && !(*token)->isEmpty()) body.insert(QStringLiteral("refresh_token"), **token);
        co_await net::awaitWithin(client_->post(QString::fromLatin1("/api/v1/auth/logout"), body), 5000);
    } catch (...) {
        // The server part of a sign-out never fails it.
    }
    co_await storage_->clear();
}

QCoro::Task<> HttpAuthRepository::clearStorage() {
    try {
        co_await net::awaitWithin(storage_->clear(), 1000);
    } catch (...) {
    }
}
