/*
 * Turns a file from a dialog, a camera capture or shared bytes into a PickedAttachment that met
 * the type and size rules, and hands downloaded bytes to the system's opener. The five pick
 * methods lead to pickFromDisk or capture, while prepareSharedFile starts from bytes it is given.
 * Whatever the route, pictures end in finishPicture and videos in finishVideo; other kinds are
 * checked against the policy where they arrive. Pictures are compressed before they are measured,
 * so the size limit applies to the result. Refusals travel as short codes in a
 * ChatAttachmentException.
 */
#include "app/features/chat/presentation/media/chat_attachment_picker.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

namespace {

// The match is exact and case-sensitive, so "image/PNG" or a type with parameters is not found.
bool pickerIsPictureMime(const QString& mime) {
    static const QStringList s{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),  QStringLiteral("image/webp"),
                               QStringLiteral("image/gif"),  QStringLiteral("image/heic"), QStringLiteral("image/heif")};
    return s.contains(mime);
}
bool pickerIsVideoMime(const QString& mime) {
    static const QStringList s{QStringLiteral("video/mp4"), QStringLiteral("video/webm"), QStringLiteral("video/quicktime"),
                               QStringLiteral("video/3gpp"), QStringLiteral("video/x-matroska")};
    return s.contains(mime);
}

// Being [[noreturn]], it works as a guard: after `if (!mime) pickerThrow(...)` the value is known
// to be set.
[[noreturn]] void pickerThrow(const char* code) { throw ChatAttachmentException(QString::fromLatin1(code)); }

// The text after the last dot, or none.
std::optional<QString> pickerExtensionOf(const QString& name) {
    // A trailing dot gives an empty extension, not none: "a." yields "" while "a" yields nullopt.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    return name.mid(dot + 1);
}

// The last piece of the name split on dots (the whole name without a dot) is tested.
bool pickerDeniedName(const QString& name) {
    const QString last = name.section(QLatin1Char('.'), -1);
    return ChatAttachmentPolicy::isDeniedExtension(last);
}

PickedAttachment pickerMake(ChatMessageType kind, QByteArray bytes, QString name, QString mime) {
    PickedAttachment p;
    p.kind = kind;
    p.filename = std::move(name);
    p.mime = std::move(mime);
    // The size is taken before the next line moves the bytes away.
    p.byteSize = bytes.size();
    p.bytes = std::move(bytes);
    return p;
}

}  // namespace

QSize chatImageTargetSize(QSize source) {
    const qint64 w = source.width(), h = source.height();
    // The default QSize is invalid, which compress() reads as "leave the picture alone".
    if (w <= 0 || h <= 0) return {};
    // std::round rounds half away from zero.
    if (w >= h) {
        // The shorter side follows the ratio, held between 1 and its source length. 4000x3000
        // becomes 1600x1200; for 10000x2 the height rounds to 0 and is raised to 1, giving 1600x1.
        const qint64 tw = std::min<qint64>(w, 1600);
        const qint64 th = std::clamp<qint64>(qint64(std::round(double(tw) * double(h) / double(w))), 1, h);
        return QSize(int(tw), int(th));
    }
    const qint64 th = std::min<qint64>(h, 1600);
    const qint64 tw = std::clamp<qint64>(qint64(std::round(double(th) * double(w) / double(h))), 1, w);
    return QSize(int(tw), int(th));
}

QString chatJpegNameFor(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The test is `> 0` because a dot at index 0 belongs to a hidden name; cutting there would
    // leave just ".jpg" of ".hidden".
    if (dot > 0) return name.left(dot) + QStringLiteral(".jpg");
    return name + QStringLiteral(".jpg");
}

