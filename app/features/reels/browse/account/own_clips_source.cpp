#include "app/features/reels/browse/account/own_clips_source.h"

#include <QDateTime>

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/data/reel_action_repositories.h"

OwnClip OwnClip::fromJson(const json::Object& m) {
    OwnClip c;
    c.id = reel_json::requiredText(m, "id", "MyUserReel");
    c.videoUrl = reel_json::requiredText(m, "videoUrl", "MyUserReel");
    c.title = reel_json::optionalText(m, "title", "MyUserReel");
    c.thumbnailUrl = reel_json::optionalText(m, "thumbnailUrl", "MyUserReel");
    c.durationSeconds = reel_json::optionalNumber(m, "durationSeconds", "MyUserReel").value_or(0);
    c.status = reel_json::optionalText(m, "status", "MyUserReel").value_or(QStringLiteral("PENDING"));
    c.rejectionReason = reel_json::optionalText(m, "rejectionReason", "MyUserReel");
    c.viewCount = reel_json::optionalNumber(m, "viewCount", "MyUserReel").value_or(0);
    c.pinnedAt = reel_json::optionalText(m, "pinnedAt", "MyUserReel");
    c.isScheduled = reel_json::isTrue(m.value(u"isScheduled"));
    c.ctaType = reel_json::optionalText(m, "ctaType", "MyUserReel").value_or(QStringLiteral("NONE"));
    c.ctaTargetId = reel_json::optionalText(m, "ctaTargetId", "MyUserReel");
    c.madeFromProduct = reel_json::isTrue(m.value(u"madeFromProduct"));
    c.description = reel_json::optionalText(m, "description", "MyUserReel");
    if (const json::Value& tags = m.value(u"tags"); tags.isArray())
        for (const json::Value& t : tags.toArray())
            if (t.isString() && !t.toString().trimmed().isEmpty()) c.tags << t.toString().trimmed();
    c.editedAt = reel_json::optionalText(m, "editedAt", "MyUserReel");
    return c;
}

namespace {

// "code"/"category" with a count; items that are not maps or whose key is not text are skipped.
template <class Item, class Read>
std::vector<Item> ownClipsCounts(const json::Value& list, const char* key, Read read) {
    std::vector<Item> out;
    if (!list.isArray()) return out;
    for (const json::Value& v : list.toArray()) {
        if (!v.isObject() || !v[key].isString()) continue;
        out.push_back(read(v.toObject(), v[key].toString()));
    }
    return out;
}

}  // namespace

own_clips::MyUserReelAnalytics own_clips::MyUserReelAnalytics::fromJson(const json::Object& m) {
    MyUserReelAnalytics a;
    const auto count = [&m](const char* key) { return reel_json::optionalNumber(m, key, "MyUserReelAnalytics").value_or(0); };
    a.viewCount = count("viewCount");
    a.completionRate = m.value(u"completionRate").toDouble().value_or(0.0);
    a.saveCount = count("saveCount");
    a.likeCount = count("likeCount");
    a.commentCount = count("commentCount");
    a.shareCount = count("shareCount");
    a.repostCount = count("repostCount");
    a.ctaClickCount = count("ctaClickCount");
    a.dealsOpened = count("dealsOpened");
    a.dealsCompleted = count("dealsCompleted");
    // The text form read as a whole number: 1500 and "1500" give 1500, 1500.5 gives 0.
    const json::Value& sales = m.value(u"salesMinor");
    const QString salesText = sales.isNumber() ? QString::fromLatin1(sales.numberText()) : sales.isString() ? sales.toString() : QString();
    bool ok = false;
    const qint64 minor = salesText.toLongLong(&ok);
    a.salesMinor = ok ? minor : 0;
    a.topPlaces = ownClipsCounts<ReelPlaceCount>(m.value(u"topPlaces"), "code", [](const json::Object& o, const QString& k) {
        return ReelPlaceCount{k, reel_json::truncated(o.value(u"count")).value_or(0)};
    });
    a.topInterests = ownClipsCounts<ReelInterestCount>(m.value(u"topInterests"), "category", [](const json::Object& o, const QString& k) {
        return ReelInterestCount{k, reel_json::truncated(o.value(u"count")).value_or(0)};
    });
    a.tips = ownClipsCounts<ReelAnalyticsTip>(m.value(u"tips"), "code", [](const json::Object& o, const QString& k) {
        return ReelAnalyticsTip{k, o.value(u"value").toDouble()};
    });
    return a;
}

