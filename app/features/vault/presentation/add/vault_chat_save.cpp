/*
 * Connects the chat thread with the vault in both directions. Saving turns a message into either a
 * note or a draft for the save sheet, depending on whether it has attachments. Attaching asks for
 * papers and then for a mark, and returns an object from which the thread draws one finished file
 * at a time. Every step may suspend, so the calling widget is held in a QPointer and checked
 * before it is used again.
 */
#include "app/features/vault/presentation/add/vault_chat_save.h"

#include <QPointer>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/features/vault/presentation/common/vault_files.h"
#include "app/features/vault/presentation/picker/vault_picker_screen.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/features/vault/presentation/share/vault_share.h"
#include "app/platform/platform_providers.h"

QCoro::Task<bool> VaultChatSave::saveToVault(QWidget* context, ChatMessage message, FetchBytes fetchBytes) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    QPointer<QWidget> alive(context);
    // A message without attachments opens as a note, with its trimmed body as text and a title
    // derived from that; a missing body gives an empty note.
    if (message.attachments.empty()) {
        VaultNoteArgs args;
        args.text = message.body.value_or(QString()).trimmed();
        args.title = vaultNoteTitleFrom(args.text);
        args.source = QStringLiteral("CHAT");
        auto t = openVaultNote(alive, args);
        co_await std::move(t);
        co_return true;
    }
    // Copied out, and only the first: further attachments of the message are not saved.
    const ChatAttachment first = message.attachments.front();
    QByteArray bytes;
    try {
        auto t = fetchBytes(first);
        bytes = co_await std::move(t);
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
        co_return true;
    }
    // The download may outlast the chat screen; with no widget left to host the sheet, the message
    // counts as handled.
    if (!alive) co_return true;
    auto encoder = c->read(platform::imageEncoderProvider);
    const std::optional<VaultDraft> draft =
        vaultDraftFromChat(*encoder, bytes, first.filename, first.mime.value_or(QString()));
    if (!draft) {
        // A refusal of one file of the wrong type is built by hand so that the wording matches
        // that of the add flow.
        VaultRefusals refused;
        refused.wrongType = 1;
        showAppSnack(alive, vaultRefusedText(refused));
        co_return true;
    }
    // Straight to the sheet: a paper from a chat is not checked for duplicates first.
    auto t = showVaultSaveSheet(alive, *draft);
    co_await std::move(t);
    co_return true;
}

namespace {
// Holds the chosen papers but not their contents: bytes are fetched in prepare(), one paper per
// call, so a large choice is not loaded all at once. The container is borrowed and must outlive
// this object.
class VaultChatOutgoing : public ChatThreadVaultHooks::Outgoing {
public:
    VaultChatOutgoing(di::ProviderContainer* container, std::vector<VaultItem> items, std::optional<QString> mark)
        : container_(container), items_(std::move(items)), mark_(std::move(mark)) {}
    int count() const override { return int(items_.size()); }
    QCoro::Task<ChatThreadVaultHooks::File> prepare(int index) override {
        // The index runs from 0 to count() - 1; at() throws outside that range. The item is copied
        // so that it stays valid across the download.
        const VaultItem item = items_.at(size_t(index));
        auto t = vaultItemBytes(container_->read(vaultRepositoryProvider), item.id, true);
        const QByteArray bytes = co_await std::move(t);
        const std::pair<QByteArray, QString> out = vaultOutgoing(bytes, item, mark_);
        ChatThreadVaultHooks::File file;
        file.bytes = out.first;
        // Name and type both follow what vaultOutgoing returned rather than the stored item, so
        // the extension fits the bytes really sent.
        file.filename = vaultFileName(item.title, out.second);
        file.mime = out.second;
        co_return file;
    }
    void markSent() override { vaultMarkSent(container_, items_); }

private:
    di::ProviderContainer* container_;
    std::vector<VaultItem> items_;
    std::optional<QString> mark_;
};
}  // namespace

QCoro::Task<std::shared_ptr<ChatThreadVaultHooks::Outgoing>> VaultChatSave::attachFromVault(QWidget* context) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return std::shared_ptr<ChatThreadVaultHooks::Outgoing>();
    QPointer<QWidget> alive(context);
    auto pick = pickFromVault(context, c);
    std::optional<std::vector<VaultItem>> items = co_await std::move(pick);
    // A closed picker, an empty choice and a vanished screen all end in a null pointer, which
    // means nothing to attach.
    if (!alive || !items || items->empty()) co_return std::shared_ptr<ChatThreadVaultHooks::Outgoing>();
    auto ask = askVaultMark(alive, *items);
    const std::optional<VaultMarkChoice> choice = co_await std::move(ask);
    // No choice at all cancels the attachment; it is not taken as sending without a mark.
    if (!alive || !choice) co_return std::shared_ptr<ChatThreadVaultHooks::Outgoing>();
    co_return std::make_shared<VaultChatOutgoing>(c, std::move(*items), choice->text);
}
