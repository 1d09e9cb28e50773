/*
 * Writes an attachment into the private folder and runs the host's file drag on that copy. Paths
 * are kept by key in one map for the whole process, so run() loads the bytes only when it knows no
 * usable copy.
 */
#include "app/features/chat/presentation/thread/chat_attachment_drag.h"

#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QStringList>

#include "app/core/desktop/desktop_file_drag_source.h"

namespace {
QHash<QString, QString>& chatDragWritten() {
    static QHash<QString, QString> map;
    return map;
}
}  // namespace

QString chatDragFileName(const ChatAttachment& a) {
    const QString given = a.filename.value_or(QString()).trimmed();
    if (!given.isEmpty()) return given;
    // With no name given, id "a1b2c3d4e5" and type image/png give "ovalo-a1b2c3d4.png".
    QString name = QStringLiteral("ovalo-") + a.id.left(8);
    const QString mime = a.mime.value_or(QString()).trimmed();
    if (!mime.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForName(mime);
        if (type.isValid() && !type.preferredSuffix().isEmpty()) name += QLatin1Char('.') + type.preferredSuffix();
    }
    return name;
}

QString chatDragCacheKey(const ChatAttachment& a) { return QStringLiteral("chat-attachment-") + a.id; }

QString ChatAttachmentDragOut::writtenPathFor(const QString& cacheKey) { return chatDragWritten().value(cacheKey); }

QCoro::Task<QString> ChatAttachmentDragOut::run(QString cacheKey, Loader loader, std::function<bool()> released) {
    // The coroutine keeps its own reference, so the folder object outlives this one if it is
    // destroyed during the load.
    auto files = files_;
    QString path;
    try {
        path = chatDragWritten().value(cacheKey);
        // A copy of an earlier run, or one removed at sign-out, is written again.
        if (path.isEmpty() || !files->contains(path) || !QFile::exists(path)) {
            path.clear();
            if (!loader) co_return QString();
            ChatDragFile file = co_await loader();
            path = files->write(QStringLiteral("drag"), platform::PrivateFiles::safeNameOr(file.name, QStringLiteral("file")),
                                file.bytes);
            chatDragWritten().insert(cacheKey, path);
        }
    } catch (...) {
        co_return QString();
    }
    // Asked after the load, which can outlast the press. The copy stays in the map, so the next
    // drag can start without loading.
    if (released && released()) co_return QString();
    QStringList paths;
    paths << path;
    co_await runOwnFileDrag(paths);
    co_return path;
}
