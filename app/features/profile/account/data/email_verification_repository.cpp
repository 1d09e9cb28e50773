/*
 * Requests and checks email verification codes, over HTTP in staging and production and against a
 * local store elsewhere. The HTTP version posts, turns transport failures into client codes, then
 * checks the reply's envelope and fields before accepting it. The mock keeps a requested address
 * as pending until a verify call promotes it. The provider's builder picks between them from the
 * app's environment.
 */
#include "app/features/profile/account/data/email_verification_repository.h"

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/reply_envelope.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/profile/account/data/profile_providers.h"

namespace {
// Hands back a reference, so the caller must keep the reply alive while using it; both callers
// hold it in a local.
const json::Value& emailReplyData(const json::Value& body) {
    if (!envelope::isSuccessful(body)) throw ProfileException(QStringLiteral("email_verification_failed"));
    return envelope::dataOf(body);
}
}  // namespace

namespace email_errors {

// A known server code wins over the status: EMAIL_DELIVERY_UNAVAILABLE with 503 gives
// "email_delivery_unavailable". Without a known code the status decides: 404 gives
// "email_verification_failed", while 503 gives "profile_network_error", the same as no response at
// all.
QString mapError(const HttpFailure& f) {
    static const std::pair<const char*, const char*> table[] = {
        {"EMAIL_ALREADY_IN_USE", "email_in_use"},
        {"EMAIL_VERIFICATION_NOT_FOUND", "email_verification_not_found"},
        {"EMAIL_VERIFICATION_INVALID", "email_verification_invalid"},
        {"EMAIL_VERIFICATION_EXPIRED", "email_verification_expired"},
        {"EMAIL_VERIFICATION_LOCKED", "email_verification_locked"},
        {"EMAIL_VERIFICATION_COOLDOWN", "email_verification_cooldown"},
        {"EMAIL_DELIVERY_UNAVAILABLE", "email_delivery_unavailable"},
        {"VALIDATION_ERROR", "email_invalid"},
        {"NOT_FOUND", "email_verification_unavailable"},
    };
    if (f.response())
        if (const std::optional<QString> code = envelope::errorCode(f.response()->body))
            for (const auto& [server, client] : table)
                if (*code == QLatin1String(server)) return QString::fromLatin1(client);
    if (!f.response()) return QStringLiteral("profile_network_error");
    if (f.response()->status < 500) return QStringLiteral("email_verification_failed");
    return QStringLiteral("profile_network_error");
}

}  // namespace email_errors

QCoro::Task<EmailVerificationRequest> HttpEmailVerificationRepository::request(QString email) {
    const QString path = QStringLiteral("/api/v1/account/email/request");
    json::Object body;
    body.insert(QStringLiteral("email"), email.trimmed());
    HttpResponse reply;
    try {
        auto post = client_->post(path, json::Value(std::move(body)));
        reply = co_await std::move(post);
    } catch (const HttpFailure& f) {
        // Only HttpFailure is translated here; any other exception passes through as it is.
        throw ProfileException(email_errors::mapError(f));
    }
    const json::Value& data = emailReplyData(reply.body);
    const json::Value& pending = data["pending_email"];
    // The pending address is preferred, since that is the one awaiting a code; the plain email
    // field is used only when the pending one is null.
    const json::Value& address = pending.isNull() ? data["email"] : pending;
    // A successful envelope without a usable address still counts as a failure, so the result
    // never carries a blank email.
    if (!address.isString() || address.toString().trimmed().isEmpty()) throw ProfileException(QStringLiteral("email_verification_failed"));
    EmailVerificationRequest r;
    r.email = address.toString().trimmed();
    // The type is tested first, so a missing field, a number or the string "true" reads as false.
    r.alreadyVerified = data["already_verified"].isBool() && data["already_verified"].toBool();
    if (data["dev_code"].isString()) r.devCode = data["dev_code"].toString();
    co_return r;
}

QCoro::Task<> HttpEmailVerificationRepository::verify(QString code) {
    const QString path = QStringLiteral("/api/v1/account/email/verify");
    json::Object body;
    body.insert(QStringLiteral("code"), code.trimmed());
    HttpResponse reply;
    try {
        auto post = client_->post(path, json::Value(std::move(body)));
        reply = co_await std::move(post);
    } catch (const HttpFailure& f) {
        throw ProfileException(email_errors::mapError(f));
    }
    const json::Value& verified = emailReplyData(reply.body)["verified"];
    // Success needs a JSON true in this field; a successful envelope alone is not enough.
    if (!(verified.isBool() && verified.toBool())) throw ProfileException(QStringLiteral("email_verification_failed"));
}

QCoro::Task<EmailVerificationRequest> MockEmailVerificationRepository::request(QString email) {
    if (store_) {
        // An account without a record starts from one with neither address set. An existing record
        // keeps its verified address while the new one is pending, and a second request replaces
        // the pending one.
        MockProfileEmail held = store_->emailFor(accountId_).value_or(MockProfileEmail{accountId_, std::nullopt, std::nullopt});
        held.pending = email.trimmed();
        store_->setEmail(held);
    }
    co_return EmailVerificationRequest{email.trimmed(), false, kDevCode};
}

QCoro::Task<> MockEmailVerificationRepository::verify(QString) {
    // Without a store, a record or a pending address the call still succeeds but changes nothing.
    if (store_)
        if (std::optional<MockProfileEmail> held = store_->emailFor(accountId_); held && held->pending) {
            held->verified = held->pending;
            // Clearing the pending address ends the cycle: a second verify finds nothing to
            // promote.
            held->pending.reset();
            store_->setEmail(*held);
        }
    co_return;
}

std::shared_ptr<EmailVerificationRepository> buildEmailVerificationRepository(di::Ref& ref) {
    const AppEnv env = ref.watch(appConfigProvider).env();
    if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpEmailVerificationRepository>(ref.watch(dioProvider));
    // Watched, because the mock is bound to one account id when it is built; another user needs a
    // new instance.
    const std::optional<AuthUser> user = ref.watch(currentUserProvider);
    return std::make_shared<MockEmailVerificationRepository>(ref.watch(mockProfileEditStoreProvider), user ? user->userId : QString());
}

const di::Provider<std::shared_ptr<EmailVerificationRepository>> emailVerificationRepositoryProvider{
    "emailVerificationRepositoryProvider", buildEmailVerificationRepository};
