#include "app/features/reels/data/zenvar_repository.h"

#include "app/core/l10n/runtime_localizations.h"

#include <algorithm>

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"

namespace {

const json::Value& zenvarMember(const json::Value& v, const char* key) {
    static const json::Value none;
    return v.isObject() ? v[key] : none;
}

bool zenvarConnectBlocked(const HttpFailure& f) {
    const json::Value& reason = zenvarMember(zenvarMember(zenvarMember(f.body(), "error"), "meta"), "reason");
    return reason.isString() && reason.toString() == QStringLiteral("CONNECT_BLOCKED");
}

QString zenvarKnightPath(const QString& userId, const char* tail) {
    return QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QString::fromLatin1(tail);
}

}  // namespace

QCoro::Task<json::Object> HttpZenvarRepository::data(QByteArray method, QString path, std::optional<json::Value> body,
                                                      std::vector<std::pair<QString, QString>> query) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    r.query = std::move(query);
    auto reply = co_await client_->send(std::move(r));
    const json::Value& d = reply.body["data"];
    co_return d.isObject() ? d.toObject() : json::Object();
}

QCoro::Task<FeedData> HttpZenvarRepository::fetchLane(QString lane, int limit, int offset) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/public/reels");
    r.query = {{QStringLiteral("lane"), lane}, {QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QString::number(offset)}};
    HttpResponse reply;
    try {
        reply = co_await client_->send(std::move(r));
    } catch (const HttpFailure&) {
        throw FeedException::network();
    }
    co_return feed_replies::readPage(reply.body);
}

QCoro::Task<ReelInterests> HttpZenvarRepository::fetchInterests() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/interests"));
    const json::Object d = co_await std::move(task);
    co_return ReelInterests::fromJson(d);
}

QCoro::Task<ReelInterests> HttpZenvarRepository::saveInterests(QStringList categories) {
    json::Array list;
    for (const auto& c : categories) list.emplace_back(c);
    const json::Value body = json::Object{{QStringLiteral("categories"), list}};
    auto task = data("PUT", QStringLiteral("/api/v1/reels/interests"), body);
    const json::Object d = co_await std::move(task);
    co_return ReelInterests::fromJson(d);
}

QCoro::Task<bool> HttpZenvarRepository::shouldAskInterests() {
    try {
        const auto stored = co_await store_->read(kReelInterestsAskedKey);
        if (stored && *stored == QStringLiteral("true")) co_return false;
        const ReelInterests interests = co_await fetchInterests();
        co_return interests.mine.isEmpty();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> HttpZenvarRepository::markInterestsAsked() {
    try {
        const QString yes = QStringLiteral("true");
        auto write = store_->write(kReelInterestsAskedKey, yes);
        co_await std::move(write);
    } catch (...) {
    }
}

QCoro::Task<ReelPlaces> HttpZenvarRepository::fetchPlaces() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/places"));
    const json::Object d = co_await std::move(task);
    co_return ReelPlaces::fromJson(d);
}

QCoro::Task<> HttpZenvarRepository::savePlace(std::optional<QString> placeCode) {
    const json::Value body = json::Object{{QStringLiteral("placeCode"), placeCode ? json::Value(*placeCode) : json::Value()}};
    auto task = data("PUT", QStringLiteral("/api/v1/reels/place"), body);
    co_await std::move(task);
}

QCoro::Task<std::vector<ReelPerson>> HttpZenvarRepository::searchPeople(QString query) {
    const QString q = query.trimmed();
    if (q.size() < 2) co_return std::vector<ReelPerson>{};
    auto task = data("GET", QStringLiteral("/api/v1/reels/search-people"), std::nullopt, {{QStringLiteral("q"), q}});
    const json::Object d = co_await std::move(task);
    co_return zenvarList<ReelPerson>(d, "people");
}

QCoro::Task<ReelDiscover> HttpZenvarRepository::fetchDiscover() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/discover-knights"));
    const json::Object d = co_await std::move(task);
    co_return ReelDiscover::fromJson(d);
}

QCoro::Task<ReelConnections> HttpZenvarRepository::fetchConnections() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/connections"));
    const json::Object d = co_await std::move(task);
    co_return ReelConnections::fromJson(d);
}

QCoro::Task<QString> HttpZenvarRepository::connect(QString userId) {
    json::Object d;
    try {
        auto task = data("POST", zenvarKnightPath(userId, "/connect"), json::Object());
        d = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw ConnectRefused(zenvarConnectBlocked(f));
    }
    const json::Value& state = d.value(u"state");
    co_return state.isString() ? state.toString() : QStringLiteral("REQUESTED");
}

