/*
 * Lets the user pick a file in a blocking Qt dialog and gives back its path and MIME type. Both
 * public methods go through choose and differ only in the name filter; a cancelled dialog gives
 * nullopt.
 */
#include "app/features/trades/presentation/widgets/file_dialog_media_source.h"

#include <QFileDialog>
#include <QMimeDatabase>

#include "app/core/l10n/runtime_localizations.h"

namespace {

std::optional<PickedFile> choose(const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(nullptr, tr2(QStringLiteral("اختر ملفًا"), QStringLiteral("Choose a file")),
                                                      QString(), filter);
    if (path.isEmpty()) return std::nullopt;
    // Qt's MIME database looks at the content as well as the extension, so the type can differ
    // from what the filter suggests.
    return PickedFile{path, QMimeDatabase().mimeTypeForFile(path).name()};
}

}  // namespace

QCoro::Task<std::optional<PickedFile>> FileDialogMediaSource::capture(TradeInspectionMediaType type) {
    co_return choose(type == TradeInspectionMediaType::video ? QStringLiteral("Video (*.mp4 *.webm *.mov)")
                                                             : QStringLiteral("Image (*.jpg *.jpeg *.png *.webp)"));
}

QCoro::Task<std::optional<PickedFile>> FileDialogMediaSource::pickGalleryImage() {
    co_return choose(QStringLiteral("Image (*.jpg *.jpeg *.png *.webp)"));
}
