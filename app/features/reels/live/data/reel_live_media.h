#pragma once

// The media room of a live: joins it with the pass the backend issued, publishes the host's
// camera and microphone, picks the video a screen shows, carries the live's small JSON data
// messages and leaves. This desktop build has no media-room client: outside "dev" a room
// refuses to connect, in "dev" and tests it is inert (joins, carries nothing, shows no video),
// and tests and scenes script their own.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"

class QWidget;

// One data message with the sender the room reports for it (not what the message claims).
struct ReelLiveMessage {
    json::Object body;
    QString senderIdentity;
    QString senderName;
};

// A payload as a data message: UTF-8, JSON, an object; anything else is nothing.
std::optional<json::Object> decodeReelLiveData(const QByteArray& payload);
QByteArray encodeReelLiveData(const json::Object& message);

// Events of a room, delivered from the event loop after the callback that caused them.
class ReelLiveMediaEvents : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
    void received(const ReelLiveMessage& message);
};

class ReelLiveMediaUnavailable : public std::exception {
public:
    const char* what() const noexcept override { return "no media-room client on this device"; }
};

class ReelLiveMedia {
public:
    virtual ~ReelLiveMedia() = default;
    // Joins; for a publisher, camera then microphone are on when it completes.
    virtual QCoro::Task<> connect(QString url, QString token, bool publish) = 0;
    // Hands the message to everyone in the room; never fails, nothing without a room.
    virtual QCoro::Task<> send(json::Object message) = 0;
    // The video to show now, or null. The caller takes the widget and places it.
    virtual QWidget* videoView() = 0;
    virtual QCoro::Task<> switchCamera() = 0;
    // Leaves the room; no event is sent afterwards.
    virtual QCoro::Task<> dispose() = 0;
    // True when this build can show no live video at all (said on the screen).
    virtual bool videoUnavailableHere() const { return true; }
    ReelLiveMediaEvents& events() { return events_; }

protected:
    ReelLiveMediaEvents events_;
};

// "dev" and tests: joins at once, sends nowhere, no video.
class InertReelLiveMedia : public ReelLiveMedia {
public:
    QCoro::Task<> connect(QString url, QString token, bool publish) override;
    QCoro::Task<> send(json::Object message) override;
    QWidget* videoView() override { return nullptr; }
    QCoro::Task<> switchCamera() override;
    QCoro::Task<> dispose() override;
};

// Every other environment here: there is no client to join with.
class UnavailableReelLiveMedia : public InertReelLiveMedia {
public:
    QCoro::Task<> connect(QString url, QString token, bool publish) override;
};

// A room a test or scene drives: connects at once or when told, records what is sent,
// delivers payloads as a participant would.
class ScriptedReelLiveMedia : public ReelLiveMedia {
public:
    QCoro::Task<> connect(QString url, QString token, bool publish) override;
    QCoro::Task<> send(json::Object message) override;
    QWidget* videoView() override;
    QCoro::Task<> switchCamera() override;
    QCoro::Task<> dispose() override;
    bool videoUnavailableHere() const override { return false; }

    // Ends a deferred connect.
    void finishConnect(bool ok);
    // A payload from another participant.
    void deliver(const QByteArray& payload, const QString& identity, const QString& name);

    bool deferConnect = false;
    bool failConnect = false;
    bool hasVideo = false;
    bool connected = false;
    bool disposed = false;
    bool published = false;
    int cameraSwitches = 0;
    std::vector<json::Object> sent;

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
};

using ReelLiveMediaFactory = std::function<std::shared_ptr<ReelLiveMedia>()>;

extern const di::Provider<ReelLiveMediaFactory> reelLiveMediaFactoryProvider;
