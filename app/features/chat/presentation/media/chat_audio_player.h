#pragma once

// Plays voice notes and audio attachments from their download addresses, one at a time for
// the whole application, and tells its listeners which item plays and where it is.

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"

struct ChatAudioPlayback {
    std::optional<QString> id;
    bool playing = false;
    bool loading = false;
    std::chrono::milliseconds position{0};
    std::optional<std::chrono::milliseconds> duration;

    bool isActive(const QString& other) const { return id && *id == other; }
};

// The platform's audio player.
class ChatAudioPlayerDevice {
public:
    virtual ~ChatAudioPlayerDevice() = default;
    // Completes once the source is ready to play; throws when it cannot be loaded.
    virtual QCoro::Task<> setSource(QUrl url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekToStart() = 0;
    virtual bool completed() const = 0;

    // Reports: playing (and not completed) with the completed flag; position; duration.
    std::function<void(bool playing, bool completed)> onState;
    std::function<void(std::chrono::milliseconds)> onPosition;
    std::function<void(std::chrono::milliseconds)> onDuration;
};

class ChatAudioPlayerService : public std::enable_shared_from_this<ChatAudioPlayerService> {
public:
    using DeviceFactory = std::function<std::shared_ptr<ChatAudioPlayerDevice>()>;
    using UrlLoader = std::function<QCoro::Task<QUrl>()>;

    explicit ChatAudioPlayerService(DeviceFactory factory) : factory_(std::move(factory)) {}
    ~ChatAudioPlayerService();

    const ChatAudioPlayback& playback() const { return state_; }
    int requestCount() const { return requests_; }

    // Never throws. A new item stops the one before it; a late answer of an older request
    // is dropped; a second failure in a row returns the player to rest.
    QCoro::Task<> play(QString id, UrlLoader loadUrl);
    void pause();
    void dispose();
    bool disposed() const { return disposed_; }

    int addListener(std::function<void()> listener);
    void removeListener(int id);

private:
    ChatAudioPlayerDevice* device();
    void publish(ChatAudioPlayback next);
    QCoro::Task<bool> loadOnce(int request, UrlLoader loader);

    DeviceFactory factory_;
    std::shared_ptr<ChatAudioPlayerDevice> device_;
    bool deviceTried_ = false;
    ChatAudioPlayback state_;
    bool disposed_ = false;
    int requests_ = 0;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

// The Qt Multimedia player (the default output device).
std::shared_ptr<ChatAudioPlayerDevice> createQtChatAudioPlayerDevice();

extern const di::Provider<std::shared_ptr<ChatAudioPlayerService>> chatAudioPlayerProvider;
