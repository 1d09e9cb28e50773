/*
 * Shows the desktop's file dialogs from coroutines and turns what the user chose into PickedFile
 * values, a written file or a folder path. Each dialog is configured, opened without blocking and
 * awaited, and its selection is copied out before the dialog is queued for deletion. Picked paths
 * then go through readPicked, which loads the content and settles the MIME type, while a save goes
 * through writeSavedFile, which writes a temporary file and renames it.
 */
#include "app/platform/file_picker.h"
#include "app/platform/platform_failure.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QStandardPaths>

#include "app/core/l10n/runtime_localizations.h"
#include "app/platform/dialog_await.h"
#include "app/platform/exclusive_file.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace platform {

QCoro::Task<QList<PickedFile>> FilePicker::pickImages(QWidget* context, int maxCount) {
    PickRequest request;
    request.kind = PickKind::images;
    // Zero or a negative count becomes 1, so a single file is asked for; readBytes stays at its
    // default of true.
    request.maxCount = qMax(1, maxCount);
    auto task = pickFiles(context, request);
    co_return co_await std::move(task);
}

namespace picked {

QString baseName(const QString& path) {
    // Both separators count, whichever comes later: "a/b\c.png" gives cut 3 and "c.png". With
    // neither, both searches give -1 and the whole path is kept.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1).trimmed();
}

QString mimeTypeOf(const QString& name, const QByteArray& head) {
    static const QMimeDatabase db;
    return db.mimeTypeForFileNameAndData(name, head).name();
}

QString mimeTypeOfFile(const QString& path) {
    static const QMimeDatabase db;
    return db.mimeTypeForFile(path, QMimeDatabase::MatchDefault).name();
}

bool matchesKind(PickKind kind, const QString& mimeType) {
    const bool image = mimeType.startsWith(QLatin1String("image/"));
    const bool video = mimeType.startsWith(QLatin1String("video/"));
    switch (kind) {
    case PickKind::any: return true;
    case PickKind::images: return image;
    case PickKind::imagesAndVideos: return image || video;
    case PickKind::videos: return video;
    }
    return false;
}

QStringList nameFilters(PickKind kind) {
    const QString images = QStringLiteral("*.jpg *.jpeg *.png *.webp *.gif *.heic *.heif *.bmp");
    const QString videos = QStringLiteral("*.mp4 *.webm *.mov *.3gp *.mkv");
    const QString all = tr2(QStringLiteral("كل الملفّات (*)"), QStringLiteral("All files (*)"));
    switch (kind) {
    case PickKind::any: return {all};
    // The patterns sit between parentheses in both wordings because QFileDialog takes its globs
    // from there.
    case PickKind::images: return {tr2(QStringLiteral("الصور (%1)"), QStringLiteral("Pictures (%1)")).arg(images)};
    case PickKind::imagesAndVideos:
        return {tr2(QStringLiteral("الصور والفيديو (%1)"), QStringLiteral("Pictures and videos (%1)")).arg(images + QLatin1Char(' ') + videos)};
    case PickKind::videos: return {tr2(QStringLiteral("الفيديو (%1)"), QStringLiteral("Videos (%1)")).arg(videos)};
    }
    return {all};
}

QString startFolder(PickKind kind) {
    const QString home = QDir::homePath();
    const auto existing = [&home](QStandardPaths::StandardLocation where) {
        const QString dir = QStandardPaths::writableLocation(where);
        // On some desktops an unset folder resolves to home itself; that counts as not found, so
        // that the next candidate is tried.
        return !dir.isEmpty() && dir != home && QFileInfo(dir).isDir() ? dir : QString();
    };
    QString dir;
    if (kind == PickKind::videos) dir = existing(QStandardPaths::MoviesLocation);
    // Videos fall through to Pictures when there is no Movies folder; `any` skips both and starts
    // at home.
    if (dir.isEmpty() && kind != PickKind::any) dir = existing(QStandardPaths::PicturesLocation);
    return dir.isEmpty() ? home : dir;
}

std::optional<PickedFile> readPicked(const QString& path, bool readBytes) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    PickedFile f;
    f.path = info.absoluteFilePath();
    f.name = baseName(path);
    f.size = info.size();
    if (readBytes) {
        QFile in(path);
        // A file that exists but fails to open is still returned, without bytes and with the size
        // taken from its metadata.
        if (in.open(QIODevice::ReadOnly)) {
            f.bytes = in.readAll();
            f.size = f.bytes->size();
        }
    }
    f.mimeType = f.bytes ? mimeTypeOf(f.name, f.bytes->left(4096)) : mimeTypeOfFile(path);
    return f;
}

}  // namespace picked

