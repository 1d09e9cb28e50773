#pragma once

// The bytes of sent attachments, for pictures drawn outside a thread (the notebook's lines
// show the picture of the message they were taken from). Each (attachment, conversation)
// pair is fetched once, the way the thread fetches it, and kept for the session.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/chat/domain/chat_attachment.h"

class ChatRepository;

// A download URL, then the bytes; one more URL when the first has expired.
QCoro::Task<QByteArray> chatFetchAttachmentBytes(std::shared_ptr<ChatRepository> repository, QString conversationId,
                                                 ChatAttachment attachment);

class ChatAttachmentImages : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, failed, ready };
    explicit ChatAttachmentImages(std::shared_ptr<ChatRepository> repository) : repository_(std::move(repository)) {}

    // Starts the fetch on the first ask; `changed` follows when it ends.
    Status status(const ChatAttachment& attachment, const QString& conversationId);
    // The picture within `box` (null unless ready and decodable).
    QPixmap picture(const QString& attachmentId, const QString& conversationId, const QSize& box) const;

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        Status status = Status::loading;
        QByteArray bytes;
        mutable QHash<QString, QPixmap> scaled;
    };
    static QString keyOf(const QString& attachmentId, const QString& conversationId) {
        return attachmentId + QLatin1Char('@') + conversationId;
    }
    QCoro::Task<> fetch(QString key, ChatAttachment attachment, QString conversationId);

    std::shared_ptr<ChatRepository> repository_;
    QHash<QString, Entry> entries_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::shared_ptr<ChatAttachmentImages> buildChatAttachmentImages(di::Ref& ref);
inline const di::Provider<std::shared_ptr<ChatAttachmentImages>> chatAttachmentBytesCacheProvider{"chatAttachmentBytesCacheProvider",
                                                                                            buildChatAttachmentImages};
