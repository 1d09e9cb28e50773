/*
 * Holds the state of one open live room: joins the media room, takes in its messages, polls the
 * backend and asks the screen to redraw through a callback. Room messages and heartbeat answers
 * both write the pin and the ended flag, so the later one wins for the pin, while `ended` is only
 * ever set. The public calls pass a shared pointer to static coroutines, so the object must be
 * owned by a shared_ptr and lives until each step under way finishes.
 */
#include "app/features/reels/live/presentation/live_room.h"

#include "app/features/auth/presentation/controllers/auth_controller.h"

namespace live_rules {

// A start still in the future counts as 0 and shows 00:00. Two digits are a minimum, not a limit:
// 3725 s gives 62:05 and the top of the range gives 5999:59.
QString elapsedText(const QDateTime& start, const QDateTime& now) {
    const qint64 s = std::clamp<qint64>(start.secsTo(now), 0, 359999);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Trimming comes before the cut, so leading blanks do not use up the limit.
std::optional<QString> chatText(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t.left(LiveRoomState::kChatMax);
}

}  // namespace live_rules

LiveRoomState::LiveRoomState(di::ProviderContainer& container, bool publishing, std::function<void()> rebuild)
    : container_(container), publishing_(publishing), rebuild_(std::move(rebuild)), timers_(container.read(reelTimersProvider)) {
    // Stands in until the screen puts the live's own start time here.
    startedAt = timers_->now();
}

LiveRoomState::~LiveRoomState() {
    for (auto& c : subscriptions_) QObject::disconnect(c);
}

void LiveRoomState::rebuild() {
    if (!gone_ && rebuild_) rebuild_();
}

void LiveRoomState::screenGone() {
    // The flag is set before closing starts, so whatever resumes meanwhile sees it and no redraw
    // reaches the dying screen.
    if (gone_) return;
    gone_ = true;
    rebuild_ = nullptr;
    // Leaving a screen only leaves the room; the backend is not told the live ended.
    runClose(shared_from_this());
}

QString LiveRoomState::elapsed() const { return live_rules::elapsedText(startedAt, timers_->now()); }

QCoro::Task<> LiveRoomState::openRoom(QString url, QString token) { return runOpen(shared_from_this(), std::move(url), std::move(token)); }

QCoro::Task<> LiveRoomState::runOpen(std::shared_ptr<LiveRoomState> self, QString url, QString token) {
    if (self->gone_) co_return;
    auto room = self->container_.read(reelLiveMediaFactoryProvider)();
    self->media = room;
    // Handlers and timers hold a weak pointer; a shared one would make the state keep itself alive
    // through its own subscriptions. They are connected before joining, so events that come during
    // the join are handled.
    std::weak_ptr<LiveRoomState> weak = self;
    self->subscriptions_.push_back(QObject::connect(&room->events(), &ReelLiveMediaEvents::changed, [weak] {
        if (auto s = weak.lock()) s->rebuild();
    }));
    self->subscriptions_.push_back(QObject::connect(&room->events(), &ReelLiveMediaEvents::received, [weak](const ReelLiveMessage& m) {
        if (auto s = weak.lock()) s->onMessage(m);
    }));
    co_await room->connect(url, token, self->publishing_);
    // The screen went, or closed the room, while it was joining: leave the late room at once.
    if (self->gone_ || self->media != room) {
        co_await room->dispose();
        co_return;
    }
    self->clock_ = self->timers_->every(1000, [weak] {
        if (auto s = weak.lock()) s->rebuild();
    });
    self->heartbeat_ = self->timers_->every(30000, [weak] {
        if (auto s = weak.lock()) s->beat();
    });
    // The first beat goes out now; otherwise the viewer count would wait 30 s for its first
    // answer.
    self->beat();
}

QCoro::Task<> LiveRoomState::closeRoom() { return runClose(shared_from_this()); }

QCoro::Task<> LiveRoomState::runClose(std::shared_ptr<LiveRoomState> self) {
    self->heartbeat_.reset();
    self->clock_.reset();
    for (auto& c : self->subscriptions_) QObject::disconnect(c);
    self->subscriptions_.clear();
    // Taking the room out of `media` first makes a second close find nothing to dispose, and lets
    // runOpen notice that its room was closed while joining.
    auto room = std::exchange(self->media, nullptr);
    if (room) co_await room->dispose();
}

QCoro::Task<> LiveRoomState::beat() { return runBeat(shared_from_this()); }

QCoro::Task<> LiveRoomState::runBeat(std::shared_ptr<LiveRoomState> self) {
    if (!self->liveId || self->ended || self->gone_) co_return;
    LiveBeat answer;
    try {
        auto repository = self->container_.read(reelLiveRepositoryProvider);
        answer = co_await repository->heartbeat(*self->liveId);
    } catch (...) {
        co_return;  // the next tick tries again
    }
    if (self->gone_) co_return;
    self->viewerCount = answer.viewerCount;
    self->pinnedProductId = answer.pinnedProductId;
    // The timer keeps ticking after this, but later beats return before asking the backend.
    if (!answer.live) self->ended = true;
    self->rebuild();
}

void LiveRoomState::onMessage(const ReelLiveMessage& m) {
    if (gone_) return;
    const json::Value& kind = m.body.value(u"t");
    if (!kind.isString()) return;
    const QString t = kind.toString();
    // Pins and ends count only from the live's host, and never reach the host from the room.
    const bool fromHost = !hostUserId.isEmpty() && m.senderIdentity == hostUserId;
    if (t == QLatin1String("chat")) {
        const json::Value& x = m.body.value(u"x");
        const json::Value* n = m.body.find(u"n");
        if (!x.isString() || (n && !n->isNull() && !n->isString())) return;
        const QString claimed = n && n->isString() ? n->toString() : QString();
        // The name given by the room wins over the one claimed in the message, which serves only
        // when the first is empty.
        chat.push_back({m.senderName.isEmpty() ? claimed : m.senderName, x.toString()});
        // One line is added per message, so dropping one is enough: 41 lines go back to 40.
        if (int(chat.size()) > kChatKeep) chat.erase(chat.begin());
        rebuild();
    } else if (t == QLatin1String("pin")) {
        const json::Value* p = m.body.find(u"p");
        if (publishing_ || !fromHost || !p || !(p->isNull() || p->isString())) return;
        // A null pin clears the product; a string must be one of this live's products.
        if (p->isString() && !productIds.contains(p->toString())) return;
        pinnedProductId = p->isString() ? std::optional<QString>(p->toString()) : std::nullopt;
        rebuild();
    } else if (t == QLatin1String("end")) {
        if (publishing_ || !fromHost) return;
        ended = true;
        rebuild();
    }
}

QCoro::Task<bool> LiveRoomState::sendChat(QString typed) {
    auto self = shared_from_this();
    const std::optional<QString> text = live_rules::chatText(typed);
    if (!text) co_return false;
    const std::optional<AuthUser> user = self->container_.read(currentUserProvider);
    const QString name = user ? user->displayName : QString();
    const json::Object message{{QStringLiteral("t"), QStringLiteral("chat")}, {QStringLiteral("n"), name}, {QStringLiteral("x"), *text}};
    // The sender's own line shows at once, under the name it sends.
    self->onMessage(ReelLiveMessage{message, QString(), name});
    // The local pointer keeps the room object alive during the send even if runClose empties
    // `media`.
    if (auto room = self->media) co_await room->send(message);
    co_return true;
}
