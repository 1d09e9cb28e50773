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
    return c;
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

const json::Object& ownClipsData(const json::Value& body) {
    if (!body["data"].isObject()) throw UserReelException(UserReelErrorCode::unknown);
    return body["data"].toObject();
}

}  // namespace

QCoro::Task<std::vector<OwnClip>> HttpOwnClipsSource::listMine() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/mine");
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("offset"), QStringLiteral("0")}};
    HttpResponse reply;
    try {
        reply = co_await client_->send(std::move(r));
    } catch (const HttpFailure& f) {
        throw ownClipsFailure(f);
    }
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
    HttpResponse reply;
    try {
        reply = co_await client_->send(std::move(r));
    } catch (const HttpFailure& f) {
        throw ownClipsFailure(f);
    }
    co_return reel_json::isTrue(ownClipsData(reply.body).value(u"pinned"));
}

QCoro::Task<> HttpOwnClipsSource::deleteMine(QString id) {
    HttpRequest r;
    r.method = "DELETE";
    r.path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(id);
    try {
        co_await client_->send(std::move(r));
    } catch (const HttpFailure& f) {
        throw ownClipsFailure(f);
    }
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
