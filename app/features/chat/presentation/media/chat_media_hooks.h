/*
 * Declares the one object that stands between the thread page and the media parts, and the
 * function that gives players their address. The page registers a change listener, asks for looks
 * and pictures while it draws, and calls the remaining hooks on user actions. Asking for a picture
 * also subscribes to it, so its arrival reaches the listeners without a further call. The builder
 * at the end collects the parts from their providers.
 */
#pragma once

// The thread's media: the attachment picker, the voice recorder and player, the location
// service, the picture cache and the viewers, behind the hooks the thread page calls.

#include <QUrl>

#include <map>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/media/chat_attachment_images.h"
#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/features/chat/presentation/media/chat_audio_player.h"
#include "app/features/chat/presentation/media/chat_location_service.h"
#include "app/features/chat/presentation/media/chat_voice_recorder.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/platform/private_files.h"

// Where a player streams an attachment from: the download address when it is https; any
// other address (the dev mock's) is fetched through the repository into the private folder.
QCoro::Task<QUrl> chatPlayableUrl(std::shared_ptr<ChatRepository> repository, std::shared_ptr<platform::PrivateFiles> files,
                                  QString conversationId, ChatAttachment attachment);

// Has to be owned by a shared_ptr: createVoiceControl() throws without one, and picture callbacks
// would find an empty weak pointer and report nothing.
class ChatMediaThreadHooks : public ChatThreadMediaHooks, public std::enable_shared_from_this<ChatMediaThreadHooks> {
public:
    // The player and the opener may be null and are checked before use. The picker, recorder and
    // location service are called without a check, so they must be set.
    struct Parts {
        std::shared_ptr<ChatAttachmentPicker> picker;
        std::shared_ptr<ChatVoiceRecorder> recorder;
        std::shared_ptr<ChatAudioPlayerService> player;
        std::shared_ptr<ChatLocationService> location;
        std::shared_ptr<platform::PrivateFiles> files;
        std::shared_ptr<ChatAttachmentOpener> opener;
    };
    ChatMediaThreadHooks(di::ProviderContainer& container, Parts parts);
    ~ChatMediaThreadHooks() override;

    bool canPick() const override { return true; }
    bool canRecordVoice() const override { return true; }
    bool canShareLocation() const override { return true; }
    QCoro::Task<std::optional<PickedAttachment>> pick(QWidget* context, ChatAttachmentSource source) override;
    QCoro::Task<ChatLocationResult> currentLocation() override;
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime) override;

    QCoro::Task<ChatVoiceRecorderStart> startVoiceRecording() override;
    QCoro::Task<std::optional<ChatVoiceNote>> stopVoiceRecording() override;
    QCoro::Task<> cancelVoiceRecording() override;

    QWidget* createVoiceControl(QWidget* parent, std::function<void(ChatVoiceNote)> onNote, std::function<void(QString)> onMessage,
                                std::function<void(bool)> onRecording) override;
    ChatVoicePlayerLook voicePlayerLook(const ChatAttachment& attachment, bool enabled) const override;
    void pressVoicePlayer(const QString& conversationId, const ChatAttachment& attachment) override;
    ChatRemotePicture remotePicture(const QString& conversationId, const QString& attachmentId) override;
    bool hasRemotePictures() const override { return true; }
    // The flag is true after a picture changed and false after the player changed.
    int addChangeListener(std::function<void(bool layout)> listener) override;
    void removeChangeListener(int id) override;
    QCoro::Task<bool> openDownloaded(QWidget* context, QByteArray bytes, QString filename, QString mime) override;
    QCoro::Task<bool> openInViewer(QWidget* context, QString conversationId, ChatAttachment attachment,
                                   std::function<void()> openExternally) override;

private:
    void notify(bool layout);

    // Held by reference and also captured by address in the url loaders, so the container must
    // outlive the hooks and any loader still running.
    di::ProviderContainer& container_;
    Parts parts_;
    // Stays 0 when there is no player; the player's own ids start at 1.
    int playerListener_ = 0;
    // One live subscription for each picture asked for, kept until the hooks are destroyed; no
    // entry is dropped earlier.
    std::map<ChatAttachmentImageKey, di::Subscription> pictures_;
    std::map<int, std::function<void(bool)>> listeners_;
    int nextListener_ = 1;
};

// The hooks of the thread page, from the providers of this folder.
std::shared_ptr<ChatThreadMediaHooks> buildChatMediaThreadHooks(di::Ref& ref);
