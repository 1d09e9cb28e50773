/*
 * Sends texts in the background, in order and one at a time per conversation, and keeps unsent
 * ones in the local store so that they survive a restart. A text enters its queue through
 * enqueueText or hydrate; a pump then sends the front of the queue and reports each step as an
 * event. A failure stops that conversation until a new text, a retry, a flush, a removal or a
 * reconnect starts it again. The generation counter marks work begun before a user change or
 * clearAll, whose results are then dropped.
 */
#include "app/features/chat/data/chat_outbox_service.h"

#include <algorithm>

namespace {
// These strings are stored with the records. If "failed" were renamed, failed records already on
// the device would load as queued and be sent without a retry.
const QString kOutboxQueued = QStringLiteral("queued");
const QString kOutboxSending = QStringLiteral("sending");
const QString kOutboxFailed = QStringLiteral("failed");
}  // namespace

ChatOutboxService::ChatOutboxService(ObservableValue<ChatRealtimeConnection>* connection,
                                     std::shared_ptr<ChatRepository> repository, std::shared_ptr<ChatLocalStore> store)
    : repository_(std::move(repository)), store_(std::move(store)) {
    // The connection may be null; texts are still sent, but a reconnect then triggers nothing.
    if (connection)
        connectionSubscription_ = connection->listen([this](const ChatRealtimeConnection& v) { onConnectionChanged(v); });
    hydrate(QPointer<ChatOutboxService>(this), hydration_);
}

ChatOutboxService::~ChatOutboxService() { dispose(); }

// The first call only notes the user, because the constructor has already started loading. With
// "a", "a", "b" only the third call empties the queues and loads again.
void ChatOutboxService::userChanged(const std::optional<QString>& userId) {
    if (disposed_) return;
    const bool first = !userKnown_;
    userKnown_ = true;
    if (first || userId == userId_) {
        userId_ = userId;
        return;
    }
    userId_ = userId;
    // The previous user's texts stay in their store; this user's come in.
    ++generation_;
    queues_.clear();
    queueOrder_.clear();
    inFlight_.clear();
    // A new completion makes later pumps wait for the new loading; those already waiting hold a
    // copy of the old one, which hydrate still completes.
    hydration_ = net::SharedCompletion<bool>();
    hydrate(QPointer<ChatOutboxService>(this), hydration_);
}

// Static in style: it works through a QPointer because the service can be destroyed while the
// store is read. `done` is a shared handle, so completing this copy releases those who wait on
// hydration_.
QCoro::Task<> ChatOutboxService::hydrate(QPointer<ChatOutboxService> self, net::SharedCompletion<bool> done) {
    const int generation = self->generation_;
    auto store = self->store_;
    std::vector<ChatOutboxRecord> stored;
    try {
        stored = co_await store->readOutbox();
    } catch (...) {
        // A failed read counts as an empty outbox, so new texts can still be sent.
        stored.clear();
    }
    if (!self) co_return;
    // A later user change made this reading stale.
    if (!self->disposed_ && self->generation_ == generation) {
        for (const ChatOutboxRecord& r : stored) {
            if (self->find(r.clientId)) continue;  // queued in this run while the store was read
            // A record stored as "sending" was interrupted: it goes again, with its key.
            const ChatOutboxRecord rec = r.state == kOutboxFailed ? r : r.copyWith(kOutboxQueued);
            if (!self->queues_.count(rec.conversationId)) self->queueOrder_.push_back(rec.conversationId);
            self->queues_[rec.conversationId].push_back(rec);
        }
        // Stored records were appended behind texts queued during the read. With 12:05 in the
        // queue and 12:01 from the store, sorting puts 12:01 in front; equal times keep their
        // order.
        for (auto& [conv, queue] : self->queues_)
            std::stable_sort(queue.begin(), queue.end(), [](const ChatOutboxRecord& a, const ChatOutboxRecord& b) {
                return a.createdAt < b.createdAt;
            });
    }
    // Completed after a failed or stale read too, since pumps wait for it before sending. Waiters
    // may run right here and dispose of the service, hence the second check below.
    done.complete(true);
    if (!self || self->disposed_ || self->generation_ != generation) co_return;
    // Every conversation with waiting texts sends them, not only the one on screen.
    const std::vector<QString> order = self->queueOrder_;
    // Walks a copy, because startPump runs code at once that could lead to new entries in
    // queueOrder_.
    for (const QString& conv : order)
        if (self->hasQueued(conv)) self->startPump(conv);
}

QCoro::Task<> ChatOutboxService::hydrated() {
    auto completion = hydration_;
    co_await completion.wait();
}

