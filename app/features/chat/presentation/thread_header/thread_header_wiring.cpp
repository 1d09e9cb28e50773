/*
 * Builds a header widget and keeps it in step with the thread's controller and the ledger badge.
 * Either source can trigger an update, and both rebuild the full header state from the
 * controller's current values and the badge's count. The header is watched through a QPointer,
 * since its parent may delete it while the callbacks still exist.
 */
#include "app/features/chat/presentation/thread_header/thread_header_wiring.h"

#include <QPointer>

#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"
#include "app/features/chat/presentation/thread_header/chat_thread_header.h"

namespace {

// The waiting count isn't part of the controller's state, so it is merged in on each update;
// leaving it out would reset it to zero. A null badge counts as zero.
ChatThreadHeaderState threadHeaderStateOf(const ChatThreadState& s, const std::shared_ptr<ChatThreadLedgerBadge>& badge) {
    ChatThreadHeaderState h;
    h.ledgerWaiting = badge ? badge->waiting : 0;
    h.conversation = s.conversation;
    h.peerIsTyping = s.peerIsTyping;
    h.peerOnline = s.peerOnline;
    h.peerLastSeenAt = s.peerLastSeenAt;
    return h;
}

}  // namespace

QWidget* buildWiredChatThreadHeader(di::ProviderContainer& container, const ChatThreadHeaderContext& context,
                                    QWidget* parent) {
    auto* header = new ChatThreadHeader(container, context.conversationId, context.onBack, parent);
    const std::shared_ptr<ChatThreadController> controller = context.controller;
    // Without a controller the header keeps its default state, and neither the badge nor the
    // notebook action is connected.
    if (!controller) return header;
    const std::shared_ptr<ChatThreadLedgerBadge> badge = context.ledgerBadge;
    // Fills the header at once, so it needn't wait for the first notification.
    header->setThread(threadHeaderStateOf(controller->state(), badge));
    QPointer<ChatThreadHeader> guard(header);
    // The listener owns the badge strongly, so the callback set on the badge below must not own
    // the controller, or a cycle would form.
    const int listener = controller->addListener([guard, badge](const ChatThreadState&, const ChatThreadState& s) {
        if (guard) guard->setThread(threadHeaderStateOf(s, badge));
    });
    if (context.openNotebook) header->setOnOpenNotebook(context.openNotebook);
    std::weak_ptr<ChatThreadController> weakController = controller;
    // The badge keeps this callback: it holds the badge weakly, or the two keep each other.
    std::weak_ptr<ChatThreadLedgerBadge> weakBadge = badge;
    if (badge)
        badge->changed = [guard, weakBadge, weakController] {
            auto b = weakBadge.lock();
            if (auto c = weakController.lock(); b && c && guard) guard->setThread(threadHeaderStateOf(c->state(), b));
        };
    // The listener goes with the header; the controller may outlive it.
    QObject::connect(header, &QObject::destroyed, [controller, listener] { controller->removeListener(listener); });
    std::weak_ptr<ChatThreadController> weak = controller;
    // Returns no result to the header: whatever the refresh changes in the controller's state
    // arrives through the listener above.
    header->setOnReloadThread([weak] {
        if (auto c = weak.lock()) chatDetach(c->refresh());
    });
    return header;
}
