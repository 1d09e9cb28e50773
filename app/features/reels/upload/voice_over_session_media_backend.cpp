// The Qt Multimedia recorder of the reels' voice-over (the on-demand media library).
#include "app/features/reels/upload/voice_over_session.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoroSignal>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/core/loader/on_demand_library.h"

namespace {

// Wires microphone input and file recorder through one capture session. Errors that come after
// start() has returned reach the session through failed().
class QtVoiceRecorder : public ReelVoiceRecorder {
public:
    QtVoiceRecorder() {
        session_.setAudioInput(&input_);
        session_.setRecorder(&recorder_);
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        recorder_.setMediaFormat(format);
        recorder_.setAudioBitRate(128000);
        recorder_.setAudioSampleRate(44100);
        recorder_.setAudioChannelCount(2);
        recorder_.setQuality(QMediaRecorder::HighQuality);
        connect(&recorder_, &QMediaRecorder::errorOccurred, this, [this] { Q_EMIT failed(); });
    }
    bool mayRecord() override { return !QMediaDevices::audioInputs().isEmpty(); }
    bool start(const QString& path) override {
        recorder_.setOutputLocation(QUrl::fromLocalFile(path));
        recorder_.record();
        // Catches only failures known at once, such as an error already set or a recorder that
        // stayed stopped.
        return recorder_.error() == QMediaRecorder::NoError && recorder_.recorderState() != QMediaRecorder::StoppedState;
    }
    QCoro::Task<std::optional<QString>> stop() override {
        QPointer<QtVoiceRecorder> self(this);
        if (recorder_.recorderState() != QMediaRecorder::StoppedState) {
            // One timer serves as both signal and time limit: reaching the stopped state restarts
            // it with 0 ms, otherwise it fires after five seconds.
            auto* latch = new QTimer(this);
            latch->setSingleShot(true);
            connect(&recorder_, &QMediaRecorder::recorderStateChanged, latch, [latch](QMediaRecorder::RecorderState s) {
                if (s == QMediaRecorder::StoppedState) latch->start(0);
            });
            // Armed before stop(), because the state may change inside that call; arming it
            // afterwards would replace the 0 ms and wait the full five seconds.
            latch->start(5000);
            recorder_.stop();
            co_await qCoro(latch, &QTimer::timeout);
            // The latch is a child of this object and goes with it, so neither is touched once the
            // object is gone.
            if (!self) co_return std::nullopt;
            latch->deleteLater();
        }
        const QString file = recorder_.actualLocation().toLocalFile();
        // After a timeout the same test decides: a file that exists is still returned.
        if (file.isEmpty() || !QFileInfo(file).isFile()) co_return std::nullopt;
        co_return file;
    }

private:
    QMediaCaptureSession session_;
    QAudioInput input_;
    QMediaRecorder recorder_;
};

}  // namespace

// The name must match the string in createQtVoiceRecorder(), and the caller owns the object.
APP_ON_DEMAND_EXPORT ReelVoiceRecorder* appMediaReelVoiceRecorder() { return new QtVoiceRecorder; }
