#pragma once

// The voice-over take, without widgets: the member's clip replays muted from the start of
// the stretch while the microphone records; a ticker follows the clip and ends the take at
// the end of the stretch or when the clip stops. Takes are files in the private folder; a
// take that is not handed on is removed when it is replaced or the screen closes.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/platform/network_video_player.h"
#include "app/platform/private_files.h"

// The microphone. AAC-LC at 128 kbit/s, 44.1 kHz, two channels, in MPEG-4.
class ReelVoiceRecorder : public QObject {
    Q_OBJECT
public:
    ~ReelVoiceRecorder() override = default;
    // Whether a microphone may be used (the desktop has no permission prompt: an input
    // device must exist).
    virtual bool mayRecord() = 0;
    // False when recording could not start.
    virtual bool start(const QString& path) = 0;
    // The file written, or nothing.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
Q_SIGNALS:
    void failed();
};

// Qt Multimedia's recorder. Gain, echo and noise processing are the system's: Qt offers no
// way to turn them off.
std::shared_ptr<ReelVoiceRecorder> createQtVoiceRecorder();

using ReelVoiceRecorderFactory = std::function<std::shared_ptr<ReelVoiceRecorder>()>;
extern const di::Provider<ReelVoiceRecorderFactory> reelVoiceRecorderFactoryProvider;

class VoiceOverSession : public std::enable_shared_from_this<VoiceOverSession> {
public:
    VoiceOverSession(std::unique_ptr<platform::NetworkVideoPlayer> clip, std::shared_ptr<ReelVoiceRecorder> recorder,
                     std::shared_ptr<ReelTimers> timers, std::shared_ptr<platform::PrivateFiles> files, qint64 startSecond,
                     qint64 endSecond);
    // Cancels the ticker, abandons a running take and removes a take nobody took.
    ~VoiceOverSession();

    // Opens the clip (muted, at the start second); `ready` follows.
    void open();
    QCoro::Task<> startTake();
    QCoro::Task<> stopTake();
    void tick();
    // Hands the recorded take on; it is then the caller's to remove.
    std::optional<QString> accept();

    bool ready() const { return ready_; }
    bool recording() const { return recording_; }
    const std::optional<QString>& recorded() const { return recorded_; }
    qint64 elapsed() const { return elapsed_; }
    qint64 length() const { return length_; }
    const std::optional<QString>& error() const { return error_; }
    platform::NetworkVideoPlayer* clip() const { return clip_.get(); }

    std::function<void()> onChanged;

private:
    void changed();
    void abandon(const QString& message);

    std::unique_ptr<platform::NetworkVideoPlayer> clip_;
    std::shared_ptr<ReelVoiceRecorder> recorder_;
    std::shared_ptr<ReelTimers> timers_;
    std::shared_ptr<platform::PrivateFiles> files_;
    qint64 start_;
    qint64 length_;
    bool ready_ = false;
    bool recording_ = false;
    bool stopping_ = false;
    std::optional<QString> recorded_;
    std::optional<QString> takePath_;
    qint64 elapsed_ = 0;
    std::optional<QString> error_;
    std::unique_ptr<ReelTimer> ticker_;
    QMetaObject::Connection clipFailed_, recorderFailed_, clipReady_;
};