CompressedChatImage JpegChatImageCompressor::compress(const QByteArray& bytes, const QString& filename, const QString& mime) const {
    // Each early return below hands back this untouched input, which is how failures stay
    // invisible to the caller.
    CompressedChatImage input{bytes, mime, filename};
    if (bytes.isEmpty() || !encoder_) return input;
    QSize size;
    try {
        size = encoder_->imageSize(bytes);
    } catch (...) {
        // A size that cannot be read becomes 0x0, for which chatImageTargetSize gives an invalid
        // target, so the input is returned.
        size = QSize(0, 0);
    }
    const QSize target = chatImageTargetSize(size);
    if (!target.isValid() || target.isEmpty()) return input;
    QByteArray out;
    try {
        out = encoder_->encodeJpeg(bytes, target, kJpegQuality);
    } catch (...) {
        return input;
    }
    // Bytes, type and name change together or not at all. A 3 MB "a.heic" that shrinks to 600 KB
    // leaves as image/jpeg named "a.jpg"; an output of equal size is dropped and the original
    // keeps all three.
    if (out.isEmpty() || out.size() >= bytes.size()) return input;
    return CompressedChatImage{out, QStringLiteral("image/jpeg"), chatJpegNameFor(filename)};
}

FilePickerChatAttachmentPicker::FilePickerChatAttachmentPicker(std::shared_ptr<ChatImageCompressor> compressor,
                                                               std::shared_ptr<platform::FilePicker> files,
                                                               std::function<std::shared_ptr<platform::CameraCapture>()> cameraFactory)
    : compressor_(std::move(compressor)), files_(std::move(files)), cameraFactory_(std::move(cameraFactory)) {}

QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickImage(QWidget* context) {
    return pickFromDisk(context, platform::PickKind::images);
}
QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickGalleryMedia(QWidget* context) {
    return pickFromDisk(context, platform::PickKind::imagesAndVideos);
}
QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickDocument(QWidget* context) {
    return pickFromDisk(context, platform::PickKind::any);
}
QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickCamera(QWidget* context) {
    return capture(context, false);
}
QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickVideoCamera(QWidget* context) {
    return capture(context, true);
}

// Asks for one file with its content already read, since finishDiskFile works on the bytes and
// opens no path itself. An error in the dialog or while reading becomes one code; an empty list is
// no error and gives no attachment.
QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::pickFromDisk(QWidget* context, platform::PickKind kind) {
    platform::PickRequest request;
    request.kind = kind;
    request.maxCount = 1;
    request.readBytes = true;
    QList<platform::PickedFile> files;
    try {
        auto t = files_->pickFiles(context, request);
        files = co_await std::move(t);
    } catch (...) {
        pickerThrow("attachment_failed");
    }
    if (files.isEmpty()) co_return std::nullopt;
    co_return finishDiskFile(kind, files.first());
}

PickedAttachment FilePickerChatAttachmentPicker::finishDiskFile(platform::PickKind kind, const platform::PickedFile& file) const {
    if (!file.bytes) pickerThrow("attachment_unsupported");
    // This stands before the type fallback because a document pick gives an unknown extension a
    // generic type instead of refusing it.
    if (pickerDeniedName(file.name)) pickerThrow("attachment_executable_refused");
    const QString name = file.name.trimmed();
    std::optional<QString> mime = ChatAttachmentPolicy::mimeForExtension(pickerExtensionOf(name));
    if (!mime) {
        // Image and gallery picks need an extension the policy knows; only a document pick may go
        // on as plain binary data.
        if (kind != platform::PickKind::any) pickerThrow("attachment_unsupported");
        mime = QStringLiteral("application/octet-stream");
    }
    const QByteArray& bytes = *file.bytes;
    // The file's type decides the route, not the method that was called: a photo chosen through
    // pickDocument is also compressed and becomes an image message.
    if (pickerIsPictureMime(*mime)) return finishPicture(bytes, name.isEmpty() ? QStringLiteral("image") : name, *mime);
    if (pickerIsVideoMime(*mime)) return finishVideo(bytes, name.isEmpty() ? QStringLiteral("video") : name, *mime);
    const std::optional<ChatMessageType> k = ChatAttachmentPolicy::kindForMime(*mime);
    // `k` is tested first because the policy calls dereference it.
    if (!k || !ChatAttachmentPolicy::isMimeAllowed(*k, *mime)) pickerThrow("attachment_unsupported");
    if (!ChatAttachmentPolicy::isSizeAllowed(*k, bytes.size())) pickerThrow("attachment_too_large");
    const QString fallback = *k == ChatMessageType::file ? QStringLiteral("document") : QStringLiteral("image");
    return pickerMake(*k, bytes, name.isEmpty() ? fallback : name, *mime);
}

