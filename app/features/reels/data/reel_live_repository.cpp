/*
 * Opens, joins, follows and ends live streams, and turns the server's replies into typed values.
 * Starting and joining go through liveEnter, which reports an HTTP failure as a LiveException with
 * a refusal the screen can tell apart; the other calls use liveSend directly and let HttpFailure
 * through. Replies of the wrong shape raise ReelFormatError where a field is checked. The mock
 * overrides the same methods and keeps its state in `lives` and `endedIds`.
 */
#include "app/features/reels/data/reel_live_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/domain/feed_reel.h"

namespace {

LiveRefusal liveRefusalOf(const HttpFailure& f) {
    QString code;
    if (f.response() && f.response()->body.isObject()) {
        const json::Value& body = f.response()->body;
        // Both body shapes are read, but the nested one wins: when "error" is an object, a "code"
        // beside it is not looked at.
        const json::Value& c = body["error"].isObject() ? body["error"]["code"] : body["code"];
        code = c.toString();
    }
    if (code == QStringLiteral("ZENVAR_LIVE_QUOTA_REACHED")) return LiveRefusal::quota;
    if (code == QStringLiteral("ZENVAR_LIVE_ALREADY")) return LiveRefusal::already;
    if (code == QStringLiteral("ZENVAR_LIVE_ENDED")) return LiveRefusal::ended;
    if (code == QStringLiteral("ZENVAR_LIVE_NOT_CONFIGURED")) return LiveRefusal::unavailable;
    // The status counts only when no known code was found: a bare 410 means ended, a bare 409
    // means other.
    return f.status() == 410 ? LiveRefusal::ended : LiveRefusal::other;
}

// The containers are checked before their fields are read, so the error names the part that is
// wrong. The stream, the room's address and the token are all required; there is no partial pass.
LivePass livePassOf(const json::Value& body) {
    const json::Value& data = body["data"];
    if (!data.isObject()) throw ReelFormatError("LivePass.data must be an object");
    const json::Value& kit = data["livekit"];
    if (!kit.isObject()) throw ReelFormatError("LivePass.livekit must be an object");
    if (!data["live"].isObject()) throw ReelFormatError("LivePass.live must be an object");
    return {ReelLive::fromJson(data["live"].toObject()), ReelRead::requiredText(kit.toObject(), "url", "LivePass"),
            ReelRead::requiredText(kit.toObject(), "token", "LivePass")};
}

// Sends one request and leaves failures unmapped, so each caller decides whether HttpFailure is
// translated. A `body` of nullopt leaves the request without one, which differs from sending a
// JSON null.
QCoro::Task<HttpResponse> liveSend(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                   std::optional<json::Value> body) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    co_return co_await client->send(std::move(r));
}

QCoro::Task<LivePass> liveEnter(std::shared_ptr<HttpClient> client, QString path, std::optional<json::Value> body) {
    HttpResponse reply;
    try {
        auto task = liveSend(client, "POST", std::move(path), std::move(body));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw LiveException(liveRefusalOf(f));
    }
    // Read outside the try: a malformed success reply surfaces as ReelFormatError, not as a
    // refusal.
    co_return livePassOf(reply.body);
}

// The id passes through pathSegment so that it stays a single segment of the path; `tail` must
// bring its own leading slash.
QString livePath(const QString& id, const char* tail) {
    return QStringLiteral("/api/v1/reels/lives/") + pathSegment(id) + QString::fromLatin1(tail);
}

}  // namespace

