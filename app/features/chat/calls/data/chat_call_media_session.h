#pragma once

// The media leg of a call: joining the call's media room with the address and token the
// call API hands out, publishing the microphone (and the camera for video), following the
// other party and giving the call screens video views. The controller makes one session per
// call through the factory, drives it and disposes it when the call ends.
//
// This desktop has no client library for the media server: "dev" and tests get an inert
// session (connects at once, no remote party, no views); the backend environments get one
// whose connect fails with "call_media_failed", so a call there ends with the service text.

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_streams.h"

class QWidget;

struct ChatCallMediaChange {};

class ChatCallMediaSession {
public:
    virtual ~ChatCallMediaSession() = default;
    // Joins the room and starts publishing; fails when joining or publishing fails.
    virtual QCoro::Task<> connect(QString url, QString token, bool video) = 0;
    // The rest swallow their own errors.
    virtual QCoro::Task<> setMicrophoneEnabled(bool enabled) = 0;
    virtual QCoro::Task<> setSpeakerphoneOn(bool on) = 0;
    virtual QCoro::Task<> setCameraEnabled(bool enabled) = 0;
    virtual QCoro::Task<> switchCamera() = 0;
    virtual bool remoteJoined() const = 0;
    virtual bool remoteHasVideo() const = 0;
    // Fires whenever the remote side or the local camera changed; never after dispose.
    virtual EventStream<ChatCallMediaChange>& remoteChanged() = 0;
    // New live views, or nullptr when there is nothing to show.
    virtual QWidget* localVideoView(QWidget* parent) = 0;
    virtual QWidget* remoteVideoView(QWidget* parent) = 0;
    // Leaves the room and releases everything; later calls do nothing.
    virtual QCoro::Task<> dispose() = 0;
};

class ChatCallMediaSessionFactory {
public:
    virtual ~ChatCallMediaSessionFactory() = default;
    virtual std::shared_ptr<ChatCallMediaSession> create() const = 0;
};

class InertChatCallMediaSession : public ChatCallMediaSession {
public:
    QCoro::Task<> connect(QString url, QString token, bool video) override;
    QCoro::Task<> setMicrophoneEnabled(bool enabled) override;
    QCoro::Task<> setSpeakerphoneOn(bool on) override;
    QCoro::Task<> setCameraEnabled(bool enabled) override;
    QCoro::Task<> switchCamera() override;
    bool remoteJoined() const override { return false; }
    bool remoteHasVideo() const override { return false; }
    EventStream<ChatCallMediaChange>& remoteChanged() override { return changes_; }
    QWidget* localVideoView(QWidget*) override { return nullptr; }
    QWidget* remoteVideoView(QWidget*) override { return nullptr; }
    QCoro::Task<> dispose() override;

private:
    EventStream<ChatCallMediaChange> changes_;
};

// Stands where the media server's client would be: joining always fails.
class UnavailableChatCallMediaSession : public InertChatCallMediaSession {
public:
    QCoro::Task<> connect(QString url, QString token, bool video) override;
};

class InertChatCallMediaSessionFactory : public ChatCallMediaSessionFactory {
public:
    std::shared_ptr<ChatCallMediaSession> create() const override { return std::make_shared<InertChatCallMediaSession>(); }
};

class UnavailableChatCallMediaSessionFactory : public ChatCallMediaSessionFactory {
public:
    std::shared_ptr<ChatCallMediaSession> create() const override {
        return std::make_shared<UnavailableChatCallMediaSession>();
    }
};

// The backend environments ("staging", "prod") get the unavailable session, the rest the inert one.
std::shared_ptr<ChatCallMediaSessionFactory> buildChatCallMediaFactory(di::Ref& ref);

extern const di::Provider<std::shared_ptr<ChatCallMediaSessionFactory>> chatCallMediaFactoryProvider;
