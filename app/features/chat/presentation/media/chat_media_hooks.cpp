/*
 * Carries the thread page's media requests to the picker, recorder, player, location service and
 * viewers, and tells the page when something it draws has changed. Most methods forward to one
 * part. Voice notes and videos share one route to a playable address, chatPlayableUrl(), which
 * runs only when playback asks for it. Player changes and picture changes meet in notify(), whose
 * flag tells them apart: false for the player, true for a picture.
 */
#include "app/features/chat/presentation/media/chat_media_hooks.h"

#include <QPointer>

#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/core/network/transfer_address.h"
#include "app/features/chat/presentation/media/chat_media_viewer.h"
#include "app/features/chat/presentation/media/chat_voice_record_button.h"
#include "app/platform/platform_providers.h"

// Takes its arguments by value, so the coroutine keeps its own copies and shared owners while it
// waits for the repository.
QCoro::Task<QUrl> chatPlayableUrl(std::shared_ptr<ChatRepository> repository, std::shared_ptr<platform::PrivateFiles> files,
                                  QString conversationId, ChatAttachment attachment) {
    auto urlTask = repository->createDownloadUrl(conversationId, attachment.id);
    const ChatAttachmentDownloadUrl address = co_await std::move(urlTask);
    const QUrl url(address.url);
    if (isHttpsTransferAddress(address.url)) co_return url;
    // The repository decides whether such an address may be fetched at all (the HTTP one
    // refuses anything but https).
    auto download = repository->downloadAttachmentBytes(address.url);
    const QByteArray bytes = co_await std::move(download);
    QString name = attachment.filename.value_or(QString()).trimmed();
    // Without a file name one is built from the type: an attachment with no known extension for
    // its mime becomes "media.bin".
    if (name.isEmpty()) {
        const QString ext = ChatAttachmentPolicy::extensionForMime(attachment.mime.value_or(QString())).value_or(QStringLiteral("bin"));
        name = QStringLiteral("media.") + ext;
    }
    // The name comes with the attachment, so it passes through safeNameOr before it is used on
    // disk, with "media" as the fallback.
    const QString path = files->write(QStringLiteral("corvel_chat_media_"), platform::PrivateFiles::safeNameOr(name, QStringLiteral("media")), bytes);
    co_return QUrl::fromLocalFile(path);
}

ChatMediaThreadHooks::ChatMediaThreadHooks(di::ProviderContainer& container, Parts parts)
    : container_(container), parts_(std::move(parts)) {
    // The listener holds a bare this, which is valid only because the destructor removes it; the
    // player is shared and can outlive these hooks.
    if (parts_.player) playerListener_ = parts_.player->addListener([this] { notify(false); });
}

ChatMediaThreadHooks::~ChatMediaThreadHooks() {
    if (parts_.player) parts_.player->removeListener(playerListener_);
}

QCoro::Task<std::optional<PickedAttachment>> ChatMediaThreadHooks::pick(QWidget* context, ChatAttachmentSource source) {
    // The local copy keeps the picker alive until the user has chosen, even if the hooks are
    // destroyed meanwhile. The other forwarding coroutines below hold their part in the same way.
    auto picker = parts_.picker;
    switch (source) {
    case ChatAttachmentSource::image: {
        auto t = picker->pickGalleryMedia(context);
        co_return co_await std::move(t);
    }
    case ChatAttachmentSource::camera: {
        auto t = picker->pickCamera(context);
        co_return co_await std::move(t);
    }
    case ChatAttachmentSource::videoCamera: {
        auto t = picker->pickVideoCamera(context);
        co_return co_await std::move(t);
    }
    case ChatAttachmentSource::document:
        // Documents leave the switch and use the call after it, which also gives every path a
        // return.
        break;
    }
    auto t = picker->pickDocument(context);
    co_return co_await std::move(t);
}

QCoro::Task<ChatLocationResult> ChatMediaThreadHooks::currentLocation() {
    auto location = parts_.location;
    auto t = location->getCurrentLocation();
    co_return co_await std::move(t);
}

QCoro::Task<PickedAttachment> ChatMediaThreadHooks::prepareSharedFile(QByteArray bytes, QString name, QString mime) {
    auto picker = parts_.picker;
    auto t = picker->prepareSharedFile(std::move(bytes), std::move(name), std::move(mime));
    co_return co_await std::move(t);
}

QCoro::Task<ChatVoiceRecorderStart> ChatMediaThreadHooks::startVoiceRecording() {
    auto recorder = parts_.recorder;
    auto t = recorder->start();
    co_return co_await std::move(t);
}

QCoro::Task<std::optional<ChatVoiceNote>> ChatMediaThreadHooks::stopVoiceRecording() {
    auto recorder = parts_.recorder;
    auto t = recorder->stop();
    co_return co_await std::move(t);
}

QCoro::Task<> ChatMediaThreadHooks::cancelVoiceRecording() {
    auto recorder = parts_.recorder;
    auto t = recorder->cancel();
    co_await std::move(t);
}

QWidget* ChatMediaThreadHooks::createVoiceControl(QWidget* parent, std::function<void(ChatVoiceNote)> onNote,
                                                 std::function<void(QString)> onMessage, std::function<void(bool)> onRecording) {
    // The button gets a shared owner of these hooks, so they live at least as long as it holds on
    // to them. The callbacks are set after construction and before the caller sees the button.
    auto* button = new ChatVoiceRecordButton(shared_from_this(), parent);
    button->onNote = std::move(onNote);
    button->onMessage = std::move(onMessage);
    button->onRecordingChanged = std::move(onRecording);
    return button;
}