ReelLive ReelLive::fromJson(const json::Object& m, const QDateTime& now) {
    ReelLive l;
    l.id = ReelRead::requiredText(m, "id", "ReelLive");
    l.hostUserId = ReelRead::requiredText(m, "hostUserId", "ReelLive");
    l.title = ReelRead::text(m, "title", "ReelLive").value_or(QString());
    l.hostName = ReelRead::text(m, "hostName", "ReelLive");
    l.hostAvatarUrl = ReelRead::text(m, "hostAvatarUrl", "ReelLive");
    l.viewerCount = ReelRead::number(m, "viewerCount", "ReelLive").value_or(0);
    const auto started = ReelRead::text(m, "startedAt", "ReelLive");
    const QDateTime parsed = started ? QDateTime::fromString(*started, Qt::ISODateWithMs) : QDateTime();
    // A time given in UTC is turned to local time: 12:00Z becomes 14:00 at UTC+2.
    l.startedAt = parsed.isValid() ? parsed.toLocalTime() : now;
    // Absent and null both mean no products, and any other non-list is an error. Entries that are
    // not strings are skipped, so ["p1", 7, "p2"] gives p1 and p2.
    const json::Value* products = m.find("productIds");
    if (products && !products->isNull() && !products->isArray()) throw ReelFormatError("ReelLive.productIds must be a list");
    if (products && products->isArray())
        for (const auto& p : products->toArray())
            if (p.isString()) l.productIds << p.toString();
    l.pinnedProductId = ReelRead::text(m, "pinnedProductId", "ReelLive");
    const json::Value* followed = m.find("isFollowed");
    if (followed && !followed->isNull() && !followed->isBool()) throw ReelFormatError("ReelLive.isFollowed must be a bool");
    l.isFollowed = followed && ContractRead::isTrueOf(*followed);
    return l;
}

LiveBeat LiveBeat::fromJson(const json::Object& d) {
    LiveBeat b;
    // Only the exact text "LIVE" counts as running; a missing or different status gives false
    // rather than an error.
    b.live = d.value(u"status").isString() && d.value(u"status").toString() == QStringLiteral("LIVE");
    b.viewerCount = ContractRead::clampedWholeOf(d.value(u"viewerCount")).value_or(0);
    b.pinnedProductId = ReelRead::text(d, "pinnedProductId", "LiveBeat");
    return b;
}

QCoro::Task<LivePass> ReelLiveRepository::start(QStringList productIds, QString title) {
    json::Array ids;
    for (const auto& p : productIds) ids.emplace_back(p);
    const json::Value body = json::Object{{QStringLiteral("title"), title}, {QStringLiteral("productIds"), ids}};
    const QString path = QStringLiteral("/api/v1/reels/lives");
    co_return co_await liveEnter(client_, path, body);
}

QCoro::Task<LivePass> ReelLiveRepository::join(QString liveId) {
    QString path;
    // The path is built before liveEnter's own try begins, so an HttpFailure thrown while building
    // it needs this catch to reach the caller as a LiveException too.
    try {
        path = livePath(liveId, "/join");
    } catch (const HttpFailure& f) {
        throw LiveException(liveRefusalOf(f));
    }
    co_return co_await liveEnter(client_, path, std::nullopt);
}

