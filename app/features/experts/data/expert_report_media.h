#pragma once

// A report's photos, videos and voice notes reach the buyer as ordinary attachments of the
// report's chat, sent one by one after delivery. Videos are prepared first: picked from disk
// or recorded, checked for length, compressed into the 640 x 480 box and read into memory;
// every temporary file goes on every path, a file the user picked never.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/server_refusals.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/private_files.h"
#include "app/platform/video_compressor.h"

class QWidget;

namespace experts {

class ExpertReportMediaException : public std::runtime_error, public CodedError {
public:
    explicit ExpertReportMediaException(QString code);
    QString code() const override { return code_; }
    // "ExpertReportMediaException(<code>)"
    QString text() const;

private:
    QString code_;
};

// Longest video the picker and the camera accept, and the length check's limit (one second
// over, for files whose length reads a little long).
inline constexpr qint64 kReportVideoPickLimitMs = 300000;
inline constexpr qint64 kReportVideoLengthLimitMs = 301000;

using ReportMediaProgress = std::function<void(int index, double fraction)>;

// Sends each attachment in order (intent, upload, message); a failure counts and the next one
// goes on. The indices that did not arrive, in order. Never fails as a whole.
QCoro::Task<std::vector<int>> sendReportMediaEach(std::shared_ptr<ChatRepository> chat, QString conversationId,
                                                  std::vector<PickedAttachment> attachments, ReportMediaProgress onProgress);
// The number of attachments that did not arrive.
QCoro::Task<int> sendReportMedia(std::shared_ptr<ChatRepository> chat, QString conversationId,
                                 std::vector<PickedAttachment> attachments, ReportMediaProgress onProgress);

class ExpertReportVideoSource {
public:
    virtual ~ExpertReportVideoSource() = default;
    // A prepared video, nothing when the user cancelled; throws ExpertReportMediaException.
    // `onProgress` gets the compressor's percentages.
    virtual QCoro::Task<std::optional<PickedAttachment>> pickVideo(QWidget* context, std::function<void(double)> onProgress) = 0;
    virtual QCoro::Task<std::optional<PickedAttachment>> recordVideo(QWidget* context, std::function<void(double)> onProgress) = 0;
};

class CompressingReportVideoSource : public ExpertReportVideoSource {
public:
    // `camera` is asked for on first recording and kept; `clockMs` names the prepared file.
    CompressingReportVideoSource(std::shared_ptr<platform::FilePicker> files,
                                 std::function<std::shared_ptr<platform::CameraCapture>()> camera,
                                 std::shared_ptr<platform::VideoCompressor> compressor, std::shared_ptr<platform::PrivateFiles> privateFiles,
                                 std::function<qint64()> clockMs = {});

    QCoro::Task<std::optional<PickedAttachment>> pickVideo(QWidget* context, std::function<void(double)> onProgress) override;
    QCoro::Task<std::optional<PickedAttachment>> recordVideo(QWidget* context, std::function<void(double)> onProgress) override;

private:
    // The steps after the source gave a file; `recording` is removed on every path.
    QCoro::Task<std::optional<PickedAttachment>> prepare(QString path, bool recording, std::function<void(double)> onProgress);
    void removeRecording(const QString& path) const;

    std::shared_ptr<platform::FilePicker> files_;
    std::function<std::shared_ptr<platform::CameraCapture>()> cameraFactory_;
    std::shared_ptr<platform::CameraCapture> camera_;
    std::shared_ptr<platform::VideoCompressor> compressor_;
    std::shared_ptr<platform::PrivateFiles> privateFiles_;
    std::function<qint64()> clockMs_;
};

extern const di::Provider<std::shared_ptr<ExpertReportVideoSource>> expertReportVideoSourceProvider;

}  // namespace experts
