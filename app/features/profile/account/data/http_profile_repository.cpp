/*
 * Reads and changes the account's profile over HTTP, giving callers an AccountProfile or a
 * ProfileException that carries a short client code. Replies that hold a profile go through the
 * envelope check and then an AccountProfile reader, while an HttpFailure is turned into a code by
 * the functions in profile_errors. Both avatar changes end in fetchCurrentAccount, so what they
 * return is read afresh from the server. A new avatar takes three requests that must run in order:
 * ask for an upload address, send the bytes there, then name the stored object to the account.
 */
#include "app/features/profile/account/data/http_profile_repository.h"

#include <QLoggingCategory>

#include <exception>

#include "app/core/network/reply_envelope.h"
#include "app/features/chat/data/presigned_transfer.h"

Q_LOGGING_CATEGORY(profileLog, "profile")

namespace {

const QString kProfilePath = QStringLiteral("/api/v1/account/profile");
const QString kProfileMePath = QStringLiteral("/api/v1/auth/me");
const QString kProfileAvatarPath = QStringLiteral("/api/v1/account/avatar");

using ProfileReader = AccountProfile (*)(const json::Value&);

// The common envelope, then the strict reader; anything amiss is "profile_unavailable".
AccountProfile profileParse(const json::Value& body, ProfileReader reader) {
    // A reply can arrive without an HttpFailure and still be refused in its envelope, so this is
    // tested before the data is read.
    if (!envelope::isSuccessful(body)) throw ProfileException(QStringLiteral("profile_unavailable"));
    try {
        return reader(envelope::dataOf(body));
    } catch (const std::exception&) {
        throw ProfileException(QStringLiteral("profile_unavailable"));
    }
}

// The text is trimmed, and a missing or blank name becomes JSON null: "  Sam " is sent as "Sam", "
// " as null.
json::Value profileNameValue(const std::optional<QString>& name) {
    const QString t = name.value_or(QString()).trimmed();
    if (t.isEmpty()) return json::Value(nullptr);
    return json::Value(t);
}

// Gives nothing when the failure carries no response, since there is then no body to take a code
// from.
std::optional<QString> profileRefusal(const HttpFailure& f) {
    if (!f.response()) return std::nullopt;
    return envelope::refusalCode(f.response()->body);
}

bool profileNonEmptyText(const json::Value& v) { return v.isString() && !v.toString().isEmpty(); }

}  // namespace

namespace profile_errors {

// The kind is tested before the response, so a time-out counts as transient whatever else the
// failure holds. After that a missing response or a status from 500 up is transient: 503 is, 422
// is not.
bool isTransient(const HttpFailure& f) {
    switch (f.kind()) {
        case HttpFailure::Kind::ConnectTimeout:
        case HttpFailure::Kind::SendTimeout:
        case HttpFailure::Kind::ReceiveTimeout:
        case HttpFailure::Kind::ConnectionError: return true;
        default: break;
    }
    if (!f.response()) return true;
    return f.response()->status >= 500;
}

// The order decides the result. Transient failures leave first, so a 5xx never reaches the table
// even if its body names a code. Then a known server code wins over the status: a 403 with
// VALIDATION_ERROR gives "validation_error", while a 403 with an unlisted code gives
// "session_expired". A new server code needs a row here, or it falls through to the status tests.
QString mapError(const HttpFailure& f) {
    if (isTransient(f)) return QStringLiteral("profile_network_error");
    static const std::pair<const char*, const char*> table[] = {
        {"EMAIL_ALREADY_IN_USE", "email_in_use"},
        {"PHONE_CHANGE_NOT_ALLOWED", "phone_change_not_allowed"},
        {"VALIDATION_ERROR", "validation_error"},
        {"ACCOUNT_CLOSURE_BLOCKED_BALANCE", "closure_blocked_balance"},
        {"ACCOUNT_CLOSURE_ALREADY_REQUESTED", "closure_already_requested"},
        {"ACTIVE_TRADES_EXIST", "closure_blocked_active_deals"},
        {"SESSION_NOT_FOUND", "session_not_found"},
    };
    if (const std::optional<QString> code = profileRefusal(f))
        for (const auto& [server, client] : table)
            if (*code == QLatin1String(server)) return QString::fromLatin1(client);
    const int status = f.status();
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status == 404) return QStringLiteral("profile_unavailable");
    if (status == 0) return QStringLiteral("profile_network_error");
    return QStringLiteral("profile_unavailable");
}