QCoro::Task<LiveBeat> ReelLiveRepository::heartbeat(QString liveId) {
    auto task = liveSend(client_, "POST", livePath(liveId, "/heartbeat"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    if (!reply.body["data"].isObject()) throw ReelFormatError("LiveBeat.data must be an object");
    co_return LiveBeat::fromJson(reply.body["data"].toObject());
}

QCoro::Task<> ReelLiveRepository::pin(QString liveId, std::optional<QString> productId) {
    // Unpinning sends "productId" as an explicit null; the key is present either way.
    const json::Value body = json::Object{{QStringLiteral("productId"), productId ? json::Value(*productId) : json::Value()}};
    auto task = liveSend(client_, "PUT", livePath(liveId, "/pin"), body);
    co_await std::move(task);
}

QCoro::Task<> ReelLiveRepository::end(QString liveId) {
    auto task = liveSend(client_, "POST", livePath(liveId, "/end"), std::nullopt);
    co_await std::move(task);
}

QCoro::Task<std::vector<ReelLive>> ReelLiveRepository::active() {
    auto task = liveSend(client_, "GET", QStringLiteral("/api/v1/reels/lives"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    // The lambda is needed because fromJson has a second, defaulted parameter, which a plain
    // function pointer would not fill in.
    co_return ContractRead::listOf(reply.body["data"]["lives"], [](const json::Object& o) { return ReelLive::fromJson(o); });
}

QCoro::Task<bool> ReelLiveRepository::available() {
    auto task = liveSend(client_, "GET", QStringLiteral("/api/v1/reels/lives/quota"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    co_return ContractRead::isTrueOf(reply.body["data"]["available"]);
}

// The repository is taken by value, so the coroutine holds a share of it until the reply arrives,
// even if the caller lets go of its own.
QCoro::Task<std::vector<ReelLive>> loadActiveLives(std::shared_ptr<ReelLiveRepository> repository) {
    co_return co_await repository->active();
}

// ---- dev --------------------------------------------------------------------------------

MockReelLiveRepository::MockReelLiveRepository() : ReelLiveRepository(nullptr) {
    // The base is given a null client, so a method that sends must be overridden here; one added
    // to the base alone would send through null in "dev".
    ReelLive l;
    l.id = QStringLiteral("live-demo-1");
    l.title = QStringLiteral("Phones of the week");
    l.hostUserId = QStringLiteral("user-mona");
    l.hostName = tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel"));
    l.viewerCount = 37;
    // The sample live appears to have been running for 754 seconds, 12 minutes and 34 seconds.
    l.startedAt = QDateTime::currentDateTime().addSecs(-754);
    l.productIds = {QStringLiteral("p1")};
    l.pinnedProductId = QStringLiteral("p1");
    l.isFollowed = true;
    lives.push_back(l);
}

QCoro::Task<LivePass> MockReelLiveRepository::start(QStringList productIds, QString title) {
    // A second own live is refused until the first has been ended; the sample host's live does not
    // count.
    for (const auto& l : lives)
        if (l.hostUserId == QStringLiteral("me") && !endedIds.contains(l.id)) throw LiveException(LiveRefusal::already);
    ReelLive l;
    // The number is the list's size. The sample takes the first place, so the member's first live
    // is live-mine-1, and since ending a live removes nothing, the next is live-mine-2.
    l.id = QStringLiteral("live-mine-") + QString::number(lives.size());
    l.title = title;
    l.hostUserId = QStringLiteral("me");
    l.startedAt = QDateTime::currentDateTime();
    l.productIds = productIds;
    lives.push_back(l);
    co_return LivePass{l, QStringLiteral("wss://media.invalid"), QStringLiteral("dev-token")};
}

QCoro::Task<LivePass> MockReelLiveRepository::join(QString liveId) {
    for (const auto& l : lives)
        if (l.id == liveId) {
            // An ended live is still in the list, which is what lets it be told apart from an
            // unknown id, refused below as other.
            if (endedIds.contains(liveId)) throw LiveException(LiveRefusal::ended);
            co_return LivePass{l, QStringLiteral("wss://media.invalid"), QStringLiteral("dev-token")};
        }
    throw LiveException(LiveRefusal::other);
}

QCoro::Task<LiveBeat> MockReelLiveRepository::heartbeat(QString liveId) {
    // An unknown id leaves the default beat: not live, no viewers, nothing pinned.
    LiveBeat b;
    for (const auto& l : lives)
        if (l.id == liveId) {
            b.live = !endedIds.contains(liveId);
            b.viewerCount = l.viewerCount;
            b.pinnedProductId = l.pinnedProductId;
        }
    co_return b;
}

QCoro::Task<> MockReelLiveRepository::pin(QString liveId, std::optional<QString> productId) {
    for (auto& l : lives)
        if (l.id == liveId) l.pinnedProductId = productId;
    co_return;
}

QCoro::Task<> MockReelLiveRepository::end(QString liveId) {
    // Ending only records the id, once; the entry in `lives` stays for join, heartbeat and the
    // numbering of new lives.
    if (!endedIds.contains(liveId)) endedIds << liveId;
    co_return;
}

QCoro::Task<std::vector<ReelLive>> MockReelLiveRepository::active() {
    std::vector<ReelLive> out;
    for (const auto& l : lives)
        if (!endedIds.contains(l.id)) out.push_back(l);
    co_return out;
}

QCoro::Task<bool> MockReelLiveRepository::available() { co_return true; }

const di::Provider<std::shared_ptr<ReelLiveRepository>> reelLiveRepositoryProvider{
    "reelLiveRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelLiveRepository> {
        // The mock's lives belong to this one instance, so a newly built one starts again with the
        // sample alone.
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockReelLiveRepository>();
        return std::make_shared<ReelLiveRepository>(ref.watch(dioProvider));
    }};

const di::FutureProvider<std::vector<ReelLive>> activeLivesProvider{
    "activeLivesProvider", [](di::Ref& ref) { return loadActiveLives(ref.watch(reelLiveRepositoryProvider)); },
    /*autoDispose=*/true};