QCoro::Task<> HttpZenvarRepository::answerConnection(QString userId, bool accept) {
    try {
        auto task = data("POST", zenvarKnightPath(userId, accept ? "/connect/accept" : "/connect/decline"), json::Object());
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw ConnectRefused(zenvarConnectBlocked(f));
    }
}

QCoro::Task<> HttpZenvarRepository::disconnect(QString userId) {
    auto task = data("DELETE", zenvarKnightPath(userId, "/connect"));
    co_await std::move(task);
}

QCoro::Task<> HttpZenvarRepository::blockAuthor(QString reelId) {
    auto task = data("POST", QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/block-author"), json::Object());
    co_await std::move(task);
}

QCoro::Task<std::vector<ReelBlockedKnight>> HttpZenvarRepository::fetchBlocks() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/blocks"));
    const json::Object d = co_await std::move(task);
    co_return zenvarList<ReelBlockedKnight>(d, "blocked");
}

QCoro::Task<> HttpZenvarRepository::unblock(QString userId) {
    auto task = data("DELETE", QStringLiteral("/api/v1/reels/blocks/") + pathSegment(userId));
    co_await std::move(task);
}

QCoro::Task<std::vector<TestimonialDeal>> HttpZenvarRepository::fetchTestimonialDeals() {
    auto task = data("GET", QStringLiteral("/api/v1/reels/testimonial-deals"));
    const json::Object d = co_await std::move(task);
    co_return zenvarList<TestimonialDeal>(d, "deals");
}

QCoro::Task<> HttpZenvarRepository::setCommentPin(QString reelId, QString commentId, bool pinned) {
    const QString path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/comments/") +
                         pathSegment(commentId) + QStringLiteral("/pin");
    auto task = pinned ? data("POST", path, json::Object()) : data("DELETE", path);
    co_await std::move(task);
}

