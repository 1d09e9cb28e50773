#pragma once

// What the live host and viewer screens share: the open media room, the heartbeat every
// 30 s, the clock that redraws the elapsed time every second, the chat, the pinned product
// and the ended flag. The state outlives its screen only as long as a step under way holds
// it; such a step finds the screen gone and changes nothing.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/reels/data/reel_live_repository.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/live/data/reel_live_media.h"

struct LiveChatLine {
    QString name;
    QString text;
};

class LiveRoomState : public std::enable_shared_from_this<LiveRoomState> {
public:
    static constexpr int kChatKeep = 40;
    static constexpr int kChatShown = 6;
    static constexpr int kChatMax = 200;

    // `publishing`: the host's room (camera and microphone on; the host's own pins and ends
    // are never taken from the room).
    LiveRoomState(di::ProviderContainer& container, bool publishing, std::function<void()> rebuild);
    ~LiveRoomState();

    QCoro::Task<> openRoom(QString url, QString token);
    QCoro::Task<> closeRoom();
    QCoro::Task<> beat();
    void onMessage(const ReelLiveMessage& message);
    // Sends the typed text; false when there was nothing to send (the field keeps it).
    QCoro::Task<bool> sendChat(QString typed);
    QString elapsed() const;
    // The screen is gone: nothing rebuilds, no timer starts, a late room is left at once.
    void screenGone();
    bool gone() const { return gone_; }
    void rebuild();

    std::shared_ptr<ReelLiveMedia> media;
    std::vector<LiveChatLine> chat;
    qint64 viewerCount = 0;
    std::optional<QString> pinnedProductId;
    bool ended = false;
    QDateTime startedAt;
    std::optional<QString> liveId;
    QString hostUserId;
    QStringList productIds;
    bool timersRunning() const { return heartbeat_ || clock_; }

private:
    static QCoro::Task<> runOpen(std::shared_ptr<LiveRoomState> self, QString url, QString token);
    static QCoro::Task<> runClose(std::shared_ptr<LiveRoomState> self);
    static QCoro::Task<> runBeat(std::shared_ptr<LiveRoomState> self);

    di::ProviderContainer& container_;
    bool publishing_;
    bool gone_ = false;
    std::function<void()> rebuild_;
    std::shared_ptr<ReelTimers> timers_;
    std::unique_ptr<ReelTimer> heartbeat_;
    std::unique_ptr<ReelTimer> clock_;
    std::vector<QMetaObject::Connection> subscriptions_;
};

namespace live_rules {
// mm:ss since `start`, 0 to 359999 s; minutes are not carried into hours.
QString elapsedText(const QDateTime& start, const QDateTime& now);
// The chat text as sent: trimmed, its first 200 characters; nothing when blank.
std::optional<QString> chatText(const QString& typed);
}  // namespace live_rules
