// The Qt Multimedia recorder behind the chat's voice notes (the on-demand media library).
#include "app/features/chat/presentation/media/chat_voice_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QDateTime>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "app/core/async/signal_within.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_error.h"

namespace {

// Waits for the recorder to reach `wanted`, an error, or the time limit.
QCoro::Task<bool> recorderAwaitState(QMediaRecorder* recorder, QMediaRecorder::RecorderState wanted, int timeoutMs) {
    // Becomes null if the recorder is destroyed during a wait; it is tested before the raw pointer
    // is used again.
    QPointer<QMediaRecorder> guard(recorder);
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    while (guard && recorder->recorderState() != wanted && recorder->error() == QMediaRecorder::NoError &&
           QDateTime::currentMSecsSinceEpoch() < deadline) {
        // Each wait is limited to 200 ms because an error or the deadline need not come with a
        // state change; the loop then looks at both again. A recorder already in the wanted state
        // is never waited for.
        async::SignalWithin changed(recorder, &QMediaRecorder::recorderStateChanged, std::chrono::milliseconds(200));
        co_await changed;
    }
    // The state alone decides the answer, so a timeout gives false, and so does a recorder that
    // has gone.
    co_return guard && recorder->recorderState() == wanted;
}

// Holds at most one capture session. A non-null recorder_ marks a recording not yet torn down,
// which is why stop() and cancel() test it first and every way out of them ends in reset().
class QtChatAudioRecorderDevice : public ChatAudioRecorderDevice {
public:
    QCoro::Task<bool> hasPermission() override { co_return !QMediaDevices::audioInputs().isEmpty(); }

    // Container and codec are tested as a pair, and the first pair that can be encoded wins.
    // start() picks its settings by the mime given here, so a new format needs a branch there too.
    ChatRecordingFormat format() const override {
        // AAC-LC in MP4 where an encoder exists; otherwise Opus in Ogg, then plain WAV.
        QMediaFormat mp4(QMediaFormat::MPEG4);
        mp4.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        if (mp4.isSupported(QMediaFormat::Encode)) return {QStringLiteral("m4a"), QStringLiteral("audio/mp4")};
        QMediaFormat ogg(QMediaFormat::Ogg);
        ogg.setAudioCodec(QMediaFormat::AudioCodec::Opus);
        if (ogg.isSupported(QMediaFormat::Encode)) return {QStringLiteral("ogg"), QStringLiteral("audio/ogg")};
        return {QStringLiteral("wav"), QStringLiteral("audio/wav")};
    }

    QCoro::Task<> start(QString path, ChatRecordingConfig config) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        // Checked before reset(), so a missing input leaves the current session as it was.
        if (device.isNull()) throw platform::PlatformError(QString::fromLatin1(platform::codes::kNotAvailable));
        reset();
        session_ = std::make_unique<QMediaCaptureSession>();
        input_ = std::make_unique<QAudioInput>(device);
        recorder_ = std::make_unique<QMediaRecorder>();
        // The session only refers to the input and the recorder and does not own them, so this
        // object keeps all three.
        session_->setAudioInput(input_.get());
        session_->setRecorder(recorder_.get());
        const ChatRecordingFormat f = format();
        QMediaFormat mf;
        if (f.mime == QLatin1String("audio/mp4")) {
            mf.setFileFormat(QMediaFormat::MPEG4);
            mf.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        } else if (f.mime == QLatin1String("audio/ogg")) {
            mf.setFileFormat(QMediaFormat::Ogg);
            mf.setAudioCodec(QMediaFormat::AudioCodec::Opus);
        } else {
            mf.setFileFormat(QMediaFormat::Wave);
            mf.setAudioCodec(QMediaFormat::AudioCodec::Wave);
        }
        recorder_->setMediaFormat(mf);
        recorder_->setAudioBitRate(config.bitRate);
        recorder_->setAudioSampleRate(config.sampleRate);
        recorder_->setAudioChannelCount(config.channels);
        recorder_->setQuality(QMediaRecorder::HighQuality);
        recorder_->setOutputLocation(QUrl::fromLocalFile(path));
        // record() only asks for the start; whether it worked shows later in the state or the
        // error, hence the wait.
        recorder_->record();
        auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::RecordingState, 3000);
        const bool ok = co_await std::move(wait);
        if (!ok) {
            // Torn down before the throw, so a later stop() finds no recorder and answers with
            // nothing.
            reset();
            throw platform::PlatformError(QString::fromLatin1(platform::codes::kFailed), QStringLiteral("recorder did not start"));
        }
    }

    QCoro::Task<std::optional<QString>> stop() override {
        if (!recorder_) co_return std::nullopt;
        recorder_->stop();
        auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::StoppedState, 3000);
        // Gives the recorder time to finish the container before the file is read. The result is
        // not used: after 3 seconds the path is taken whatever the state.
        co_await std::move(wait);
        // Read before reset() destroys the recorder, and tested again because a reset may have
        // happened during the wait.
        const QString path = recorder_ ? recorder_->actualLocation().toLocalFile() : QString();
        reset();
        if (path.isEmpty()) co_return std::nullopt;
        co_return path;
    }

    QCoro::Task<> cancel() override {
        if (recorder_) {
            // The file stays on disk here; RecordChatVoiceRecorder::cancel() deletes it
            // afterwards.
            recorder_->stop();
            auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::StoppedState, 3000);
            co_await std::move(wait);
        }
        reset();
    }

private:
    void reset() {
        // The session goes last because it still points at the other two. The order of the members
        // below gives the destructor the same sequence.
        recorder_.reset();
        input_.reset();
        session_.reset();
    }
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QAudioInput> input_;
    std::unique_ptr<QMediaRecorder> recorder_;
};

}  // namespace

// Hands over a raw owning pointer; createQtChatAudioRecorderDevice() wraps it in a shared_ptr at
// once.
APP_ON_DEMAND_EXPORT ChatAudioRecorderDevice* appMediaChatAudioRecorderDevice() { return new QtChatAudioRecorderDevice; }
