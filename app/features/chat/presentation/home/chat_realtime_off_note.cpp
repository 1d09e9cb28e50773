/*
 * A label that shows or hides itself by the realtime connection's state. Events and the first
 * check both go through follow(), which reads the service's current value, and the subscription
 * lasts as long as the label.
 */
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/presentation/home/chat_look.h"

ChatRealtimeOffNote::ChatRealtimeOffNote(std::shared_ptr<ChatRealtimeService> realtime, QWidget* parent)
    : QLabel(parent), realtime_(std::move(realtime)) {
    setObjectName(QStringLiteral("chatRealtimeOffNote"));
    setText(text());
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(text());
    if (realtime_)
        connectionSub_ = realtime_->connection.listen([this](const ChatRealtimeConnection&) { follow(); });
    // Sets the first state without waiting for an event; with a null service this is what hides
    // the label.
    follow();
    followChatLook(this, [this] { restyle(); });
}

// The listener holds a bare this, and the shared service can outlive the label, so the
// subscription must end here.
ChatRealtimeOffNote::~ChatRealtimeOffNote() { connectionSub_.cancel(); }

QString ChatRealtimeOffNote::text() {
    return tr2(QStringLiteral("التحديث الفوري متوقف الآن؛ تصل الرسائل الجديدة بعد لحظات."),
               QStringLiteral("Live updates are off for now; new messages arrive a little later."));
}

void ChatRealtimeOffNote::follow() {
    setVisible(realtime_ && realtime_->connection.value() == ChatRealtimeConnection::unavailable);
}

void ChatRealtimeOffNote::restyle() {
    setStyleSheet(QStringLiteral("#chatRealtimeOffNote{color:%1;font-size:12px;padding:4px 12px}")
                      .arg(ChatAppColors::textSecondary().name()));
}