// Creates the camera on first use and keeps it for later captures. A null result is not
// remembered, so the next capture asks the factory again; capture() reports it as
// attachment_unavailable.
std::shared_ptr<platform::CameraCapture> FilePickerChatAttachmentPicker::camera() {
    if (!camera_ && cameraFactory_) camera_ = cameraFactory_();
    return camera_;
}

QCoro::Task<std::optional<PickedAttachment>> FilePickerChatAttachmentPicker::capture(QWidget* context, bool video) {
    auto cam = camera();
    if (!cam) pickerThrow("attachment_unavailable");
    std::optional<platform::CapturedMedia> media;
    // Two flags keep "no camera here" apart from other failures, because each has its own code.
    // Any exception other than a not-available PlatformError counts as failed.
    bool missing = false;
    bool failed = false;
    try {
        if (video) {
            auto t = cam->captureVideo(context, platform::VideoOptions{});
            media = co_await std::move(t);
        } else {
            auto t = cam->capturePhoto(context, platform::PhotoOptions{});
            media = co_await std::move(t);
        }
    } catch (const platform::PlatformError& e) {
        missing = e.isNotAvailable();
        failed = !missing;
    } catch (...) {
        failed = true;
    }
    // No camera on this desktop: the texts say attachments are not available.
    if (missing) pickerThrow("attachment_unavailable");
    if (failed) pickerThrow("attachment_failed");
    // No media and no error is treated as a cancelled capture.
    if (!media) co_return std::nullopt;
    QFile f(media->path);
    if (!f.open(QIODevice::ReadOnly)) throw platform::PlatformError(QString::fromLatin1(platform::codes::kFailed), media->path);
    const QByteArray bytes = f.readAll();
    f.close();
    // The name is the path's last part, whichever separator the platform used.
    const QString name = QFileInfo(media->path).fileName().trimmed();
    const std::optional<QString> ext = pickerExtensionOf(name);
    const QString extension = ext ? *ext : (video ? QStringLiteral("mp4") : QStringLiteral("jpg"));
    std::optional<QString> mime = ChatAttachmentPolicy::mimeForExtension(extension);
    if (video) {
        // finishVideo refuses anything but a video type, so an unknown or unfitting one is
        // replaced by video/mp4. A photo's known type is passed on as it is, because finishPicture
        // judges it after compression.
        const QString type = mime && pickerIsVideoMime(*mime) ? *mime : QStringLiteral("video/mp4");
        co_return finishVideo(bytes, name.isEmpty() ? QStringLiteral("video.mp4") : name, type);
    }
    co_return finishPicture(bytes, name.isEmpty() ? QStringLiteral("camera.jpg") : name, mime.value_or(QStringLiteral("image/jpeg")));
}

QCoro::Task<PickedAttachment> FilePickerChatAttachmentPicker::prepareSharedFile(QByteArray bytes, QString name, QString mime) {
    // Trimmed before the extension is read, so "a.pdf " gives "pdf" and not "pdf ".
    QString shown = name.trimmed();
    if (shown.isEmpty()) shown = QStringLiteral("shared-file");
    const std::optional<QString> ext = pickerExtensionOf(shown);
    if (ext && ChatAttachmentPolicy::isDeniedExtension(ext)) pickerThrow("attachment_executable_refused");
    // Launchers and scripts are refused by content too, whatever their name says.
    if (platform::open_rules::isLauncher(shown, mime, bytes.left(512))) pickerThrow("attachment_executable_refused");
    QString type = mime.trimmed().toLower();
    std::optional<ChatMessageType> kind = ChatAttachmentPolicy::kindForMime(type);
    if (!kind || type.endsWith(QLatin1String("/*"))) {
        type = ChatAttachmentPolicy::mimeForExtension(ext).value_or(QStringLiteral("application/octet-stream"));
        kind = ChatAttachmentPolicy::kindForMime(type);
    }
    if (!kind) pickerThrow("attachment_unsupported");
    // Pictures and videos leave before the policy checks below, as their finish methods do their
    // own; a picture must not be measured before it is compressed.
    if (*kind == ChatMessageType::image) co_return finishPicture(bytes, shown, type);
    if (*kind == ChatMessageType::video) co_return finishVideo(bytes, shown, type);
    if (ChatAttachmentPolicy::isMimeAllowed(*kind, type) && ChatAttachmentPolicy::isSizeAllowed(*kind, bytes.size()))
        co_return pickerMake(*kind, std::move(bytes), shown, type);
    // Reaching this line means at least one check failed. Size is asked first, so a file that is
    // both too large and of a refused type is reported as too large.
    if (!ChatAttachmentPolicy::isSizeAllowed(*kind, bytes.size())) pickerThrow("attachment_too_large");
    pickerThrow("attachment_unsupported");
}

