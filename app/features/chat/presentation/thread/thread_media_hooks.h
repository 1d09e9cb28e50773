#pragma once

// What the thread needs from the attachment, voice-note and location services. Those
// services fill this provider; until they do, picking, recording and sharing a location
// answer "not available", and a dropped or shared file is checked against the attachment
// rules and sent as it is.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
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

enum class ChatVoiceRecorderStart { recording, permissionDenied, failed };

// How a bubble draws one voice note or audio file.
struct ChatVoicePlayerLook {
    bool enabled = false;
    bool playing = false;
    bool loading = false;
    std::optional<double> progress = 0.0;  // none: a moving bar (playing, length unknown)
    QString timeLabel = QStringLiteral("--:--");
};

// A picture of the server as a bubble shows it.
struct ChatRemotePicture {
    enum class Phase { loading, failed, loaded };
    Phase phase = Phase::failed;
    QByteArray bytes;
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

    // Voice notes in the composer. Without a recorder, starting fails.
    virtual QCoro::Task<ChatVoiceRecorderStart> startVoiceRecording() { co_return ChatVoiceRecorderStart::failed; }
    virtual QCoro::Task<std::optional<ChatVoiceNote>> stopVoiceRecording() { co_return std::nullopt; }
    virtual QCoro::Task<> cancelVoiceRecording() { co_return; }

    // The composer's microphone (hold to record), or none. It reports a finished note, a text
    // to show, and whether it records.
    virtual QWidget* createVoiceControl(QWidget* parent, std::function<void(ChatVoiceNote)> onNote,
                                        std::function<void(QString)> onMessage, std::function<void(bool)> onRecording) {
        (void)parent, (void)onNote, (void)onMessage, (void)onRecording;
        return nullptr;
    }

    // Bubbles: the voice-note player and pictures of the server.
    virtual ChatVoicePlayerLook voicePlayerLook(const ChatAttachment& attachment, bool enabled) const {
        (void)attachment, (void)enabled;
        return {};
    }
    // Plays or pauses the note.
    virtual void pressVoicePlayer(const QString& conversationId, const ChatAttachment& attachment) {
        (void)conversationId, (void)attachment;
    }
    // Starts the download on first ask; failed without a cache.
    virtual ChatRemotePicture remotePicture(const QString& conversationId, const QString& attachmentId) {
        (void)conversationId, (void)attachmentId;
        return {};
    }
    virtual bool hasRemotePictures() const { return false; }
    // Told after every change of playback or of a remote picture (`layout`: sizes may change).
    virtual int addChangeListener(std::function<void(bool layout)> listener) {
        (void)listener;
        return 0;
    }
    virtual void removeChangeListener(int id) { (void)id; }
    // Opens a downloaded attachment with the system; false when there is no opener here (the
    // thread then uses the platform's). Throws ChatAttachmentException "attachment_open_failed".
    virtual QCoro::Task<bool> openDownloaded(QWidget* context, QByteArray bytes, QString filename, QString mime) {
        (void)context, (void)bytes, (void)filename, (void)mime;
        co_return false;
    }
    // Shows a picture or video full screen; false when there is no viewer for it.
    virtual QCoro::Task<bool> openInViewer(QWidget* context, QString conversationId, ChatAttachment attachment,
                                           std::function<void()> openExternally) {
        (void)context, (void)conversationId, (void)attachment, (void)openExternally;
        co_return false;
    }
};

extern const di::Provider<std::shared_ptr<ChatThreadMediaHooks>> chatThreadMediaHooksProvider;