namespace {

QFileDialog* makeDialog(QWidget* context, const QString& title, PickKind kind = PickKind::any) {
    // With a parent the dialog blocks only that window's hierarchy; without a context it has to
    // block the whole application.
    QWidget* parent = context ? context->window() : nullptr;
    auto* dialog = new QFileDialog(parent, title, picked::startFolder(kind));
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog;
}

// Holds no state: each call keeps its dialog and by-value arguments in its own coroutine frame.
// `context` is used only before the first suspension, so it may be destroyed while the dialog is
// open.
class QtFilePicker : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, PickRequest request) override {
        // The QPointer turns null if the parent window is destroyed during the wait and takes the
        // dialog with it, which is why the dialog is tested again after the await.
        QPointer<QFileDialog> dialog = makeDialog(context, request.title, request.kind);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setNameFilters(picked::nameFilters(request.kind));
        dialog->open();
        const int result = co_await dialogFinished(dialog);
        QStringList paths;
        if (dialog) {
            if (result == QDialog::Accepted) paths = dialog->selectedFiles();
            dialog->deleteLater();
        }
        QList<PickedFile> out;
        for (const QString& p : paths) {
            // With maxCount 3 and five files selected, the first three are read and the other two
            // are not opened.
            if (out.size() >= qMax(1, request.maxCount)) break;
            auto f = picked::readPicked(p, request.readBytes);
            // A path that is no longer a regular file fails the whole pick; files already read are
            // dropped with it.
            if (!f) throwServiceFailure(QStringLiteral("cannot read %1").arg(p));
            out.append(*f);
        }
        co_return out;
    }

    QCoro::Task<std::optional<QString>> saveFile(QWidget* context, QString suggestedName, QByteArray bytes,
                                                 QString) override {
        QPointer<QFileDialog> dialog = makeDialog(context, tr2(QStringLiteral("حفظ الملفّ"), QStringLiteral("Save the file")));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(PrivateFiles::safeNameOr(suggestedName, QStringLiteral("file")));
        dialog->open();
        const int result = co_await dialogFinished(dialog);
        QString path;
        if (dialog) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) path = dialog->selectedFiles().constFirst();
            dialog->deleteLater();
        }
        if (path.isEmpty()) co_return std::nullopt;
        co_return writeSavedFile(path, bytes);
    }

    QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title) override {
        QPointer<QFileDialog> dialog = makeDialog(context, title);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        dialog->open();
        const int result = co_await dialogFinished(dialog);
        QString path;
        if (dialog) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) path = dialog->selectedFiles().constFirst();
            dialog->deleteLater();
        }
        if (path.isEmpty()) co_return std::nullopt;
        co_return path;
    }
};

}  // namespace

// The user confirmed the place (and any overwrite): a fresh file takes the name, so an old
// file's exec bit or owner never carries over.
QString writeSavedFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    // The temporary file sits in the target's folder so that the rename stays on one file system;
    // saving "a.txt" writes ".a.txt.part" first.
    const QString temp = writeExclusiveFile(dir, QStringLiteral(".") + info.fileName() + QStringLiteral(".part"), bytes, 0644);
    // QFile::rename does not overwrite, so an existing target has to go first. If it cannot be
    // removed, the temporary file is deleted before the throw.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        throwServiceFailure(QStringLiteral("cannot replace %1").arg(path));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throwServiceFailure(QStringLiteral("cannot write %1").arg(path));
    }
    return info.absoluteFilePath();
}

std::shared_ptr<FilePicker> createQtFilePicker() { return std::make_shared<QtFilePicker>(); }

}  // namespace platform