PickedAttachment FilePickerChatAttachmentPicker::finishPicture(const QByteArray& bytes, const QString& name, const QString& mime) const {
    // Without a compressor the picture goes on unchanged.
    CompressedChatImage c = compressor_ ? compressor_->compress(bytes, name, mime) : CompressedChatImage{bytes, mime, name};
    // Both checks look at the compressor's result, not the input. An image/bmp that was re-encoded
    // passes as image/jpeg, and a picture over the limit passes when its JPEG fits.
    if (!pickerIsPictureMime(c.mime)) pickerThrow("attachment_unsupported");
    if (!ChatAttachmentPolicy::isSizeAllowed(ChatMessageType::image, c.bytes.size())) pickerThrow("attachment_too_large");
    return pickerMake(ChatMessageType::image, std::move(c.bytes), std::move(c.filename), std::move(c.mime));
}

// Videos are not re-encoded, so the limit applies to the bytes as they came, and the method needs
// no picker instance.
PickedAttachment FilePickerChatAttachmentPicker::finishVideo(const QByteArray& bytes, const QString& name, const QString& mime) {
    if (!pickerIsVideoMime(mime)) pickerThrow("attachment_unsupported");
    if (!ChatAttachmentPolicy::isSizeAllowed(ChatMessageType::video, bytes.size())) pickerThrow("attachment_too_large");
    return pickerMake(ChatMessageType::video, bytes, name, mime);
}

QCoro::Task<> DeviceChatAttachmentOpener::openBytes(QWidget* context, QByteArray bytes, QString filename, QString mime) {
    const QString safe = platform::PrivateFiles::safeNameOr(filename.trimmed(), QStringLiteral("attachment"));
    auto t = opener_->openBytes(context, std::move(bytes), safe, mime, QStringLiteral("corvel_chat_att_"));
    const platform::OpenOutcome outcome = co_await std::move(t);
    // A refusal by the opener is reported with the same code as a failure; any other outcome
    // completes normally.
    if (outcome == platform::OpenOutcome::failed || outcome == platform::OpenOutcome::refused) pickerThrow("attachment_open_failed");
}

const di::Provider<std::shared_ptr<ChatImageCompressor>> chatImageCompressorProvider{
    "chatImageCompressorProvider", [](di::Ref& ref) -> std::shared_ptr<ChatImageCompressor> {
        return std::make_shared<JpegChatImageCompressor>(ref.watch(platform::imageEncoderProvider));
    }};

const di::Provider<std::shared_ptr<ChatAttachmentPicker>> chatAttachmentPickerProvider{
    "chatAttachmentPickerProvider", [](di::Ref& ref) -> std::shared_ptr<ChatAttachmentPicker> {
        // The camera is made on its first use only.
        di::ProviderContainer* container = &ref.container();
        // The camera factory runs long after this provider was built, so it uses `read`, not
        // `watch`. It holds a plain pointer to the container, which must therefore outlive any
        // capture.
        return std::make_shared<FilePickerChatAttachmentPicker>(
            ref.watch(chatImageCompressorProvider), ref.watch(platform::filePickerProvider),
            [container] { return container->read(platform::cameraCaptureProvider); });
    }};

const di::Provider<std::shared_ptr<ChatAttachmentOpener>> chatAttachmentOpenerProvider{
    "chatAttachmentOpenerProvider", [](di::Ref& ref) -> std::shared_ptr<ChatAttachmentOpener> {
        return std::make_shared<DeviceChatAttachmentOpener>(ref.watch(platform::systemOpenerProvider));
    }};