QCoro::Task<ChatOutboxRecord> ChatOutboxService::enqueueText(QString conversationId, QString body,
                                                            std::optional<QString> replyToMessageId) {
    QPointer<ChatOutboxService> self(this);
    ChatOutboxRecord r;
    const QDateTime now = QDateTime::currentDateTime();
    // Looks like out_1700000000000_1. The counter keeps two texts of the same millisecond apart,
    // and the id goes along with the send, so a repeat carries the same key.
    r.clientId = QStringLiteral("out_") + QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('_') + QString::number(++counter_);
    r.conversationId = conversationId;
    r.body = body;
    r.replyToMessageId = replyToMessageId;
    r.createdAt = now;
    r.state = kOutboxQueued;
    if (!queues_.count(conversationId)) queueOrder_.push_back(conversationId);
    // Queued in memory before the store is awaited, so entriesFor shows the text immediately. If
    // the store write fails, the text is still sent but would not survive a restart.
    queues_[conversationId].push_back(r);
    auto store = store_;
    try {
        co_await store->upsertOutbox(r);
    } catch (...) {
    }
    if (!self) co_return r;
    emitEvent(ChatOutboxEvent::Kind::queued, r);
    // Older texts that failed go first, so the conversation keeps its order.
    requeueFailed(conversationId);
    if (!disposed_) startPump(conversationId);
    co_return r;
}

void ChatOutboxService::startPump(const QString& conversationId) { pump(QPointer<ChatOutboxService>(this), conversationId); }

// Looks at the entire queue, whereas the pump looks at the front only: for [failed, queued] this
// is true, yet a pump would stop without sending.
bool ChatOutboxService::hasQueued(const QString& conversationId) const {
    auto it = queues_.find(conversationId);
    if (it == queues_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const ChatOutboxRecord& r) { return r.state == kOutboxQueued; });
}

QCoro::Task<> ChatOutboxService::pump(QPointer<ChatOutboxService> self, QString conv) {
    // One pump per conversation keeps the order. A second start can return, because the running
    // pump reads the queue anew on each turn and finds added texts.
    if (!self || self->pumping_.contains(conv)) co_return;
    self->pumping_.insert(conv);
    // Leaves the sets on every way out, an unexpected error included.
    struct Exit {
        QPointer<ChatOutboxService> s;
        QString c;
        ~Exit() {
            if (!s) return;
            s->pumping_.remove(c);
            s->inFlight_.remove(c);
        }
    } exit{self, conv};

    co_await self->hydrated();
    bool superseded = false;
    while (self && !self->disposed_) {
        auto qit = self->queues_.find(conv);
        if (qit == self->queues_.end()) break;
        auto& queue = qit->second;
        // Only the oldest text goes: a later one waits while an older one has failed.
        if (queue.empty() || queue.front().state != kOutboxQueued) break;
        auto rit = queue.begin();
        *rit = rit->copyWith(kOutboxSending);
        // A copy, because the queue can grow or be cleared during the send, which would leave the
        // iterator dangling.
        const ChatOutboxRecord sending = *rit;
        // Set only while a send is under way, whereas pumping_ also covers the wait for loading.
        self->inFlight_.insert(conv);
        self->store_->upsertOutbox(sending);
        self->emitEvent(ChatOutboxEvent::Kind::sending, sending);

        const int generation = self->generation_;
        auto repository = self->repository_;
        std::optional<ChatMessage> result;
        try {
            auto task = repository->sendTextMessage(conv, sending.body, sending.replyToMessageId, sending.clientId);
            result = co_await std::move(task);
        } catch (...) {
            result.reset();
        }
        if (!self) co_return;
        self->inFlight_.remove(conv);
        if (self->disposed_) break;
        // The queues were reset during the send, so the reply belongs to the old state and is
        // neither cached nor reported.
        if (self->generation_ != generation) {
            superseded = true;
            break;
        }
        // The failed text stays at the front and the pump ends, so with [A, B] a failure of A
        // holds B back until A is queued again or removed.
        if (!result) {
            if (ChatOutboxRecord* r = self->find(sending.clientId)) {
                *r = r->copyWith(kOutboxFailed);
                const ChatOutboxRecord failed = *r;
                self->store_->upsertOutbox(failed);
                self->emitEvent(ChatOutboxEvent::Kind::failed, failed);
            }
            break;
        }
        auto& q = self->queues_[conv];
        // Matched by client id, as positions may have shifted during the send. The sent event
        // comes last, so a listener no longer finds the text in the queue.
        std::erase_if(q, [&](const ChatOutboxRecord& r) { return r.clientId == sending.clientId; });
        self->store_->removeOutbox(sending.clientId);
        // A stand-in for an unreadable reply is never cached as the stored message.
        if (!isLocalPlaceholderId(result->id)) self->store_->upsertMessages(conv, {*result});
        self->emitEvent(ChatOutboxEvent::Kind::sent, sending, *result);
    }
    if (!self) co_return;
    self->pumping_.remove(conv);
    self->inFlight_.remove(conv);
    exit.s = nullptr;  // the sets are settled; a pump started below owns them
    // A text queued while this pump waited on a reply from before a clear-all found the
    // pump taken; it goes now instead of waiting for the next trigger.
    if (superseded && !self->disposed_ && self->hasQueued(conv)) self->startPump(conv);
}

