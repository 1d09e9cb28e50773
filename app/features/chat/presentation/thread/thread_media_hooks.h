#pragma once

// What the thread needs from the attachment, voice-note and location services. Those
// services fill this provider; until they do, picking, recording and sharing a location
// answer "not available", and a dropped or shared file is checked against the attachment
// rules and sent as it is.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/chat/domain/chat_attachment.h"

// One file ready to be sent.
struct PickedAttachment {
    ChatMessageType kind = ChatMessageType::file;
    QString mime;
    qint64 byteSize = 0;
    QString filename;
    QByteArray bytes;
    std::optional<qint64> durationMs;
};

struct ChatVoiceNote {
    QByteArray bytes;
    qint64 durationMs = 0;
    QString filename;
    QString mime = QStringLiteral("audio/mp4");
};

enum class ChatLocationStatus { granted, serviceDisabled, permissionDenied, permissionDeniedForever, unavailable };
struct ChatLocationResult {
    ChatLocationStatus status = ChatLocationStatus::unavailable;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

class ChatThreadMediaHooks {
public:
    virtual ~ChatThreadMediaHooks() = default;
    // Whether the composer offers each source at all.
    virtual bool canPick() const { return false; }
    virtual bool canRecordVoice() const { return false; }
    virtual bool canShareLocation() const { return false; }
    // None when the user cancelled. Throws ChatAttachmentException.
    virtual QCoro::Task<std::optional<PickedAttachment>> pick(QWidget* context, ChatAttachmentSource source) {
        (void)context, (void)source;
        throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
        co_return std::nullopt;
    }
    // Never throws: answers `unavailable` instead.
    virtual QCoro::Task<ChatLocationResult> currentLocation() { co_return ChatLocationResult{}; }
    // A dropped or shared file as an attachment. Throws ChatAttachmentException for a
    // refused file ("attachment_executable_refused", "attachment_unsupported",
    // "attachment_too_large").
    virtual QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime);
};

inline const di::Provider<std::shared_ptr<ChatThreadMediaHooks>> chatThreadMediaHooksProvider{
    "chatThreadMediaHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadMediaHooks> { return std::make_shared<ChatThreadMediaHooks>(); }};
