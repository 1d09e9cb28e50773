#pragma once

#include "app/features/chat/presentation/thread/thread_header_slot.h"

// The conversation header in the thread page's slot, following the page's controller.
QWidget* buildWiredChatThreadHeader(di::ProviderContainer& container, const ChatThreadHeaderContext& context,
                                    QWidget* parent);
