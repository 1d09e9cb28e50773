/*
 * Provides the system clock as the ChatClock that chat code reads.
 */
#include "app/features/chat/presentation/common/chat_clock.h"

const di::Provider<std::shared_ptr<ChatClock>> chatClockProvider{
    "chatClockProvider", [](di::Ref&) -> std::shared_ptr<ChatClock> { return std::make_shared<SystemChatClock>(); }};
