#pragma once

// Records one voice note at a time from the microphone into a file of the private folder
// and hands back its bytes and duration; the file goes in every case.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/platform/private_files.h"

// The container and codec a recording is made in.
struct ChatRecordingFormat {
    QString extension = QStringLiteral("m4a");
    QString mime = QStringLiteral("audio/mp4");
};

struct ChatRecordingConfig {
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 1;
    // Automatic gain, echo cancellation and noise suppression stay off.
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// The platform's microphone recorder.
class ChatAudioRecorderDevice {
public:
    virtual ~ChatAudioRecorderDevice() = default;
    // On this desktop "permission" means a microphone exists.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // The format this device records in (AAC in MP4 where an encoder exists).
    virtual ChatRecordingFormat format() const = 0;
    // Throws when recording cannot start.
    virtual QCoro::Task<> start(QString path, ChatRecordingConfig config) = 0;
    // The finished file's path, or nothing.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    virtual QCoro::Task<> cancel() = 0;
};

class ChatVoiceRecorder {
public:
    virtual ~ChatVoiceRecorder() = default;
    virtual QCoro::Task<ChatVoiceRecorderStart> start() = 0;
    virtual QCoro::Task<std::optional<ChatVoiceNote>> stop() = 0;
    virtual QCoro::Task<> cancel() = 0;
};

class RecordChatVoiceRecorder : public ChatVoiceRecorder {
public:
    // `clockUs`: microseconds since the epoch.
    RecordChatVoiceRecorder(std::shared_ptr<ChatAudioRecorderDevice> device, std::shared_ptr<platform::PrivateFiles> files,
                            std::function<qint64()> clockUs = {});

    QCoro::Task<ChatVoiceRecorderStart> start() override;
    QCoro::Task<std::optional<ChatVoiceNote>> stop() override;
    QCoro::Task<> cancel() override;

    std::optional<QString> notedPath() const { return path_; }

private:
    void removeFile(const QString& path) const;

    std::shared_ptr<ChatAudioRecorderDevice> device_;
    std::shared_ptr<platform::PrivateFiles> files_;
    std::function<qint64()> clockUs_;
    std::optional<QString> path_;
    std::optional<qint64> startUs_;
};

// The Qt Multimedia recorder (the default input device).
std::shared_ptr<ChatAudioRecorderDevice> createQtChatAudioRecorderDevice();

extern const di::Provider<std::shared_ptr<ChatVoiceRecorder>> chatVoiceRecorderProvider;