ChatOutboxRecord* ChatOutboxService::find(const QString& clientId) {
    for (auto& [conv, queue] : queues_)
        for (auto& r : queue)
            if (r.clientId == clientId) return &r;
    return nullptr;
}

QCoro::Task<> ChatOutboxService::retry(QString clientId) {
    QPointer<ChatOutboxService> self(this);
    ChatOutboxRecord* r = find(clientId);
    // An unknown id is ignored. A text that is already queued skips the store write and event and
    // only gets the pump started.
    if (!r) co_return;
    const QString conv = r->conversationId;
    if (r->state != kOutboxQueued) {
        *r = r->copyWith(kOutboxQueued);
        const ChatOutboxRecord queued = *r;
        auto store = store_;
        try {
            co_await store->upsertOutbox(queued);
        } catch (...) {
        }
        if (!self) co_return;
        emitEvent(ChatOutboxEvent::Kind::queued, queued);
    }
    // Older failed texts of the conversation go before this one.
    requeueFailed(conv);
    if (!disposed_) startPump(conv);
}

QCoro::Task<> ChatOutboxService::remove(QString clientId) {
    QPointer<ChatOutboxService> self(this);
    ChatOutboxRecord* r = find(clientId);
    // A text being sent can't be taken back, so the call does nothing and emits no event.
    if (!r || r->state == kOutboxSending) co_return;
    const ChatOutboxRecord removed = *r;
    std::erase_if(queues_[removed.conversationId], [&](const ChatOutboxRecord& x) { return x.clientId == clientId; });
    auto store = store_;
    try {
        co_await store->removeOutbox(clientId);
    } catch (...) {
    }
    if (!self) co_return;
    emitEvent(ChatOutboxEvent::Kind::removed, removed);
    // The texts behind a removed one may go now.
    if (!disposed_ && hasQueued(removed.conversationId)) startPump(removed.conversationId);
}

// Changes states in place, so [failed, failed, queued] becomes three queued texts in their old
// order. Starting the pump is left to the caller.
void ChatOutboxService::requeueFailed(const QString& conversationId) {
    auto it = queues_.find(conversationId);
    if (it == queues_.end()) return;
    for (auto& r : it->second) {
        if (r.state != kOutboxFailed) continue;
        r = r.copyWith(kOutboxQueued);
        const ChatOutboxRecord queued = r;
        store_->upsertOutbox(queued);
        emitEvent(ChatOutboxEvent::Kind::queued, queued);
    }
}

void ChatOutboxService::flush(const QString& conversationId) {
    requeueFailed(conversationId);
    if (!disposed_) startPump(conversationId);
}

// Only the change to connected counts; failed texts of every conversation are then tried again.
void ChatOutboxService::onConnectionChanged(ChatRealtimeConnection value) {
    if (disposed_ || value != ChatRealtimeConnection::connected) return;
    const std::vector<QString> order = queueOrder_;
    for (const QString& conv : order) {
        if (!queues_.count(conv)) continue;
        requeueFailed(conv);
        startPump(conv);
    }
}

std::vector<ChatOutboxRecord> ChatOutboxService::entriesFor(const QString& conversationId) const {
    auto it = queues_.find(conversationId);
    if (it == queues_.end()) return {};
    return it->second;
}

// Empties memory only and leaves the store as it is. pumping_ is kept on purpose of order: a pump
// still waiting for a reply removes its own entry when it ends.
QCoro::Task<> ChatOutboxService::clearAll() {
    ++generation_;
    queues_.clear();
    queueOrder_.clear();
    inFlight_.clear();
    co_return;
}

// Silent after dispose. Only the sent event carries a message.
void ChatOutboxService::emitEvent(ChatOutboxEvent::Kind kind, const ChatOutboxRecord& record, std::optional<ChatMessage> message) {
    if (disposed_ || events.isClosed()) return;
    events.add(ChatOutboxEvent{kind, record, std::move(message)});
}

void ChatOutboxService::dispose() {
    if (disposed_) return;
    // Set first, so pumps that resume later stop at their next check. The early return above lets
    // the destructor follow an explicit dispose.
    disposed_ = true;
    connectionSubscription_.cancel();
    events.close();
}
