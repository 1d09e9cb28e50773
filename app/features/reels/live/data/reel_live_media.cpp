/*
 * Decodes and encodes a live's data messages and implements the rooms that carry them: one inert,
 * one that refuses to join and one driven by script. The provider at the end chooses between the
 * first two by environment and hands out a factory, so each call makes a new room. Signals leave
 * through zero-delay timers on events_, so the code that triggers one finishes its current step
 * before a listener runs. dispose() cuts the listeners, which silences emissions already queued.
 */
#include "app/features/reels/live/data/reel_live_media.h"

#include <QLabel>
#include <QStringDecoder>
#include <QTimer>

#include "app/core/network/async_completion.h"

std::optional<json::Object> decodeReelLiveData(const QByteArray& payload) {
    // Stateless turns a character cut off at the end of the payload into an error instead of
    // holding its bytes for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(payload);
    if (utf8.hasError()) return std::nullopt;
    const json::ParseResult parsed = json::parse(text.toUtf8());
    if (!parsed.ok() || !parsed.value.isObject()) return std::nullopt;
    return parsed.value.toObject();
}

QByteArray encodeReelLiveData(const json::Object& message) { return json::serialize(json::Value(message)); }

// ---- inert and unavailable -------------------------------------------------------------

QCoro::Task<> InertReelLiveMedia::connect(QString, QString, bool) {
    QTimer::singleShot(0, &events_, [e = &events_] { Q_EMIT e->changed(); });
    co_return;
}

QCoro::Task<> InertReelLiveMedia::send(json::Object) { co_return; }
QCoro::Task<> InertReelLiveMedia::switchCamera() { co_return; }
QCoro::Task<> InertReelLiveMedia::dispose() {
    events_.disconnect();
    co_return;
}

QCoro::Task<> UnavailableReelLiveMedia::connect(QString, QString, bool) {
    // The co_return below makes this function a coroutine, so the exception is kept in the task
    // and surfaces where the task is awaited, not at the call.
    throw ReelLiveMediaUnavailable();
    co_return;
}

// ---- scripted ----------------------------------------------------------------------------

struct ScriptedReelLiveMedia::Pending {
    net::SharedCompletion<bool> done;
};

QCoro::Task<> ScriptedReelLiveMedia::connect(QString, QString, bool publish) {
    if (deferConnect) {
        pending_ = std::make_shared<Pending>();
        // This second share keeps the completion alive while the coroutine is suspended on it,
        // because finishConnect() empties pending_ before completing it.
        auto pending = pending_;
        const bool ok = co_await pending->done.wait();
        if (!ok) throw ReelLiveMediaUnavailable();
    } else if (failConnect) {
        throw ReelLiveMediaUnavailable();
    }
    // A room left while it was still joining stays left.
    if (disposed) co_return;
    connected = true;
    published = publish;
    QTimer::singleShot(0, &events_, [e = &events_] { Q_EMIT e->changed(); });
}

void ScriptedReelLiveMedia::finishConnect(bool ok) {
    // Without a deferred connect, or on a second call, pending_ is null and nothing happens.
    if (auto p = std::exchange(pending_, nullptr)) p->done.complete(ok);
}

QCoro::Task<> ScriptedReelLiveMedia::send(json::Object message) {
    if (connected && !disposed) sent.push_back(std::move(message));
    co_return;
}

QWidget* ScriptedReelLiveMedia::videoView() {
    if (!connected || disposed || !hasVideo) return nullptr;
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("liveVideo"));
    picture->setStyleSheet(QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #3A2F4A,stop:1 #1C2A3A);"));
    return picture;
}

QCoro::Task<> ScriptedReelLiveMedia::switchCamera() {
    if (!connected || disposed || !published) co_return;
    ++cameraSwitches;
    QTimer::singleShot(0, &events_, [e = &events_] { Q_EMIT e->changed(); });
}

QCoro::Task<> ScriptedReelLiveMedia::dispose() {
    disposed = true;
    connected = false;
    events_.disconnect();
    co_return;
}

void ScriptedReelLiveMedia::deliver(const QByteArray& payload, const QString& identity, const QString& name) {
    if (disposed) return;
    const auto body = decodeReelLiveData(payload);
    if (!body) return;
    ReelLiveMessage m{*body, identity, name};
    // The message is captured by value because the caller's arguments may be gone when the timer
    // fires.
    QTimer::singleShot(0, &events_, [e = &events_, m] { Q_EMIT e->received(m); });
}

const di::Provider<ReelLiveMediaFactory> reelLiveMediaFactoryProvider{
    "reelLiveMediaFactoryProvider", [](di::Ref& ref) -> ReelLiveMediaFactory {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return [] { return std::make_shared<InertReelLiveMedia>(); };
        return [] { return std::make_shared<UnavailableReelLiveMedia>(); };
    }};
