/*
 * Turns one image chosen in the file dialog into an upload-ready picture, or fails with an
 * AccountAvatarException carrying a short code. The picker awaits the dialog, then hands the first
 * file to a plain function that checks type, presence of bytes and size in that order. Cancelling
 * is not a failure and gives an empty optional.
 */
#include "app/features/profile/account/data/account_avatar_picker.h"

#include <QFileInfo>

#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

account::PickedImage accountAvatarImageFrom(const platform::PickedFile& file) {
    // The file's own name from its path (never cut at a backslash); the dialog's name without a path.
    QString name = (file.path.isEmpty() ? file.name : QFileInfo(file.path).fileName()).trimmed();
    // Only the part after the last dot counts, in lower case: "me.old.PNG" gives "png". A name
    // without a dot gives no extension and is refused below.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    QString type;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) type = QStringLiteral("image/jpeg");
    else if (ext == QLatin1String("png")) type = QStringLiteral("image/png");
    else if (ext == QLatin1String("webp")) type = QStringLiteral("image/webp");
    // The test for missing bytes must come before the size is read, because file.bytes is
    // dereferenced from here on.
    if (type.isEmpty() || !file.bytes) throw AccountAvatarException(QStringLiteral("avatar_unsupported"));
    const qint64 size = file.bytes->size();
    // The limit is inclusive: 5242880 bytes pass, 5242881 throw.
    if (size > kAccountAvatarMaxBytes) throw AccountAvatarException(QStringLiteral("avatar_too_large"));
    account::PickedImage image;
    image.filename = name.isEmpty() ? QStringLiteral("avatar.") + ext : name;
    image.contentType = type;
    image.sizeBytes = size;
    image.bytes = *file.bytes;
    return image;
}

QCoro::Task<std::optional<account::PickedImage>> FilePickerAccountAvatarPicker::pickImage(QWidget* context) {
    platform::PickRequest request;
    request.kind = platform::PickKind::images;
    request.maxCount = 1;
    request.readBytes = true;
    QList<platform::PickedFile> files;
    try {
        auto pick = files_->pickFiles(context, request);
        files = co_await std::move(pick);
    } catch (const std::exception&) {
        // Covers the dialog and the reading only. The conversion below runs outside this try, so
        // its more precise codes reach the caller unchanged.
        throw AccountAvatarException(QStringLiteral("avatar_failed"));
    }
    // Built in a local: GCC 12 mishandles a converted temporary in co_return.
    std::optional<account::PickedImage> image;
    if (!files.isEmpty()) image = accountAvatarImageFrom(files.first());
    co_return image;
}

std::shared_ptr<AccountAvatarPicker> buildAccountAvatarPicker(di::Ref& ref) {
    return std::make_shared<FilePickerAccountAvatarPicker>(ref.watch(platform::filePickerProvider));
}

const di::Provider<std::shared_ptr<AccountAvatarPicker>> accountAvatarPickerProvider{"accountAvatarPickerProvider",
                                                                                             buildAccountAvatarPicker};