// Goes by status alone and does not read the refusal code. The tests for 404, 401 and 403 must
// stay above the 4xx range, which would otherwise take them: 413 gives "avatar_rejected", 404
// "avatar_unavailable", and 302 falls to "avatar_failed".
QString mapAvatarError(const HttpFailure& f) {
    if (isTransient(f)) return QStringLiteral("avatar_network_error");
    const int status = f.status();
    if (status == 404) return QStringLiteral("avatar_unavailable");
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status >= 400 && status <= 499) return QStringLiteral("avatar_rejected");
    return QStringLiteral("avatar_failed");
}

}  // namespace profile_errors

HttpProfileRepository::HttpProfileRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<PresignedTransferClient> transfer)
    : client_(std::move(client)), transfer_(std::move(transfer)) {}

QCoro::Task<AccountProfile> HttpProfileRepository::fetchCurrentAccount() {
    // C++ does not allow co_await inside a catch handler, so the failure is copied out here and
    // the second request is made after the handler has ended.
    std::optional<HttpFailure> failure;
    try {
        auto get = client_->get(kProfilePath);
        HttpResponse reply = co_await std::move(get);
        AccountProfile p = profileParse(reply.body, &AccountProfile::fromAccountJson);
        // A missing public id is only logged; the profile is still returned.
        if (!p.publicAccountId)
            qCWarning(profileLog).noquote() << "GET " + kProfilePath + " returned no public_account_id for account " + p.id +
                                                   " — backend data issue.";
        co_return p;
    } catch (const HttpFailure& f) {
        failure = f;
    }
    // The second endpoint is tried only for a 404 whose body carries the code NOT_FOUND. A 404
    // with another code or none, like other failures, is mapped and thrown at once.
    if (!(failure->status() == 404 && profileRefusal(*failure) == QStringLiteral("NOT_FOUND")))
        throw ProfileException(profile_errors::mapError(*failure));
    try {
        auto get = client_->get(kProfileMePath);
        HttpResponse me = co_await std::move(get);
        // This endpoint's data has its own reader, fromMeJson; a failure here is final.
        co_return profileParse(me.body, &AccountProfile::fromMeJson);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapError(f));
    }
}

// All three keys go into the body on each call. An argument left empty is sent as null, not
// omitted, so a caller changing one name must pass the other two as well to send their values.
QCoro::Task<AccountProfile> HttpProfileRepository::updateProfile(std::optional<QString> displayName, std::optional<QString> firstName,
                                                                 std::optional<QString> lastName) {
    json::Object body;
    body.insert(QStringLiteral("display_name"), profileNameValue(displayName));
    body.insert(QStringLiteral("first_name"), profileNameValue(firstName));
    body.insert(QStringLiteral("last_name"), profileNameValue(lastName));
    HttpResponse reply;
    try {
        auto patch = client_->patch(kProfilePath, json::Value(std::move(body)));
        reply = co_await std::move(patch);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapError(f));
    }
    const json::Value& data = envelope::dataOf(reply.body);
    // The profile sits one level deeper here, under data.profile, where fetchCurrentAccount reads
    // data itself. That is why this repeats the checks of profileParse instead of calling it.
    if (!envelope::isSuccessful(reply.body) || !data["profile"].isObject()) throw ProfileException(QStringLiteral("profile_unavailable"));
    try {
        co_return AccountProfile::fromAccountJson(data["profile"]);
    } catch (const std::exception&) {
        throw ProfileException(QStringLiteral("profile_unavailable"));
    }
}

