/*
 * Turns a reel into a plain text message and sends it to a conversation chosen in a picker. The
 * send coroutine awaits the picker first and the repository second, using the callbacks and
 * repository bundled in its services argument. The result is reported over the calling widget if
 * that widget still exists.
 */
#include "app/features/reels/actions/reel_chat_send.h"

#include <QUuid>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/conversation/chat_picker_sheets.h"

namespace {
// A blank value counts as absent, so a link made of spaces falls through to the next candidate in
// `reelChatMessage`.
std::optional<QString> reelChatLinkPart(const std::optional<QString>& v) {
    if (v && !v->trimmed().isEmpty()) return v->trimmed();
    return std::nullopt;
}
}  // namespace

QString reelChatMessage(const FeedReel& reel) {
    const QString link =
        reelChatLinkPart(reel.publicShareUrl).value_or(reelChatLinkPart(reel.deepLink).value_or(QStringLiteral("corvelpay://reels/") + reel.id));
    const QString title = reel.title.value_or(QString()).trimmed();
    return title.isEmpty() ? link : title + QLatin1Char('\n') + link;
}

ReelChatSendServices ReelChatSendServices::from(di::ProviderContainer& container) {
    ReelChatSendServices s;
    di::ProviderContainer* c = &container;
    // The picker keeps a raw pointer to the container, so the container must outlive these
    // services.
    s.pick = [c](QWidget* context) { return showChatForwardPicker(context, c); };
    s.chat = container.read(chatRepositoryProvider);
    return s;
}

QCoro::Task<std::optional<bool>> sendReelToChat(QPointer<QWidget> context, ReelChatSendServices services, FeedReel reel) {
    // The texts are taken now: the snack is shown in the calling screen's language even
    // when the picker changed it meanwhile.
    const QString sent = tr2(QStringLiteral("أُرسل المقطع في المحادثة."), QStringLiteral("The clip was sent in the chat."));
    const QString failed = tr2(QStringLiteral("تعذّر الإرسال."), QStringLiteral("Couldn't send."));
    // The picker runs outside the try block: an exception from it reaches the caller, while one
    // from the send becomes `false`.
    auto picking = services.pick(context.data());
    const std::optional<ChatConversation> target = co_await std::move(picking);
    if (!target) co_return std::nullopt;
    bool ok = true;
    try {
        // One key for this send, so a repeated request is stored once.
        auto task = services.chat->sendTextMessage(target->id, reelChatMessage(reel), std::nullopt,
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
        co_await std::move(task);
    } catch (...) {
        ok = false;
    }
    if (context) showAppSnack(context, ok ? sent : failed);
    co_return ok;
}