ChatVoicePlayerLook ChatMediaThreadHooks::voicePlayerLook(const ChatAttachment& attachment, bool enabled) const {
    // Without a player an empty playback stands in: no item is active, so the note is drawn at
    // rest.
    return chatVoicePlayerLook(parts_.player ? parts_.player->playback() : ChatAudioPlayback{}, attachment, enabled);
}

void ChatMediaThreadHooks::pressVoicePlayer(const QString& conversationId, const ChatAttachment& attachment) {
    if (!parts_.player || attachment.id.isEmpty()) return;
    // Only the note that is playing now is paused. A paused note, one that is still loading and
    // any other note all go on to play() with a new loader.
    if (parts_.player->playback().isActive(attachment.id) && parts_.player->playback().playing) {
        parts_.player->pause();
        return;
    }
    // The repository is read when the note is pressed.
    di::ProviderContainer* container = &container_;
    auto files = parts_.files;
    ChatAudioPlayerService::UrlLoader loader = [container, files, conversationId, attachment]() {
        return chatPlayableUrl(container->read(chatRepositoryProvider), files, conversationId, attachment);
    };
    chatDetach(parts_.player->play(attachment.id, std::move(loader)));
}

ChatRemotePicture ChatMediaThreadHooks::remotePicture(const QString& conversationId, const QString& attachmentId) {
    ChatRemotePicture out;
    if (attachmentId.isEmpty()) return out;
    const ChatAttachmentImageKey key{attachmentId, conversationId};
    const auto member = chatAttachmentImageProvider(key);
    // The first request for a picture opens a subscription and later ones reuse it, so repainting
    // the same message adds no listeners. The key holds both ids, so the same attachment id in two
    // conversations counts as two pictures.
    if (!pictures_.count(key)) {
        // The hooks own the subscription and the subscription owns this callback, so a shared
        // pointer here would keep them alive for good.
        std::weak_ptr<ChatMediaThreadHooks> weak = weak_from_this();
        pictures_.emplace(key, container_.listen<di::AsyncValue<QByteArray>, ChatAttachmentImageKey>(
                                   member, [weak](const di::AsyncValue<QByteArray>*, const di::AsyncValue<QByteArray>&) {
                                       if (auto self = weak.lock()) self->notify(true);
                                   }));
    }
    const di::AsyncValue<QByteArray>& v = container_.read(member);
    // An error wins over everything else, and a value that is being reloaded counts as loading
    // even if it still has old bytes.
    if (v.hasError()) out.phase = ChatRemotePicture::Phase::failed;
    else if (v.isLoading() || !v.hasData()) out.phase = ChatRemotePicture::Phase::loading;
    else {
        out.phase = ChatRemotePicture::Phase::loaded;
        out.bytes = *v.data();
    }
    return out;
}

int ChatMediaThreadHooks::addChangeListener(std::function<void(bool)> listener) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void ChatMediaThreadHooks::removeChangeListener(int id) { listeners_.erase(id); }

void ChatMediaThreadHooks::notify(bool layout) {
    // Walks a copy, because a listener may add or remove listeners while it runs. The lookup in
    // the live map skips one that an earlier listener has just removed; one added during the walk
    // is first called at the next change.
    const auto copy = listeners_;
    for (const auto& [id, l] : copy)
        if (listeners_.count(id) && l) l(layout);
}

// Received files go only through the attachment opener: the private folder, then the
// platform's opener, which offers launchers and scripts for saving instead of running them.
QCoro::Task<bool> ChatMediaThreadHooks::openDownloaded(QWidget* context, QByteArray bytes, QString filename, QString mime) {
    auto opener = parts_.opener;
    if (!opener) co_return false;
    auto t = opener->openBytes(context, std::move(bytes), std::move(filename), std::move(mime));
    co_await std::move(t);
    // True means the file was handed to the opener, not that it was opened: the opener's own
    // result is not looked at. False means there is no opener.
    co_return true;
}

// Finishes only when the viewer is closed. True means a viewer was shown; for kinds other than
// image and video it returns false at once, so the caller can choose another way.
QCoro::Task<bool> ChatMediaThreadHooks::openInViewer(QWidget* context, QString conversationId, ChatAttachment attachment,
                                                     std::function<void()> openExternally) {
    if (attachment.kind == ChatMessageType::image) {
        auto t = pushChatImageViewer(context, container_, attachment, conversationId, std::move(openExternally));
        co_await std::move(t);
        co_return true;
    }
    if (attachment.kind == ChatMessageType::video) {
        // As with voice notes, the repository is read only when the viewer asks for the address.
        di::ProviderContainer* container = &container_;
        auto files = parts_.files;
        ChatVideoViewerScreen::UrlLoader loader = [container, files, conversationId, attachment]() {
            return chatPlayableUrl(container->read(chatRepositoryProvider), files, conversationId, attachment);
        };
        auto t = pushChatVideoViewer(context, attachment, conversationId, std::move(openExternally), std::move(loader));
        co_await std::move(t);
        co_return true;
    }
    co_return false;
}

std::shared_ptr<ChatThreadMediaHooks> buildChatMediaThreadHooks(di::Ref& ref) {
    ChatMediaThreadHooks::Parts parts;
    parts.picker = ref.watch(chatAttachmentPickerProvider);
    parts.recorder = ref.watch(chatVoiceRecorderProvider);
    parts.player = ref.watch(chatAudioPlayerProvider);
    parts.location = ref.watch(chatLocationServiceProvider);
    parts.files = ref.watch(platform::privateFilesProvider);
    parts.opener = ref.watch(chatAttachmentOpenerProvider);
    // Must be a shared object, because the hooks hand out shared and weak pointers to themselves.
    return std::make_shared<ChatMediaThreadHooks>(ref.container(), std::move(parts));
}
