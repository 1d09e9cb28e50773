#pragma once

// File and image pickers and the save dialog, over the desktop's file dialogs. A cancelled
// dialog gives an empty result; a dialog that cannot open throws PlatformError "failed".

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace platform {

enum class PickKind {
    any,              // every file
    images,           // pictures
    imagesAndVideos,  // pictures and videos
    videos,
};

struct PickRequest {
    PickKind kind = PickKind::any;
    int maxCount = 1;        // 1: a single file; more: up to this many (extra ones dropped)
    bool readBytes = true;   // read each file into memory
    QString title;           // dialog title; empty: the platform's
};

struct PickedFile {
    QString path;      // where the user picked it
    QString name;      // the base name (after the last "/" or "\"), trimmed
    QString mimeType;  // from the name and the content
    qint64 size = 0;
    std::optional<QByteArray> bytes;  // when asked for and readable
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // Empty when cancelled.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, PickRequest request) = 0;
    // Offers `bytes` for saving under `suggestedName`; the chosen path, or nothing when
    // cancelled. The file is written without the exec bit. Throws PlatformError "failed"
    // when it cannot be written.
    virtual QCoro::Task<std::optional<QString>> saveFile(QWidget* context, QString suggestedName, QByteArray bytes,
                                                         QString mimeType = {}) = 0;
    // A folder the user picks, or nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title = {}) = 0;

    // Up to `maxCount` pictures, bytes read.
    QCoro::Task<QList<PickedFile>> pickImages(QWidget* context, int maxCount);
};

// The rules every picker applies, apart from dialogs.
namespace picked {
// The part after the last "/" or "\", trimmed.
QString baseName(const QString& path);
// The MIME type from the file's name and its first bytes; a name the database does not
// know is decided by the content ("application/octet-stream" at worst).
QString mimeTypeOf(const QString& name, const QByteArray& head);
QString mimeTypeOfFile(const QString& path);
bool matchesKind(PickKind kind, const QString& mimeType);
// The name filters the dialog shows for a kind.
QStringList nameFilters(PickKind kind);
// Where a dialog for `kind` opens: the user's Pictures (Videos for videos) when that folder
// exists, else their home; never the program's working folder.
QString startFolder(PickKind kind);
// Reads a picked path into a PickedFile (bytes when asked); nothing when unreadable.
std::optional<PickedFile> readPicked(const QString& path, bool readBytes);
}  // namespace picked

// Writes a file the user chose to save at `path` (replacing what is there) with mode 0644.
// Returns the absolute path; throws PlatformError "failed".
QString writeSavedFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
