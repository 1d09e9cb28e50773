/*
 * Hands widgets two callbacks, one to place a call and one to open the call log, without tying
 * them to the controller. The idle set only shows notices; the wired one reads the controller from
 * the widget's provider scope and runs callEntryStart(). The provider yields the idle set, so
 * calls are placed only where the wired set is supplied instead.
 */
#include "app/features/chat/calls/presentation/chat_call_entry.h"

#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_labels.h"
#include "app/features/chat/calls/presentation/chat_call_log.h"

namespace {

QCoro::Task<> callEntryStart(QPointer<QWidget> context, std::shared_ptr<ChatCallController> controller, QString conversationId,
                             ChatCallMedia media, QString peerName, std::optional<QString> avatar) {
    // Set for a refusal before dialing, such as call_busy. A failed call request ends on the call
    // page instead, and start() returns normally.
    std::optional<QString> failure;
    try {
        auto t = controller->start(conversationId, media, peerName, avatar);
        co_await std::move(t);
    } catch (const ChatCallException& e) {
        failure = chatCallErrorLabel(e.code());
    } catch (const std::exception& e) {
        failure = ServerRefusals::forError(e, RuntimeLocalizations::localeCode()).value_or(chatCallTryAgainText());
    } catch (...) {
        failure = chatCallTryAgainText();
    }
    // The widget may have been destroyed during the wait; the QPointer is null then and the
    // message is dropped.
    if (failure && context) showAppSnack(context, *failure);
}

}  // namespace

ChatCallEntryPoints idleChatCallEntryPoints() {
    ChatCallEntryPoints e;
    e.startCall = [](QWidget* context, QString, bool, QString, std::optional<QString>) {
        showAppSnack(context, chatCallErrorLabel(QStringLiteral("call_media_failed")));
    };
    e.openCallLog = [](QWidget* context) { showComingSoonNotice(context); };
    return e;
}

ChatCallEntryPoints wiredChatCallEntryPoints() {
    ChatCallEntryPoints e;
    e.startCall = [](QWidget* context, QString conversationId, bool video, QString peerName, std::optional<QString> avatar) {
        di::ProviderContainer* container = di::ProviderScope::of(context);
        if (!container) return;
        // The task is dropped at once and runs on by itself, so its arguments are held by value
        // and callEntryStart() catches whatever start() throws.
        auto t = callEntryStart(QPointer<QWidget>(context), container->read(chatCallControllerProvider.notifier), conversationId,
                                video ? ChatCallMedia::video : ChatCallMedia::audio, peerName, avatar);
        Q_UNUSED(t);
    };
    e.openCallLog = [](QWidget* context) { openChatCallsPage(context); };
    return e;
}

const di::Provider<ChatCallEntryPoints> chatCallEntryPointsProvider{
    "chatCallEntryPointsProvider", [](di::Ref&) { return idleChatCallEntryPoints(); }};
