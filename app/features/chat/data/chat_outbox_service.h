#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

#include "app/core/network/async_completion.h"
#include "app/features/chat/data/chat_local_store.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/data/chat_streams.h"
#include "app/features/chat/domain/chat_outbox_record.h"
#include "app/features/chat/domain/chat_realtime_events.h"

// Sends the user's texts in the background: one first-in-first-out queue and one pump per
// conversation, every unsent record kept in the local store, every change announced on
// `events`. Texts of a conversation go out in the order written: a failed record stops its
// conversation's pump (later ones wait) until a retry, a flush, a new text or the realtime
// connection coming up again sends it first. The stored records are read again whenever
// the signed-in user changes, and every conversation with queued records starts sending.
class ChatOutboxService : public QObject {
public:
    // `connection` may be null; its owner outlives this service or disposes it first.
    ChatOutboxService(ObservableValue<ChatRealtimeConnection>* connection, std::shared_ptr<ChatRepository> repository,
                      std::shared_ptr<ChatLocalStore> store);
    ~ChatOutboxService() override;

    EventStream<ChatOutboxEvent> events;

    QCoro::Task<ChatOutboxRecord> enqueueText(QString conversationId, QString body, std::optional<QString> replyToMessageId);
    QCoro::Task<> retry(QString clientId);
    QCoro::Task<> remove(QString clientId);
    void flush(const QString& conversationId);
    std::vector<ChatOutboxRecord> entriesFor(const QString& conversationId) const;
    bool isSending(const QString& conversationId) const { return inFlight_.contains(conversationId); }
    QCoro::Task<> clearAll();
    // Completes once the stored records are loaded; never fails.
    QCoro::Task<> hydrated();
    // The signed-in user (none when signed out). The first call only notes it; a change
    // drops the queues in memory and reads the new user's stored records.
    void userChanged(const std::optional<QString>& userId);
    void dispose();

private:
    static QCoro::Task<> hydrate(QPointer<ChatOutboxService> self, net::SharedCompletion<bool> done);
    static QCoro::Task<> pump(QPointer<ChatOutboxService> self, QString conversationId);
    void startPump(const QString& conversationId);
    void requeueFailed(const QString& conversationId);
    void onConnectionChanged(ChatRealtimeConnection value);
    void emitEvent(ChatOutboxEvent::Kind kind, const ChatOutboxRecord& record, std::optional<ChatMessage> message = {});
    ChatOutboxRecord* find(const QString& clientId);
    bool hasQueued(const QString& conversationId) const;

    std::shared_ptr<ChatRepository> repository_;
    std::shared_ptr<ChatLocalStore> store_;
    StreamSubscription connectionSubscription_;
    std::map<QString, std::vector<ChatOutboxRecord>> queues_;
    std::vector<QString> queueOrder_;  // conversations in the order their queues were made
    QSet<QString> pumping_;
    QSet<QString> inFlight_;
    bool disposed_ = false;
    int counter_ = 0;
    int generation_ = 0;
    net::SharedCompletion<bool> hydration_;
    bool userKnown_ = false;
    std::optional<QString> userId_;
};