std::optional<QString> OwnClip::linkedProductId() const {
    if (ctaType == QLatin1String("DEAL_TEMPLATE") && ctaTargetId && !ctaTargetId->isEmpty()) return ctaTargetId;
    return std::nullopt;
}

FeedReel OwnClip::toFeedReel() const {
    FeedReel r;
    r.id = id;
    r.title = title;
    r.videoUrl = videoUrl;
    r.thumbnailUrl = thumbnailUrl;
    r.durationSeconds = durationSeconds;
    r.viewCount = viewCount;
    // Everything else keeps the record's defaults: a plain organic merchant explainer.
    return r;
}

OwnClipStatus ownClipStatusOf(const QString& s) {
    if (s == QLatin1String("APPROVED") || s == QLatin1String("PROFILE_ONLY")) return OwnClipStatus::published;
    if (s == QLatin1String("REJECTED")) return OwnClipStatus::rejected;
    return OwnClipStatus::inReview;
}

// ---- HTTP ---------------------------------------------------------------------------------

namespace {

UserReelException ownClipsFailure(const HttpFailure& f) { return HttpUserReelRepository::mapError(f); }

// The reply, or the failure as the user reels' code.
QCoro::Task<HttpResponse> ownClipsSend(std::shared_ptr<HttpClient> client, HttpRequest r) {
    try {
        auto task = client->send(std::move(r));
        co_return co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw ownClipsFailure(f);
    }
}

const json::Object& ownClipsData(const json::Value& body) {
    if (!body["data"].isObject()) throw UserReelException(UserReelErrorCode::unknown);
    return body["data"].toObject();
}

}  // namespace

QCoro::Task<std::vector<OwnClip>> HttpOwnClipsSource::listMine() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/mine");
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("offset"), QStringLiteral("0")}};
    auto send = ownClipsSend(client_, std::move(r));
    const HttpResponse reply = co_await std::move(send);
    std::vector<OwnClip> out;
    const json::Value& list = ownClipsData(reply.body).value(u"reels");
    if (list.isArray())
        for (const json::Value& item : list.toArray())
            if (item.isObject()) out.push_back(OwnClip::fromJson(item.toObject()));
    co_return out;
}

QCoro::Task<bool> HttpOwnClipsSource::setPinned(QString id, bool pinned) {
    HttpRequest r;
    r.method = pinned ? "POST" : "DELETE";
    r.path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(id) + QStringLiteral("/pin");
    auto send = ownClipsSend(client_, std::move(r));
    const HttpResponse reply = co_await std::move(send);
    co_return reel_json::isTrue(ownClipsData(reply.body).value(u"pinned"));
}

QCoro::Task<> HttpOwnClipsSource::deleteMine(QString id) {
    HttpRequest r;
    r.method = "DELETE";
    r.path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(id);
    auto send = ownClipsSend(client_, std::move(r));
    co_await std::move(send);
}

QCoro::Task<OwnClip> HttpOwnClipsSource::updateMine(QString id, QString description, QStringList tags, QString title) {
    HttpRequest r;
    r.method = "PATCH";
    r.path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(id);
    const QString t = title.trimmed();
    const QString d = description.trimmed();
    json::Array tagList;
    for (const QString& tag : tags) tagList.push_back(tag);
    r.body = json::Object{{QStringLiteral("title"), t.isEmpty() ? json::Value() : json::Value(t)},
                          {QStringLiteral("description"), d.isEmpty() ? json::Value() : json::Value(d)},
                          {QStringLiteral("tags"), std::move(tagList)}};
    auto send = ownClipsSend(client_, std::move(r));
    const HttpResponse reply = co_await std::move(send);
    const json::Value& reel = ownClipsData(reply.body).value(u"reel");
    if (!reel.isObject()) throw UserReelException(UserReelErrorCode::unknown);
    co_return OwnClip::fromJson(reel.toObject());
}

QCoro::Task<OwnClipAnalytics> HttpOwnClipsSource::fetchAnalytics(QString id) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(id) + QStringLiteral("/analytics");
    auto send = ownClipsSend(client_, std::move(r));
    const HttpResponse reply = co_await std::move(send);
    co_return OwnClipAnalytics::fromJson(ownClipsData(reply.body));
}

