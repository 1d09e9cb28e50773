/*
 * Records a voice note through the device into a private file and turns that file into bytes in
 * memory. start() checks for a microphone, creates the file and notes its path and start time;
 * stop() consumes both and builds the note, while cancel() drops both. A note can only come from a
 * stop() that follows a successful start(), and the noted path is what lets a later step find the
 * file to delete.
 */
#include "app/features/chat/presentation/media/chat_voice_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

RecordChatVoiceRecorder::RecordChatVoiceRecorder(std::shared_ptr<ChatAudioRecorderDevice> device,
                                                 std::shared_ptr<platform::PrivateFiles> files, std::function<qint64()> clockUs)
    : device_(std::move(device)), files_(std::move(files)), clockUs_(std::move(clockUs)) {
    // The fallback clock counts whole milliseconds scaled by 1000, so it is no finer than a
    // millisecond.
    if (!clockUs_) clockUs_ = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };
}

void RecordChatVoiceRecorder::removeFile(const QString& path) const {
    // Deleting is best effort: an exception from here would replace the result start() or stop()
    // is about to return. A path outside the private folder, which the device may report, goes
    // through the plain remove.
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
        // A path still noted belongs to a recording that was neither stopped nor cancelled; once
        // overwritten, nothing would know that file.
        if (path_) removeFile(*path_);
        // Noted before the device starts, so that a throw from its start leaves the path for the
        // cleanup below.
        path_ = path;
        auto begin = device_->start(path, ChatRecordingConfig{});
        co_await std::move(begin);
        // Taken once the device has started, so the time it needs to open is not counted in the
        // note.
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
    // Taken out before the first wait, so one start time serves one note at most.
    const std::optional<qint64> started = std::exchange(startUs_, std::nullopt);
    std::optional<QString> path;
    try {
        auto t = device_->stop();
        path = co_await std::move(t);
    } catch (...) {
        path.reset();
    }
    // When the device fails or names no file, whatever it wrote to the noted file is still tried.
    if (!path || path->isEmpty()) path = path_;
    // The noted file goes too when the device reported another one.
    if (path_ && path && *path_ != *path) removeFile(*path_);
    path_.reset();
    if (!path || !started) {
        if (path) removeFile(*path);
        co_return std::nullopt;
    }
    // Microseconds to whole milliseconds, rounded down: a start at 5000000 and a clock of 7345678
    // give 2345.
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
    // Cleared before the wait, so a stop() that comes in meanwhile yields no note.
    startUs_.reset();
    try {
        auto t = device_->cancel();
        co_await std::move(t);
    } catch (...) {
    }
    if (path_) removeFile(*path_);
    path_.reset();
}

std::shared_ptr<ChatAudioRecorderDevice> createQtChatAudioRecorderDevice() {
    return std::shared_ptr<ChatAudioRecorderDevice>(
        loader::onDemandFunction<ChatAudioRecorderDevice*()>(loader::OnDemandLibrary::media, "appMediaChatAudioRecorderDevice")());
}

const di::Provider<std::shared_ptr<ChatVoiceRecorder>> chatVoiceRecorderProvider{
    "chatVoiceRecorderProvider", [](di::Ref& ref) -> std::shared_ptr<ChatVoiceRecorder> {
        return std::make_shared<RecordChatVoiceRecorder>(createQtChatAudioRecorderDevice(), ref.watch(platform::privateFilesProvider));
    }};
