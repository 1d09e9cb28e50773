#pragma once

// Sending a reel into a conversation the member picks: an ordinary text message holding the
// reel's link, so the other side's bubble shows the reel card.

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/reels/domain/feed_reel.h"

class ChatRepository;
class QWidget;
namespace di {
class ProviderContainer;
}

// The trimmed title (when any) on the first line, then the reel's link: the public share
// address, else the deep link, else "corvelpay://reels/<id>".
QString reelChatMessage(const FeedReel& reel);

struct ReelChatSendServices {
    std::function<QCoro::Task<std::optional<ChatConversation>>(QWidget* context)> pick;
    std::shared_ptr<ChatRepository> chat;
    static ReelChatSendServices from(di::ProviderContainer& container);
};

// Picks a conversation and sends; the outcome shows as a snack over `context`. True when
// sent; nothing when the member closed the picker.
QCoro::Task<std::optional<bool>> sendReelToChat(QPointer<QWidget> context, ReelChatSendServices services, FeedReel reel);
