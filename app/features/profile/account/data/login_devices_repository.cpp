/*
 * Lists the devices signed in to the account and signs one out by its id.
 * buildLoginDevicesRepository chooses between the HTTP implementation and an in-memory one by
 * environment, and loginDevicesProvider runs list() on the one chosen. Entries from the server
 * pass through LoginDevice::fromJson, which drops those without a valid id, and the HTTP signOut
 * tests the id again before building its path.
 */
#include "app/features/profile/account/data/login_devices_repository.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/data/login_device_key_store.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"

namespace {
// A value that is not text is treated as empty text, which does not parse, so it gives nothing
// just as a malformed date does. Valid times are turned to local time: 10:00Z becomes 12:00 on a
// desktop at UTC+2.
std::optional<QDateTime> loginDeviceDate(const json::Value& v) {
    const QString text = v.isString() ? v.toString() : QString();
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    return at.toLocalTime();
}
}  // namespace

// The pattern is static, so it is built once and reused. Upper-case digits or an id of 63
// characters do not match.
bool LoginDevice::isValidId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(id).hasMatch();
}

// Only the id can reject an entry. A blank or non-text label, or a date that does not parse,
// leaves just that field empty, so the device can still be listed and signed out.
std::optional<LoginDevice> LoginDevice::fromJson(const json::Value& map) {
    if (!map.isObject()) return std::nullopt;
    const json::Value& id = map["id"];
    if (!id.isString() || !isValidId(id.toString())) return std::nullopt;
    LoginDevice d;
    d.id = id.toString();
    if (map["label"].isString() && !map["label"].toString().trimmed().isEmpty()) d.label = map["label"].toString().trimmed();
    d.createdAt = loginDeviceDate(map["created_at"]);
    d.lastSeenAt = loginDeviceDate(map["last_seen_at"]);
    return d;
}

// Any HttpFailure becomes "profile_unavailable", with no distinction between a refusal and a lost
// connection.
QCoro::Task<std::vector<LoginDevice>> HttpLoginDevicesRepository::list() {
    const QString path = QStringLiteral("/api/v1/account/login-devices");
    HttpResponse reply;
    try {
        auto get = client_->get(path);
        reply = co_await std::move(get);
    } catch (const HttpFailure&) {
        throw ProfileException(QStringLiteral("profile_unavailable"));
    }
    std::vector<LoginDevice> out;
    const json::Value& data = reply.body["data"];
    // A body without a data.devices array gives an empty list, not an exception.
    if (!data.isObject() || !data["devices"].isArray()) co_return out;
    // Entries that fromJson rejects are skipped one by one; the rest keep the server's order.
    for (const json::Value& entry : data["devices"].toArray())
        if (auto d = LoginDevice::fromJson(entry)) out.push_back(std::move(*d));
    co_return out;
}

QCoro::Task<> HttpLoginDevicesRepository::signOut(QString id) {
    // Only an id of the device pattern goes into the path, as one encoded segment.
    if (!LoginDevice::isValidId(id)) throw ProfileException(QStringLiteral("profile_unavailable"));
    const QString path = QStringLiteral("/api/v1/account/login-devices/") + pathSegment(id);
    try {
        auto del = client_->del(path);
        co_await std::move(del);
    } catch (const HttpFailure& f) {
        // The response is tested first because a failure may have none. Only SESSION_NOT_FOUND is
        // told apart, so callers can distinguish a session that no longer exists from other
        // failures.
        const bool gone = f.response() && envelope::errorCode(f.response()->body) == QStringLiteral("SESSION_NOT_FOUND");
        throw ProfileException(gone ? QStringLiteral("session_not_found") : QStringLiteral("profile_unavailable"));
    }
}

// Until this is called keys_ is null, and list() returns only the devices given to the
// constructor.
void MockLoginDevicesRepository::listThisDevice(std::shared_ptr<LoginDeviceKeyStore> keys, QDateTime since) {
    keys_ = std::move(keys);
    since_ = std::move(since);
}

QCoro::Task<std::vector<LoginDevice>> MockLoginDevicesRepository::list() {
    std::vector<LoginDevice> out = devices_;
    // The local copy of the pointer keeps the key store alive while the coroutine is suspended,
    // even if keys_ is replaced meanwhile. The row is made anew at each call and is not added to
    // devices_.
    if (std::shared_ptr<LoginDeviceKeyStore> keys = keys_; keys && !thisSignedOut_) {
        const QString id = loginDeviceIdOf(co_await keys->readOrCreate());
        // named in the language shown at each read
        if (LoginDevice::isValidId(id))
            out.insert(out.begin(), LoginDevice{id, tr2(QStringLiteral("حاسوب لينكس"), QStringLiteral("Linux desktop")), since_, std::nullopt});
    }
    co_return out;
}

QCoro::Task<> MockLoginDevicesRepository::signOut(QString id) {
    // This desktop has no entry in devices_ to erase, so its sign-out is remembered in a flag that
    // list() tests.
    if (std::shared_ptr<LoginDeviceKeyStore> keys = keys_; keys && loginDeviceIdOf(co_await keys->readOrCreate()) == id) thisSignedOut_ = true;
    // An id that matches nothing changes nothing and raises no error, unlike the HTTP version,
    // which can throw "session_not_found".
    devices_.erase(std::remove_if(devices_.begin(), devices_.end(), [&id](const LoginDevice& d) { return d.id == id; }), devices_.end());
    co_return;
}

std::shared_ptr<LoginDevicesRepository> buildLoginDevicesRepository(di::Ref& ref) {
    const AppEnv env = ref.watch(appConfigProvider).env();
    if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpLoginDevicesRepository>(ref.watch(dioProvider));
    // Without a sample world the mock keeps its default empty list.
    auto mock = std::make_shared<MockLoginDevicesRepository>();
    // the person is signed in here: the sessions page lists this desktop, as a server would
    if (std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider))
        mock->listThisDevice(ref.watch(loginDeviceKeyStoreProvider), world->start().toLocalTime());
    return mock;
}

const di::Provider<std::shared_ptr<LoginDevicesRepository>> loginDevicesRepositoryProvider{"loginDevicesRepositoryProvider",
                                                                                                  buildLoginDevicesRepository};

// Watching the repository provider ties this list to the repository in use.
const di::FutureProvider<std::vector<LoginDevice>> loginDevicesProvider{
    "loginDevicesProvider",
    [](di::Ref& ref) -> QCoro::Task<std::vector<LoginDevice>> { return ref.watch(loginDevicesRepositoryProvider)->list(); }, true};
