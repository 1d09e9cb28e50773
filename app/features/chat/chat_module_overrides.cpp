#include "app/features/chat/chat_module_overrides.h"

#include "app/features/chat/calls/presentation/chat_calls_wiring.h"
#include "app/features/chat/presentation/deal_chat/thread_deal_cards.h"
#include "app/features/chat/presentation/home/chat_desktop_alerts.h"
#include "app/features/chat/presentation/media/chat_media_hooks.h"
#include "app/features/chat/presentation/thread_header/thread_header_wiring.h"

// Desktop alerts hear the realtime connection's new messages.
void addChatModuleOverrides(std::vector<di::Override>& out) {
    out.push_back(ovaloDesktopNotifierProvider.overrideWith(buildChatDesktopNotifier));
    // The conversation header in the thread page.
    out.push_back(chatThreadHeaderFactoryProvider.overrideWith(
        [](di::Ref&) -> ChatThreadHeaderFactory { return buildWiredChatThreadHeader; }));
    // Calls: the controller kept for the run, the header's call buttons and the home's calls entry.
    addChatCallOverrides(out);
    // Pickers, voice notes, location, remote pictures and the viewers of the thread.
    out.push_back(chatThreadMediaHooksProvider.overrideWith(buildChatMediaThreadHooks));
    // The deal cards above the thread's messages.
    out.push_back(chatThreadTopStripFactoryProvider.overrideWith(
        [](di::Ref&) -> ChatThreadTopStripFactory { return buildThreadDealCards; }));
}
