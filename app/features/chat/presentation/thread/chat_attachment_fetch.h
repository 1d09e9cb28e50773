#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/features/chat/domain/chat_attachment.h"

class ChatRepository;

// A download URL, then the bytes; one more URL when the first has expired.
QCoro::Task<QByteArray> chatFetchAttachmentBytes(std::shared_ptr<ChatRepository> repository, QString conversationId,
                                                 ChatAttachment attachment);
