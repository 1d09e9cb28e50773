/*
 * Readies report videos for a chat and sends report attachments one by one. A picked or recorded
 * video goes through the same preparation: its length is checked, it is compressed, and the result
 * is read into memory as a PickedAttachment. Sending then asks the chat repository for an upload
 * intent, uploads the bytes and posts a message that names the uploaded object. Preparation
 * reports failure by throwing a coded exception, while sending collects the indices of what failed
 * and carries on.
 */
#include "app/features/experts/data/expert_report_media.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/platform/platform_providers.h"

namespace experts {

// The base class is built before code_, so the message copies the code first and only then is the
// code moved into the member.
ExpertReportMediaException::ExpertReportMediaException(QString code)
    : std::runtime_error(("ExpertReportMediaException(" + code + ")").toStdString()), code_(std::move(code)) {}

QString ExpertReportMediaException::text() const { return QStringLiteral("ExpertReportMediaException(") + code_ + QLatin1Char(')'); }

namespace {

ExpertReportMediaException expertReportMediaFailed() { return ExpertReportMediaException(QStringLiteral("attachment_failed")); }

}  // namespace

// Sends strictly in sequence and returns the indices that failed, in ascending order; an empty
// result means nothing failed. With three attachments of which the second fails, the result is {1}
// and the third is still sent. The parameters are taken by value because the coroutine uses them
// after it suspends.
QCoro::Task<std::vector<int>> sendReportMediaEach(std::shared_ptr<ChatRepository> chat, QString conversationId,
                                                  std::vector<PickedAttachment> attachments, ReportMediaProgress onProgress) {
    std::vector<int> failed;
    const auto report = [&onProgress](int index, double fraction) {
        if (onProgress) onProgress(index, fraction);
    };
    for (int i = 0; i < int(attachments.size()); ++i) {
        const PickedAttachment& a = attachments[size_t(i)];
        try {
            report(i, 0.0);
            // Thrown inside the try, so a missing repository marks each attachment as failed
            // instead of ending the whole call.
            if (!chat) throw expertReportMediaFailed();
            auto intentTask = chat->createUploadIntent(conversationId, a.byteSize, a.filename, a.kind, a.mime);
            const ChatAttachmentUploadIntent intent = co_await std::move(intentTask);
            // Captures copies of the callback and the index, so it does not lean on this loop's
            // variables. 3 of 12 bytes gives 0.25; an unknown or zero total gives 0.0 rather than
            // a division by zero.
            TransferProgress sent = [onProgress, i](qint64 done, qint64 total) {
                if (onProgress) onProgress(i, total > 0 ? double(done) / double(total) : 0.0);
            };
            auto upload = chat->uploadAttachmentBytes(intent.uploadUrl, a.bytes, a.mime, sent);
            co_await std::move(upload);
            // A duration is passed on for audio only; a video goes out without one even if the
            // attachment carries it.
            const std::optional<qint64> duration = a.kind == ChatMessageType::audio ? a.durationMs : std::nullopt;
            // Posted only after the upload has finished, since the message refers to the bytes by
            // the intent's object key.
            auto post = chat->sendAttachmentMessage(conversationId, a.byteSize, duration, a.filename, a.kind, a.mime,
                                                    intent.objectKey, std::nullopt);
            co_await std::move(post);
            report(i, 1.0);
        } catch (...) {
            // Counted, not retried here: the caller keeps what is left.
            failed.push_back(i);
        }
    }
    co_return failed;
}

// For callers that need only the number of failures, not which attachments to keep.
QCoro::Task<int> sendReportMedia(std::shared_ptr<ChatRepository> chat, QString conversationId, std::vector<PickedAttachment> attachments,
                                 ReportMediaProgress onProgress) {
    auto each = sendReportMediaEach(std::move(chat), std::move(conversationId), std::move(attachments), std::move(onProgress));
    const std::vector<int> failed = co_await std::move(each);
    co_return int(failed.size());
}

// The camera comes as a factory so that it is made at the first recording, not here. An empty
// clock falls back to the system time.
CompressingReportVideoSource::CompressingReportVideoSource(std::shared_ptr<platform::FilePicker> files,
                                                           std::function<std::shared_ptr<platform::CameraCapture>()> camera,
                                                           std::shared_ptr<platform::VideoCompressor> compressor,
                                                           std::shared_ptr<platform::PrivateFiles> privateFiles,
                                                           std::function<qint64()> clockMs)
    : files_(std::move(files)),
      cameraFactory_(std::move(camera)),
      compressor_(std::move(compressor)),
      privateFiles_(std::move(privateFiles)),
      clockMs_(clockMs ? std::move(clockMs) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

// An empty path marks a video the user picked, which must stay where it is.
void CompressingReportVideoSource::removeRecording(const QString& path) const {
    // Only the camera's own file, which lives in the private folder; failures do not matter.
    if (!path.isEmpty() && privateFiles_) privateFiles_->remove(path);
}

QCoro::Task<std::optional<PickedAttachment>> CompressingReportVideoSource::pickVideo(QWidget* context,
                                                                                    std::function<void(double)> onProgress) {
    QList<platform::PickedFile> picked;
    try {
        platform::PickRequest request;
        request.kind = platform::PickKind::videos;
        // Only the path is needed here: the bytes are read later, from the compressed copy.
        request.readBytes = false;
        auto pick = files_->pickFiles(context, request);
        picked = co_await std::move(pick);
    } catch (...) {
        throw expertReportMediaFailed();
    }
    // A dismissed picker is not a failure, so it gives none instead of throwing.
    if (picked.isEmpty()) co_return std::nullopt;
    auto prepared = prepare(picked.first().path, false, std::move(onProgress));
    co_return co_await std::move(prepared);
}

QCoro::Task<std::optional<PickedAttachment>> CompressingReportVideoSource::recordVideo(QWidget* context,
                                                                                      std::function<void(double)> onProgress) {
    std::optional<platform::CapturedMedia> captured;
    try {
        // The camera is kept for later recordings. If the factory returns null, nothing is stored
        // and the next attempt asks it again.
        if (!camera_ && cameraFactory_) camera_ = cameraFactory_();
        if (!camera_) throw expertReportMediaFailed();
        auto capture = camera_->captureVideo(context, platform::VideoOptions{int(kReportVideoPickLimitMs)});
        captured = co_await std::move(capture);
    } catch (...) {
        // No camera on this desktop, or the capture failed.
        throw expertReportMediaFailed();
    }
    if (!captured) co_return std::nullopt;
    auto prepared = prepare(captured->path, true, std::move(onProgress));
    co_return co_await std::move(prepared);
}

// Shared by both sources. `recording` decides ownership: a recorded file is removed on success and
// on failure alike, a picked one is left alone.
QCoro::Task<std::optional<PickedAttachment>> CompressingReportVideoSource::prepare(QString path, bool recording,
                                                                                  std::function<void(double)> onProgress) {
    const QString recordingPath = recording ? path : QString();
    std::shared_ptr<platform::VideoCompressor> compressor = compressor_;
    try {
        if (!compressor) throw expertReportMediaFailed();
        auto probe = compressor->mediaInfo(path);
        const std::optional<platform::VideoMediaInfo> info = co_await std::move(probe);
        // An unknown duration passes. The finite check comes first because llround has no defined
        // result for NaN or infinity. The limit itself is allowed: 0.4 ms over rounds down and
        // passes, 0.5 ms over rounds up and is refused.
        if (info && info->durationMs && std::isfinite(*info->durationMs) && std::llround(*info->durationMs) > kReportVideoLengthLimitMs)
            throw ExpertReportMediaException(QStringLiteral("video_too_long"));

        auto compress = compressor->compress(path, platform::VideoPreset::box640x480, onProgress);
        const std::optional<QString> output = co_await std::move(compress);
        if (!output) throw expertReportMediaFailed();
        QByteArray bytes;
        {
            QFile f(*output);
            const bool read = f.open(QIODevice::ReadOnly);
            if (read) bytes = f.readAll();
            // Closed before removal, as Windows does not delete a file that is still open.
            f.close();
            // The compressor's own file (and its folder), as soon as the bytes are in memory.
            if (!privateFiles_ || !privateFiles_->remove(*output)) QFile::remove(*output);
            // Checked after the removal, so an output that could not be opened is deleted too.
            if (!read) throw expertReportMediaFailed();
        }
        // The limit applies to the compressed size, so a large original may still pass.
        if (!ChatAttachmentPolicy::isSizeAllowed(ChatMessageType::video, bytes.size()))
            throw ExpertReportMediaException(QStringLiteral("attachment_too_large"));
        PickedAttachment a;
        a.kind = ChatMessageType::video;
        a.filename = QStringLiteral("report_") + QString::number(clockMs_()) + QStringLiteral(".mp4");
        a.mime = QStringLiteral("video/mp4");
        // Taken before the move below, which leaves `bytes` without its content.
        a.byteSize = bytes.size();
        a.bytes = std::move(bytes);
        removeRecording(recordingPath);
        co_return a;
    } catch (const ExpertReportMediaException&) {
        // Keeps the specific code, such as video_too_long, which the general handler below would
        // turn into attachment_failed.
        removeRecording(recordingPath);
        throw;
    } catch (...) {
        removeRecording(recordingPath);
        throw expertReportMediaFailed();
    }
}

const di::Provider<std::shared_ptr<ExpertReportVideoSource>> expertReportVideoSourceProvider{
    "expertReportVideoSourceProvider", [](di::Ref& ref) -> std::shared_ptr<ExpertReportVideoSource> {
        // The lambda outlives this call, so it holds the container rather than `ref`; the
        // container must still exist when the first recording starts.
        di::ProviderContainer* c = &ref.container();
        return std::make_shared<CompressingReportVideoSource>(
            ref.watch(platform::filePickerProvider), [c] { return c->read(platform::cameraCaptureProvider); },
            ref.watch(platform::videoCompressorProvider), ref.watch(platform::privateFilesProvider));
    }};

}  // namespace experts
