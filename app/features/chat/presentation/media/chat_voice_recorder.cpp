#include "app/features/chat/presentation/media/chat_voice_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

RecordChatVoiceRecorder::RecordChatVoiceRecorder(std::shared_ptr<ChatAudioRecorderDevice> device,
                                                 std::shared_ptr<platform::PrivateFiles> files, std::function<qint64()> clockUs)
    : device_(std::move(device)), files_(std::move(files)), clockUs_(std::move(clockUs)) {
    if (!clockUs_) clockUs_ = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };
}

void RecordChatVoiceRecorder::removeFile(const QString& path) const {
    try {
        if (files_ && files_->contains(path)) files_->remove(path);
        else QFile::remove(path);
    } catch (...) {
    }
}

QCoro::Task<ChatVoiceRecorderStart> RecordChatVoiceRecorder::start() {
    try {
        auto ask = device_->hasPermission();
        const bool granted = co_await std::move(ask);
        if (!granted) co_return ChatVoiceRecorderStart::permissionDenied;
        const ChatRecordingFormat format = device_->format();
        // An owner-only folder of its own, and the file created exclusively (0600) before the
        // recorder writes into it.
        const QString folder = files_->makeFolder(QStringLiteral("corvel_voice_"));
        const QString name = QStringLiteral("corvel_voice_") + QString::number(clockUs_()) + QLatin1Char('.') + format.extension;
        const QString path = files_->writeFile(folder, name, QByteArray());
        if (path_) removeFile(*path_);
        path_ = path;
        auto begin = device_->start(path, ChatRecordingConfig{});
        co_await std::move(begin);
        startUs_ = clockUs_();
        co_return ChatVoiceRecorderStart::recording;
    } catch (...) {
    }
    if (path_) removeFile(*path_);
    path_.reset();
    startUs_.reset();
    co_return ChatVoiceRecorderStart::failed;
}

QCoro::Task<std::optional<ChatVoiceNote>> RecordChatVoiceRecorder::stop() {
    const std::optional<qint64> started = std::exchange(startUs_, std::nullopt);
    std::optional<QString> path;
    try {
        auto t = device_->stop();
        path = co_await std::move(t);
    } catch (...) {
        path.reset();
    }
    if (!path || path->isEmpty()) path = path_;
    // The noted file goes too when the device reported another one.
    if (path_ && path && *path_ != *path) removeFile(*path_);
    path_.reset();
    if (!path || !started) {
        if (path) removeFile(*path);
        co_return std::nullopt;
    }
    const qint64 durationMs = (clockUs_() - *started) / 1000;
    QFile f(*path);
    if (!f.open(QIODevice::ReadOnly)) {
        removeFile(*path);
        co_return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    removeFile(*path);
    if (bytes.isEmpty()) co_return std::nullopt;
    const ChatRecordingFormat format = device_->format();
    ChatVoiceNote note;
    note.bytes = bytes;
    note.durationMs = durationMs;
    note.filename = QStringLiteral("voice_") + QString::number(*started / 1000) + QLatin1Char('.') + format.extension;
    note.mime = format.mime;
    co_return note;
}

QCoro::Task<> RecordChatVoiceRecorder::cancel() {
    startUs_.reset();
    try {
        auto t = device_->cancel();
        co_await std::move(t);
    } catch (...) {
    }
    if (path_) removeFile(*path_);
    path_.reset();
}

namespace {

// Waits for the recorder to reach `wanted`, an error, or the time limit.
QCoro::Task<bool> recorderAwaitState(QMediaRecorder* recorder, QMediaRecorder::RecorderState wanted, int timeoutMs) {
    QPointer<QMediaRecorder> guard(recorder);
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    while (guard && recorder->recorderState() != wanted && recorder->error() == QMediaRecorder::NoError &&
           QDateTime::currentMSecsSinceEpoch() < deadline) {
        auto changed = qCoro(recorder, &QMediaRecorder::recorderStateChanged, std::chrono::milliseconds(200));
        co_await std::move(changed);
    }
    co_return guard && recorder->recorderState() == wanted;
}

class QtChatAudioRecorderDevice : public ChatAudioRecorderDevice {
public:
    QCoro::Task<bool> hasPermission() override { co_return !QMediaDevices::audioInputs().isEmpty(); }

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
        if (device.isNull()) throw platform::PlatformError(QString::fromLatin1(platform::codes::kNotAvailable));
        reset();
        session_ = std::make_unique<QMediaCaptureSession>();
        input_ = std::make_unique<QAudioInput>(device);
        recorder_ = std::make_unique<QMediaRecorder>();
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
        recorder_->record();
        auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::RecordingState, 3000);
        const bool ok = co_await std::move(wait);
        if (!ok) {
            reset();
            throw platform::PlatformError(QString::fromLatin1(platform::codes::kFailed), QStringLiteral("recorder did not start"));
        }
    }

    QCoro::Task<std::optional<QString>> stop() override {
        if (!recorder_) co_return std::nullopt;
        recorder_->stop();
        auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::StoppedState, 3000);
        co_await std::move(wait);
        const QString path = recorder_ ? recorder_->actualLocation().toLocalFile() : QString();
        reset();
        if (path.isEmpty()) co_return std::nullopt;
        co_return path;
    }

    QCoro::Task<> cancel() override {
        if (recorder_) {
            recorder_->stop();
            auto wait = recorderAwaitState(recorder_.get(), QMediaRecorder::StoppedState, 3000);
            co_await std::move(wait);
        }
        reset();
    }

private:
    void reset() {
        recorder_.reset();
        input_.reset();
        session_.reset();
    }
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QAudioInput> input_;
    std::unique_ptr<QMediaRecorder> recorder_;
};

}  // namespace

std::shared_ptr<ChatAudioRecorderDevice> createQtChatAudioRecorderDevice() { return std::make_shared<QtChatAudioRecorderDevice>(); }

const di::Provider<std::shared_ptr<ChatVoiceRecorder>> chatVoiceRecorderProvider{
    "chatVoiceRecorderProvider", [](di::Ref& ref) -> std::shared_ptr<ChatVoiceRecorder> {
        return std::make_shared<RecordChatVoiceRecorder>(createQtChatAudioRecorderDevice(), ref.watch(platform::privateFilesProvider));
    }};
