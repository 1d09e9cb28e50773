/*
 * Fetches the update manifest over HTTP and keeps the put-off version code as decimal text in the
 * protected store. The providers at the end choose the implementations, by environment for the
 * manifest. Reads turn failures into an empty result, while a failed write reaches the caller.
 */
#include "app/features/app_update/data/app_update_repository.h"

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"

#ifndef APP_MEDIA_BASE_URL
// The public media host; a build may name another.
#define APP_MEDIA_BASE_URL "https://media.corvelpay.com"
#endif

QString HttpAppUpdateRepository::defaultManifestUrl() {
    // The macro is joined to the path by literal concatenation, so a build that overrides it must
    // supply a quoted string with no trailing slash.
    return QStringLiteral(APP_MEDIA_BASE_URL "/guidance-reels/app/latest.json");
}

HttpAppUpdateRepository::HttpAppUpdateRepository(QString manifestUrl) : url_(std::move(manifestUrl)) {
    HttpOptions options;
    options.connectTimeoutMs = 6000;
    options.receiveTimeoutMs = 6000;
    options.headers = HttpHeaders{{"Accept", "application/json"}, {"Cache-Control", "no-cache"}};
    client_ = HttpClient::create(options);
}

QCoro::Task<std::optional<AppUpdateManifest>> HttpAppUpdateRepository::fetchManifest() {
    // Holds the object across the await, so client_ survives if the caller drops its reference.
    // This requires the object to be owned by a shared_ptr.
    auto self = shared_from_this();
    std::optional<HttpResponse> reply;
    try {
        HttpRequest request;
        request.method = "GET";
        request.path = url_;
        reply = co_await client_->send(request);
    } catch (...) {
        // Any transport failure reads as no manifest, which the controller turns into no update.
        co_return std::nullopt;
    }
    // From here the reply is always set, since the failing path has already returned. A blank
    // body, broken JSON or a top-level value that is not an object also gives nothing.
    if (reply->rawBody.trimmed().isEmpty()) co_return std::nullopt;
    const json::ParseResult parsed = json::parse(reply->rawBody);
    if (!parsed.ok() || !parsed.value.isObject()) co_return std::nullopt;
    co_return AppUpdateManifest::tryParse(parsed.value.toObject());
}

QCoro::Task<std::optional<qint64>> SecureUpdateDismissalStore::readDismissedVersionCode() {
    auto self = shared_from_this();
    std::optional<QString> text;
    try {
        text = co_await store_->read(kKey);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!text) co_return std::nullopt;
    co_return AppVersion::parseBuildNumber(*text);
}

// Exceptions pass through to dismissOptional, which swallows them and still hides the banner. The
// text written here is what parseBuildNumber reads back.
QCoro::Task<> SecureUpdateDismissalStore::writeDismissedVersionCode(qint64 code) {
    auto self = shared_from_this();
    co_await store_->write(kKey, QString::number(code));
}

const di::Provider<std::shared_ptr<AppUpdateRepository>> appUpdateRepositoryProvider{
    "appUpdateRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AppUpdateRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        // In the other environments the no-op form answers, so the controller settles on level
        // none without any request.
        if (env == AppEnv::staging || env == AppEnv::prod)
            return std::make_shared<HttpAppUpdateRepository>();
        return std::make_shared<NoopAppUpdateRepository>();
    }};

const di::Provider<std::shared_ptr<UpdateDismissalStore>> updateDismissalStoreProvider{
    "updateDismissalStoreProvider", [](di::Ref& ref) -> std::shared_ptr<UpdateDismissalStore> {
        return std::make_shared<SecureUpdateDismissalStore>(ref.watch(protectedStoreProvider));
    }};
