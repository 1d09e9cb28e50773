#include "app/features/reels/actions/own_reels.h"

#include <QDateTime>

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/domain/feed_reel.h"

namespace feed {

namespace {

constexpr const char* kOwnReelWhat = "MyUserReel";
constexpr const char* kOwnReelFiguresWhat = "MyUserReelAnalytics";

QStringList ownReelTags(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray()) {
        if (!item.isString()) continue;
        const QString t = item.toString().trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

qint64 ownReelFigure(const json::Object& m, const char* key) { return reel_json::optionalNumber(m, key, kOwnReelFiguresWhat).value_or(0); }

// The value's text read as a whole number: 1500 and "1500" give 1500; 1500.5, 2500.0 and
// anything else give 0.
qint64 ownReelWholeFromText(const json::Value& v) {
    QString text;
    if (v.isString()) text = v.toString();
    else if (v.isNumber()) text = QString::fromLatin1(v.numberText());
    else return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

// Items that are maps with a text under `key`; the others are skipped.
template <class Item, class Make>
std::vector<Item> ownReelKeyedList(const json::Value& v, const char* key, Make make) {
    std::vector<Item> out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray()) {
        if (!item.isObject() || !item[key].isString()) continue;
        out.push_back(make(item[key].toString(), item.toObject()));
    }
    return out;
}

}  // namespace

MyUserReel MyUserReel::fromJson(const json::Object& m) {
    MyUserReel r;
    r.id = reel_json::requiredText(m, "id", kOwnReelWhat);
    r.title = reel_json::optionalText(m, "title", kOwnReelWhat);
    r.videoUrl = reel_json::requiredText(m, "videoUrl", kOwnReelWhat);
    r.thumbnailUrl = reel_json::optionalText(m, "thumbnailUrl", kOwnReelWhat);
    r.durationSeconds = reel_json::optionalNumber(m, "durationSeconds", kOwnReelWhat).value_or(0);
    r.status = reel_json::optionalText(m, "status", kOwnReelWhat).value_or(QStringLiteral("PENDING"));
    r.rejectionReason = reel_json::optionalText(m, "rejectionReason", kOwnReelWhat);
    r.viewCount = reel_json::optionalNumber(m, "viewCount", kOwnReelWhat).value_or(0);
    r.createdAt = reel_json::optionalText(m, "createdAt", kOwnReelWhat).value_or(QString());
    r.description = reel_json::optionalText(m, "description", kOwnReelWhat);
    r.tags = ownReelTags(m.value(u"tags"));
    r.pinnedAt = reel_json::optionalText(m, "pinnedAt", kOwnReelWhat);
    r.editedAt = reel_json::optionalText(m, "editedAt", kOwnReelWhat);
    r.scheduledAt = reel_json::optionalText(m, "scheduledAt", kOwnReelWhat);
    r.isScheduled = reel_json::isTrue(m.value(u"isScheduled"));
    r.ctaType = reel_json::optionalText(m, "ctaType", kOwnReelWhat).value_or(QStringLiteral("NONE"));
    r.ctaTargetId = reel_json::optionalText(m, "ctaTargetId", kOwnReelWhat);
    r.madeFromProduct = reel_json::isTrue(m.value(u"madeFromProduct"));
    return r;
}

std::optional<QString> MyUserReel::linkedProductId() const {
    if (ctaType == QLatin1String("DEAL_TEMPLATE") && ctaTargetId && !ctaTargetId->isEmpty()) return ctaTargetId;
    return std::nullopt;
}

MyUserReelsPage MyUserReelsPage::fromJson(const json::Object& data) {
    MyUserReelsPage page;
    page.reels = ContractRead::listOf(data.value(u"reels"), &MyUserReel::fromJson);
    return page;
}

MyUserReelAnalytics MyUserReelAnalytics::fromJson(const json::Object& m) {
    MyUserReelAnalytics a;
    a.viewCount = ownReelFigure(m, "viewCount");
    if (const json::Value* rate = m.find("completionRate"); rate && !rate->isNull()) {
        if (!rate->isNumber()) throw ReelFormatError("MyUserReelAnalytics.completionRate must be a number");
        a.completionRate = rate->toDouble().value_or(0.0);
    }
    a.saveCount = ownReelFigure(m, "saveCount");
    a.likeCount = ownReelFigure(m, "likeCount");
    a.commentCount = ownReelFigure(m, "commentCount");
    a.shareCount = ownReelFigure(m, "shareCount");
    a.repostCount = ownReelFigure(m, "repostCount");
    a.ctaClickCount = ownReelFigure(m, "ctaClickCount");
    a.dealsOpened = ownReelFigure(m, "dealsOpened");
    a.dealsCompleted = ownReelFigure(m, "dealsCompleted");
    a.salesMinor = ownReelWholeFromText(m.value(u"salesMinor"));
    const auto count = [](const json::Object& item) { return reel_json::truncated(item.value(u"count")).value_or(0); };
    a.topPlaces = ownReelKeyedList<ReelPlaceCount>(m.value(u"topPlaces"), "code",
                                            [&](QString code, const json::Object& item) { return ReelPlaceCount{code, count(item)}; });
    a.topInterests = ownReelKeyedList<ReelInterestCount>(m.value(u"topInterests"), "category", [&](QString category, const json::Object& item) {
        return ReelInterestCount{category, count(item)};
    });
    a.tips = ownReelKeyedList<ReelAnalyticsTip>(m.value(u"tips"), "code", [](QString code, const json::Object& item) {
        const json::Value& v = item.value(u"value");
        return ReelAnalyticsTip{code, v.isNumber() ? v.toDouble() : std::nullopt};
    });
    return a;
}

json::Object myUserReelEditBody(const QString& description, const QStringList& tags, const QString& title) {
    const auto textOrNull = [](const QString& s) { return s.trimmed().isEmpty() ? json::Value() : json::Value(s.trimmed()); };
    json::Array tagList;
    for (const QString& t : tags) tagList.emplace_back(t);
    return json::Object{{QStringLiteral("title"), textOrNull(title)},
                        {QStringLiteral("description"), textOrNull(description)},
                        {QStringLiteral("tags"), json::Value(std::move(tagList))}};
}

}  // namespace feed

// ---- HTTP -----------------------------------------------------------------------------------

namespace {

QString minePath(const QString& reelId) { return QStringLiteral("/api/v1/reels/mine/") + pathSegment(reelId); }

HttpRequest ownReelRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

const json::Object& ownReelMap(const json::Object& data, const char* key) {
    if (!data.value(QString::fromLatin1(key)).isObject()) throw UserReelException(UserReelErrorCode::unknown);
    return data.value(QString::fromLatin1(key)).toObject();
}

}  // namespace

QCoro::Task<json::Object> HttpUserReelRepository::data(HttpRequest request) {
    HttpResponse reply;
    try {
        auto task = client_->send(std::move(request));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    if (!reply.body["data"].isObject()) throw UserReelException(UserReelErrorCode::unknown);
    co_return reply.body["data"].toObject();
}

QCoro::Task<feed::MyUserReelsPage> HttpUserReelRepository::listMine(int limit) {
    HttpRequest r = ownReelRequest("GET", QStringLiteral("/api/v1/reels/mine"));
    r.query = {{QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QStringLiteral("0")}};
    auto task = data(std::move(r));
    const json::Object d = co_await std::move(task);
    co_return feed::MyUserReelsPage::fromJson(d);
}

QCoro::Task<feed::MyUserReel> HttpUserReelRepository::updateMine(QString reelId, QString description, QStringList tags, QString title) {
    auto task = data(ownReelRequest("PATCH", minePath(reelId), json::Value(feed::myUserReelEditBody(description, tags, title))));
    const json::Object d = co_await std::move(task);
    co_return feed::MyUserReel::fromJson(ownReelMap(d, "reel"));
}

QCoro::Task<> HttpUserReelRepository::deleteMine(QString reelId) {
    try {
        auto task = client_->send(ownReelRequest("DELETE", minePath(reelId)));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

QCoro::Task<bool> HttpUserReelRepository::setPinned(QString reelId, bool pinned) {
    auto task = data(ownReelRequest(pinned ? "POST" : "DELETE", minePath(reelId) + QStringLiteral("/pin")));
    const json::Object d = co_await std::move(task);
    co_return reel_json::isTrue(d.value(u"pinned"));
}

QCoro::Task<feed::MyUserReelAnalytics> HttpUserReelRepository::fetchAnalytics(QString reelId) {
    auto task = data(ownReelRequest("GET", minePath(reelId) + QStringLiteral("/analytics")));
    const json::Object d = co_await std::move(task);
    co_return feed::MyUserReelAnalytics::fromJson(d);
}

QCoro::Task<UserReelFollowResult> HttpUserReelRepository::setKnightFollow(QString userId, bool following) {
    auto task = data(ownReelRequest(following ? "POST" : "DELETE",
                                    QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QStringLiteral("/follow")));
    const json::Object d = co_await std::move(task);
    co_return UserReelFollowResult{d.value(u"followerCount").toInt64().value_or(0), reel_json::isTrue(d.value(u"following"))};
}

// ---- dev ------------------------------------------------------------------------------------

namespace {
QString ownReelNow() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }
}  // namespace

QCoro::Task<feed::MyUserReelsPage> MockUserReelRepository::listMine(int limit) {
    feed::MyUserReelsPage page;
    const std::size_t n = std::min(reels_.size(), std::size_t(std::max(limit, 0)));
    page.reels.assign(reels_.begin(), reels_.begin() + qsizetype(n));
    co_return page;
}

QCoro::Task<feed::MyUserReel> MockUserReelRepository::updateMine(QString reelId, QString description, QStringList tags, QString title) {
    for (auto& r : reels_) {
        if (r.id != reelId) continue;
        r.title = title;
        r.description = description;
        r.tags = tags;
        r.editedAt = ownReelNow();
        // An edited clip no longer leads to its product until it is linked again.
        r.ctaType = QStringLiteral("NONE");
        r.ctaTargetId.reset();
        r.madeFromProduct = false;
        // A copy: this compiler moves from a reference named in co_return.
        feed::MyUserReel updated = r;
        co_return updated;
    }
    throw UserReelException(UserReelErrorCode::unknown);
}

QCoro::Task<> MockUserReelRepository::deleteMine(QString reelId) {
    std::erase_if(reels_, [&reelId](const feed::MyUserReel& r) { return r.id == reelId; });
    co_return;
}

QCoro::Task<bool> MockUserReelRepository::setPinned(QString reelId, bool pinned) {
    const QString now = ownReelNow();
    for (auto& r : reels_) {
        if (r.id == reelId) r.pinnedAt = pinned ? std::optional<QString>(now) : std::nullopt;
        else if (pinned) r.pinnedAt.reset();
    }
    co_return pinned;
}

QCoro::Task<feed::MyUserReelAnalytics> MockUserReelRepository::fetchAnalytics(QString reelId) {
    feed::MyUserReelAnalytics a;
    for (const auto& r : reels_)
        if (r.id == reelId) {
            a.viewCount = r.viewCount;
            break;
        }
    co_return a;
}

QCoro::Task<UserReelFollowResult> MockUserReelRepository::setKnightFollow(QString userId, bool following) {
    if (following) followed_.insert(userId);
    else followed_.remove(userId);
    co_return UserReelFollowResult{following ? 1 : 0, following};
}

std::vector<feed::MyUserReel> sampleMyUserReels(const ReelDevMedia& media) {
    const QString clip = media.clipUrl ? media.clipUrl() : QString();
    feed::MyUserReel a;
    a.id = QStringLiteral("my_reel_001");
    a.title = tr2(QStringLiteral(u"فتح علبة الهاتف قبل إتمام الصفقة"), QStringLiteral("Unboxing the phone before the deal closes"));
    a.videoUrl = clip;
    if (media.coverUrl) a.thumbnailUrl = media.coverUrl(QStringLiteral("reel_eg_002"));
    a.durationSeconds = 24;
    a.status = QStringLiteral("APPROVED");
    a.viewCount = 1234;
    a.createdAt = QStringLiteral("2026-01-01T09:30:00Z");
    a.description = QStringLiteral("Sealed box, opened on camera for the buyer.");
    a.tags = {QStringLiteral("phones"), QStringLiteral("unboxing")};
    a.pinnedAt = QStringLiteral("2026-01-01T10:00:00Z");
    a.ctaType = QStringLiteral("DEAL_TEMPLATE");
    a.ctaTargetId = QStringLiteral("tpl-phone-1");
    a.madeFromProduct = true;
    feed::MyUserReel b;
    b.id = QStringLiteral("my_reel_002");
    b.title = tr2(QStringLiteral(u"كيف أغلّف الطلبات"), QStringLiteral("How I pack orders"));
    b.videoUrl = clip;
    b.createdAt = QStringLiteral("2026-01-02T12:00:00Z");
    b.isScheduled = true;
    b.scheduledAt = QStringLiteral("2030-03-05T16:00:00.000Z");
    feed::MyUserReel c;
    c.id = QStringLiteral("my_reel_003");
    c.videoUrl = clip;
    c.createdAt = QStringLiteral("2026-01-03T08:15:00Z");
    c.status = QStringLiteral("REJECTED");
    c.rejectionReason = tr2(QStringLiteral(u"يظهر في المقطع رقم هاتف."), QStringLiteral("The clip shows a phone number."));
    return {a, b, c};
}
