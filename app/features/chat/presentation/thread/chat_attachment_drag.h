#pragma once

// Dragging a sent attachment out of the thread as a file: the copy is written once per run
// into the application's private folder under a safe name and handed to the host's drag.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/features/chat/domain/chat_attachment.h"
#include "app/platform/private_files.h"

struct ChatDragFile {
    QByteArray bytes;
    QString name;
};

// The attachment's trimmed file name, else "ovalo-" + the first 8 characters of its id and
// the usual extension of its type (none when the type is unknown).
QString chatDragFileName(const ChatAttachment& attachment);

// "chat-attachment-" + the attachment id: one copy per attachment and run.
QString chatDragCacheKey(const ChatAttachment& attachment);

class ChatAttachmentDragOut {
public:
    using Loader = std::function<QCoro::Task<ChatDragFile>()>;

    explicit ChatAttachmentDragOut(std::shared_ptr<platform::PrivateFiles> files) : files_(std::move(files)) {}

    // Writes the copy (or reuses the one of this run), then, unless `released` says the
    // button went up meanwhile, runs the host's drag. Every failure ends it quietly; the
    // answer is the copy's path, empty when nothing was dragged.
    QCoro::Task<QString> run(QString cacheKey, Loader loader, std::function<bool()> released);
    // The copy written for a key in this run, empty when there is none.
    static QString writtenPathFor(const QString& cacheKey);

private:
    std::shared_ptr<platform::PrivateFiles> files_;
};
