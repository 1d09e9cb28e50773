#include "app/features/vault/presentation/add/vault_chat_save.h"

#include <QPointer>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/platform/platform_providers.h"

QCoro::Task<bool> VaultChatSave::saveToVault(QWidget* context, ChatMessage message, FetchBytes fetchBytes) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    QPointer<QWidget> alive(context);
    if (message.attachments.empty()) {
        VaultNoteArgs args;
        args.text = message.body.value_or(QString()).trimmed();
        args.title = vaultNoteTitleFrom(args.text);
        args.source = QStringLiteral("CHAT");
        auto t = openVaultNote(alive, args);
        co_await std::move(t);
        co_return true;
    }
    const ChatAttachment first = message.attachments.front();
    QByteArray bytes;
    try {
        auto t = fetchBytes(first);
        bytes = co_await std::move(t);
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
        co_return true;
    }
    if (!alive) co_return true;
    auto encoder = c->read(platform::imageEncoderProvider);
    const std::optional<VaultDraft> draft =
        vaultDraftFromChat(*encoder, bytes, first.filename, first.mime.value_or(QString()));
    if (!draft) {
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
