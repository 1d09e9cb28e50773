#pragma once

// The device side of chat attachments: whatever the user chooses (a file from disk, a
// camera capture, dropped or shared bytes) becomes one checked PickedAttachment, pictures
// re-encoded on the way; and a downloaded attachment is opened with the system's handler.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/system_opener.h"

class QWidget;

struct CompressedChatImage {
    QByteArray bytes;
    QString mime;
    QString filename;
};

// The size a picture is re-encoded to: the longer side at most 1600 pixels, never larger
// than the picture; a square counts as landscape. An invalid input gives an invalid size.
QSize chatImageTargetSize(QSize source);
// "photo.heic" -> "photo.jpg", ".hidden" -> ".hidden.jpg", "scan" -> "scan.jpg".
QString chatJpegNameFor(const QString& name);

class ChatImageCompressor {
public:
    virtual ~ChatImageCompressor() = default;
    // Never throws: any failure, or a re-encoding that is not smaller, gives the input back.
    virtual CompressedChatImage compress(const QByteArray& bytes, const QString& filename, const QString& mime) const = 0;
};

class JpegChatImageCompressor : public ChatImageCompressor {
public:
    static constexpr int kJpegQuality = 82;
    explicit JpegChatImageCompressor(std::shared_ptr<platform::ImageEncoder> encoder) : encoder_(std::move(encoder)) {}
    CompressedChatImage compress(const QByteArray& bytes, const QString& filename, const QString& mime) const override;

private:
    std::shared_ptr<platform::ImageEncoder> encoder_;
};

// Every operation throws ChatAttachmentException; a cancelled pick gives nothing.
class ChatAttachmentPicker {
public:
    virtual ~ChatAttachmentPicker() = default;
    virtual QCoro::Task<std::optional<PickedAttachment>> pickImage(QWidget* context) = 0;
    virtual QCoro::Task<std::optional<PickedAttachment>> pickGalleryMedia(QWidget* context) = 0;
    virtual QCoro::Task<std::optional<PickedAttachment>> pickDocument(QWidget* context) = 0;
    virtual QCoro::Task<std::optional<PickedAttachment>> pickCamera(QWidget* context) = 0;
    virtual QCoro::Task<std::optional<PickedAttachment>> pickVideoCamera(QWidget* context) = 0;
    virtual QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime) = 0;
};

class FilePickerChatAttachmentPicker : public ChatAttachmentPicker {
public:
    FilePickerChatAttachmentPicker(std::shared_ptr<ChatImageCompressor> compressor, std::shared_ptr<platform::FilePicker> files,
                                   std::function<std::shared_ptr<platform::CameraCapture>()> cameraFactory);

    QCoro::Task<std::optional<PickedAttachment>> pickImage(QWidget* context) override;
    QCoro::Task<std::optional<PickedAttachment>> pickGalleryMedia(QWidget* context) override;
    QCoro::Task<std::optional<PickedAttachment>> pickDocument(QWidget* context) override;
    QCoro::Task<std::optional<PickedAttachment>> pickCamera(QWidget* context) override;
    QCoro::Task<std::optional<PickedAttachment>> pickVideoCamera(QWidget* context) override;
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime) override;

    // The steps after the dialog, public for tests.
    PickedAttachment finishDiskFile(platform::PickKind kind, const platform::PickedFile& file) const;
    PickedAttachment finishPicture(const QByteArray& bytes, const QString& name, const QString& mime) const;
    static PickedAttachment finishVideo(const QByteArray& bytes, const QString& name, const QString& mime);

private:
    QCoro::Task<std::optional<PickedAttachment>> pickFromDisk(QWidget* context, platform::PickKind kind);
    QCoro::Task<std::optional<PickedAttachment>> capture(QWidget* context, bool video);
    std::shared_ptr<platform::CameraCapture> camera();

    std::shared_ptr<ChatImageCompressor> compressor_;
    std::shared_ptr<platform::FilePicker> files_;
    std::function<std::shared_ptr<platform::CameraCapture>()> cameraFactory_;
    std::shared_ptr<platform::CameraCapture> camera_;
};

class ChatAttachmentOpener {
public:
    virtual ~ChatAttachmentOpener() = default;
    // Completes once the system accepted the file; throws "attachment_open_failed".
    virtual QCoro::Task<> openBytes(QWidget* context, QByteArray bytes, QString filename, QString mime) = 0;
};

// Writes into the private folder (owner-only, exclusive create) and opens through the
// platform's opener, so a launcher or script is offered for saving and never run.
class DeviceChatAttachmentOpener : public ChatAttachmentOpener {
public:
    explicit DeviceChatAttachmentOpener(std::shared_ptr<platform::SystemOpener> opener) : opener_(std::move(opener)) {}
    QCoro::Task<> openBytes(QWidget* context, QByteArray bytes, QString filename, QString mime) override;

private:
    std::shared_ptr<platform::SystemOpener> opener_;
};

extern const di::Provider<std::shared_ptr<ChatImageCompressor>> chatImageCompressorProvider;
extern const di::Provider<std::shared_ptr<ChatAttachmentPicker>> chatAttachmentPickerProvider;
extern const di::Provider<std::shared_ptr<ChatAttachmentOpener>> chatAttachmentOpenerProvider;