QCoro::Task<QString> HttpZenvarRepository::inquire(QString reelId) {
    json::Object d;
    try {
        auto task = data("POST", QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/inquire"), json::Object());
        d = co_await std::move(task);
    } catch (const HttpFailure& f) {
        const json::Value& error = zenvarMember(f.body(), "error");
        const json::Value& reason = zenvarMember(zenvarMember(error, "meta"), "reason");
        const json::Value& code = zenvarMember(error, "code");
        if (reason.isString() && reason.toString() == QStringLiteral("OWN_REEL")) throw ZenvarException(ZenvarRefusal::ownReel);
        if (code.isString() && code.toString() == QStringLiteral("CHAT_USER_BLOCKED")) throw ZenvarException(ZenvarRefusal::blocked);
        throw ZenvarException(ZenvarRefusal::unknown);
    }
    const json::Value& id = d.value(u"conversationId");
    if (!id.isString() || id.toString().isEmpty()) throw ZenvarException(ZenvarRefusal::unknown);
    co_return id.toString();
}

// ---- "dev" ---------------------------------------------------------------------------

QCoro::Task<FeedData> MockZenvarRepository::fetchLane(QString, int, int) { co_return FeedData{}; }

QCoro::Task<> MockZenvarRepository::restoreInterests() {
    if (restored_ || !store_) co_return;
    restored_ = true;
    try {
        const std::optional<QString> stored = co_await store_->read(kReelDevInterestsKey);
        if (!stored || !interests_.isEmpty()) co_return;
        // only codes this build knows; anything else in the file is dropped
        const QStringList known = reelCategoryCodes();
        for (const QString& code : stored->split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (known.contains(code) && !interests_.contains(code)) interests_ << code;
    } catch (...) {
    }
}

QCoro::Task<ReelInterests> MockZenvarRepository::fetchInterests() {
    co_await restoreInterests();
    co_return ReelInterests{reelCategoryCodes(), interests_};
}

QCoro::Task<ReelInterests> MockZenvarRepository::saveInterests(QStringList categories) {
    co_await restoreInterests();
    interests_ = categories;
    if (store_) {
        try {
            auto write = store_->write(kReelDevInterestsKey, interests_.join(QLatin1Char(',')));
            co_await std::move(write);
        } catch (...) {
        }
    }
    co_return ReelInterests{reelCategoryCodes(), interests_};
}

QCoro::Task<bool> MockZenvarRepository::shouldAskInterests() {
    co_await restoreInterests();
    if (asked_ || !interests_.isEmpty()) co_return false;
    if (store_) {
        try {
            const auto stored = co_await store_->read(kReelInterestsAskedKey);
            if (stored && *stored == QStringLiteral("true")) {
                asked_ = true;
                co_return false;
            }
        } catch (...) {
        }
    }
    co_return true;
}

QCoro::Task<> MockZenvarRepository::markInterestsAsked() {
    asked_ = true;
    if (!store_) co_return;
    try {
        const QString yes = QStringLiteral("true");
        auto write = store_->write(kReelInterestsAskedKey, yes);
        co_await std::move(write);
    } catch (...) {
    }
}

QCoro::Task<ReelPlaces> MockZenvarRepository::fetchPlaces() {
    ReelPlaces p;
    p.places = {{QStringLiteral("EG-C"), QStringLiteral("القاهرة"), QStringLiteral("Cairo")},
                {QStringLiteral("EG-ALX"), QStringLiteral("الإسكندرية"), QStringLiteral("Alexandria")},
                {QStringLiteral("EG-GZ"), QStringLiteral("الجيزة"), QStringLiteral("Giza")}};
    p.mine = place_;
    co_return p;
}

QCoro::Task<> MockZenvarRepository::savePlace(std::optional<QString> placeCode) {
    place_ = std::move(placeCode);
    co_return;
}

namespace {
// The dev story's counterparties, as the reels know them.
std::vector<ReelPerson> zenvarSamplePeople() {
    ReelPerson mona{QStringLiteral("user-mona"), tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), std::nullopt, true, 12, 3};
    ReelPerson karim{QStringLiteral("user-karim"), tr2(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil")), std::nullopt, false, 0, 1};
    return {mona, karim};
}
}  // namespace

QCoro::Task<std::vector<ReelPerson>> MockZenvarRepository::searchPeople(QString query) {
    std::vector<ReelPerson> out;
    for (const auto& p : zenvarSamplePeople())
        if (p.displayName.contains(query.trimmed(), Qt::CaseInsensitive)) out.push_back(p);
    co_return out;
}
QCoro::Task<ReelDiscover> MockZenvarRepository::fetchDiscover() {
    const auto people = zenvarSamplePeople();
    co_return ReelDiscover{{people[0]}, {}, people};
}
QCoro::Task<ReelConnections> MockZenvarRepository::fetchConnections() { co_return ReelConnections{connections_, incoming_}; }
QCoro::Task<QString> MockZenvarRepository::connect(QString) { co_return QStringLiteral("REQUESTED"); }

QCoro::Task<> MockZenvarRepository::answerConnection(QString userId, bool accept) {
    auto it = std::find_if(incoming_.begin(), incoming_.end(), [&](const ReelPerson& p) { return p.userId == userId; });
    if (it == incoming_.end()) co_return;
    const ReelPerson person = *it;
    incoming_.erase(it);
    if (accept) connections_.insert(connections_.begin(), person);
}

QCoro::Task<> MockZenvarRepository::disconnect(QString userId) {
    std::erase_if(connections_, [&](const ReelPerson& p) { return p.userId == userId; });
    co_return;
}

QCoro::Task<> MockZenvarRepository::blockAuthor(QString) { co_return; }
QCoro::Task<std::vector<ReelBlockedKnight>> MockZenvarRepository::fetchBlocks() { co_return std::vector<ReelBlockedKnight>(blocked_); }

QCoro::Task<> MockZenvarRepository::unblock(QString userId) {
    std::erase_if(blocked_, [&](const ReelBlockedKnight& b) { return b.userId == userId; });
    co_return;
}

QCoro::Task<std::vector<TestimonialDeal>> MockZenvarRepository::fetchTestimonialDeals() { co_return std::vector<TestimonialDeal>{}; }
QCoro::Task<> MockZenvarRepository::setCommentPin(QString, QString, bool) { co_return; }
QCoro::Task<QString> MockZenvarRepository::inquire(QString) { co_return QStringLiteral("mock-conversation"); }

const di::Provider<std::shared_ptr<ZenvarRepository>> zenvarRepositoryProvider{
    "zenvarRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ZenvarRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpZenvarRepository>(ref.watch(dioProvider), ref.watch(protectedStoreProvider));
        return std::make_shared<MockZenvarRepository>(ref.watch(protectedStoreProvider));
    }};