// ---- samples ------------------------------------------------------------------------------

SampleOwnClipsSource::SampleOwnClipsSource(ReelDevMedia media) {
    const QString clip = media.clipUrl ? media.clipUrl() : QString();
    OwnClip a;
    a.id = QStringLiteral("my_reel_001");
    a.title = QStringLiteral("Unboxing the phone before the deal closes");
    a.videoUrl = clip;
    if (media.coverUrl) a.thumbnailUrl = media.coverUrl(QStringLiteral("reel_eg_002"));
    a.durationSeconds = 24;
    a.status = QStringLiteral("APPROVED");
    a.viewCount = 1234;
    a.pinnedAt = QStringLiteral("2026-01-01T10:00:00Z");
    a.ctaType = QStringLiteral("DEAL_TEMPLATE");
    a.ctaTargetId = QStringLiteral("tpl-phone-1");
    a.madeFromProduct = true;
    a.description = QStringLiteral("A sealed box, opened on camera, before the buyer confirms.");
    a.tags = {QStringLiteral("phones"), QStringLiteral("escrow")};
    OwnClip b;
    b.id = QStringLiteral("my_reel_002");
    b.title = QStringLiteral("How I pack orders");
    b.videoUrl = clip;
    b.status = QStringLiteral("PENDING");
    b.isScheduled = true;
    OwnClip c;
    c.id = QStringLiteral("my_reel_003");
    c.videoUrl = clip;
    c.status = QStringLiteral("REJECTED");
    c.rejectionReason = QStringLiteral("The clip shows a phone number.");
    clips_ = {a, b, c};
}

QCoro::Task<std::vector<OwnClip>> SampleOwnClipsSource::listMine() { co_return std::vector<OwnClip>(clips_); }

QCoro::Task<bool> SampleOwnClipsSource::setPinned(QString id, bool pinned) {
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    for (auto& c : clips_) {
        if (c.id == id) c.pinnedAt = pinned ? std::optional<QString>(now) : std::nullopt;
        else if (pinned) c.pinnedAt.reset();  // one pinned clip at a time
    }
    co_return pinned;
}

QCoro::Task<> SampleOwnClipsSource::deleteMine(QString id) {
    std::erase_if(clips_, [&id](const OwnClip& c) { return c.id == id; });
    co_return;
}

QCoro::Task<OwnClip> SampleOwnClipsSource::updateMine(QString id, QString description, QStringList tags, QString title) {
    for (auto& c : clips_) {
        if (c.id != id) continue;
        c.title = title.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(title);
        c.description = description.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(description);
        c.tags = tags;
        c.editedAt = QDateTime::currentDateTime().toString(Qt::ISODate);
        // An edited clip no longer carries its product button.
        c.ctaType = QStringLiteral("NONE");
        c.ctaTargetId.reset();
        c.madeFromProduct = false;
        co_return c;
    }
    throw UserReelException(UserReelErrorCode::unknown);
}

QCoro::Task<OwnClipAnalytics> SampleOwnClipsSource::fetchAnalytics(QString id) {
    OwnClipAnalytics a;
    for (const auto& c : clips_)
        if (c.id == id) a.viewCount = c.viewCount;
    if (id == u"my_reel_001") {
        // The sample clip that sells: enough figures for every part of the insights to show.
        a.completionRate = 0.456;
        a.likeCount = 210;
        a.saveCount = 38;
        a.commentCount = 12;
        a.shareCount = 9;
        a.repostCount = 4;
        a.ctaClickCount = 57;
        a.dealsOpened = 6;
        a.dealsCompleted = 3;
        a.salesMinor = 459950;
        a.topPlaces = {{QStringLiteral("EG-C"), 640}, {QStringLiteral("EG-ALX"), 212}, {QStringLiteral("EG-XX"), 5}};
        a.topInterests = {{QStringLiteral("TECH"), 410}, {QStringLiteral("FASHION"), 77}};
        a.tips = {{QStringLiteral("SHORTER_COMPLETES_MORE"), 12.0}, {QStringLiteral("TAGS_BRING_VIEWS"), 2.5}, {QStringLiteral("UNKNOWN_TIP"), std::nullopt}};
    }
    co_return a;
}