// The image is taken by value because it must live in the coroutine frame: its bytes are needed
// after the first request has suspended.
QCoro::Task<AccountProfile> HttpProfileRepository::updateAccountAvatar(account::PickedImage image) {
    json::Object intent;
    intent.insert(QStringLiteral("contentType"), image.contentType);
    intent.insert(QStringLiteral("sizeBytes"), json::Value(image.sizeBytes));
    intent.insert(QStringLiteral("filename"), image.filename);
    const QString intentPath = QStringLiteral("/api/v1/account/avatar/upload-intent");
    HttpResponse reply;
    try {
        auto post = client_->post(intentPath, json::Value(std::move(intent)));
        reply = co_await std::move(post);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapAvatarError(f));
    }
    const json::Value& data = envelope::dataOf(reply.body);
    // Both values are needed later, the address for the upload and the key for the final PATCH, so
    // the work stops here if either is missing, empty or not text.
    if (!envelope::isSuccessful(reply.body) || !profileNonEmptyText(data["uploadUrl"]) || !profileNonEmptyText(data["objectKey"]))
        throw ProfileException(QStringLiteral("avatar_failed"));
    const QString uploadUrl = data["uploadUrl"].toString();
    const QString objectKey = data["objectKey"].toString();
    try {
        // One chunk: storage services that sign the length take the body whole.
        const qint64 chunk = qMax<qint64>(1, image.bytes.size());
        // An empty image still gives a chunk of 1, as the size never goes below that; 250000 bytes
        // give a chunk of 250000. The content type must be the one declared in the intent.
        auto put = transfer_->put(uploadUrl, image.bytes, image.contentType, {}, chunk);
        co_await std::move(put);
    } catch (const HttpFailure& f) {
        // The answer comes from the storage address, not the account server, so mapAvatarError is
        // not used: a 403 here means "avatar_failed" and must not read as an expired session.
        throw ProfileException(profile_errors::isTransient(f) ? QStringLiteral("avatar_network_error") : QStringLiteral("avatar_failed"));
    } catch (const RefusedTransferAddress&) {
        throw ProfileException(QStringLiteral("avatar_failed"));
    }
    // Sent only once the upload has succeeded, so the account is not pointed at an object whose
    // bytes did not arrive.
    json::Object set;
    set.insert(QStringLiteral("objectKey"), objectKey);
    try {
        auto patch = client_->patch(kProfileAvatarPath, json::Value(std::move(set)));
        co_await std::move(patch);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapAvatarError(f));
    }
    // The PATCH reply is not read. If this reload fails, the caller gets a code from mapError,
    // such as "profile_network_error", although the avatar change was already accepted.
    auto reload = fetchCurrentAccount();
    co_return co_await std::move(reload);
}

QCoro::Task<AccountProfile> HttpProfileRepository::removeAccountAvatar() {
    json::Object set;
    // Removal uses the same endpoint as setting an avatar, with a null key in place of an object
    // key.
    set.insert(QStringLiteral("objectKey"), json::Value(nullptr));
    try {
        auto patch = client_->patch(kProfileAvatarPath, json::Value(std::move(set)));
        co_await std::move(patch);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapAvatarError(f));
    }
    auto reload = fetchCurrentAccount();
    co_return co_await std::move(reload);
}

// The reply body is not examined: returning normally means that no HttpFailure was raised.
// Refusals such as ACCOUNT_CLOSURE_BLOCKED_BALANCE reach the caller through the table in mapError.
QCoro::Task<> HttpProfileRepository::requestDeactivation() {
    const QString path = QStringLiteral("/api/v1/account/deactivate-request");
    try {
        auto post = client_->post(path, json::Value(json::Object{}));
        co_await std::move(post);
    } catch (const HttpFailure& f) {
        throw ProfileException(profile_errors::mapError(f));
    }
}
