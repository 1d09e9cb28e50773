#include "app/features/reels/data/reel_action_repositories.h"

#include <QDateTime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/reels/actions/own_reels.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/core/network/mapped_send.h"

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
    auto sending = sendMapped(client_, std::move(request), [&](const HttpFailure& f) { return mapError(f); });
    HttpResponse reply = co_await std::move(sending);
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
    co_return ContractRead::isTrueOf(d.value(u"pinned"));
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
    co_return UserReelFollowResult{d.value(u"followerCount").toInt64().value_or(0), ContractRead::isTrueOf(d.value(u"following"))};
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
