/*
 * Runs a chat thread controller in one process with hand-driven time and network, so a test
 * decides when timers fire and when server calls finish. The fixture builds the outbox in SetUp,
 * then make or loaded creates the controller on top of the same repository, tools, store, media
 * hooks and clock that the test can reach. Controller calls land in the fakes, which log their
 * arguments and answer from replaceable functions, flags or gates. Results come back through the
 * Qt event loop, so a test pumps events with turn, or moves the clock with advance, before it
 * checks state.
 */
#pragma once

// Fakes for the thread controller tests: a hand-moved clock, a scripted chat API and
// message tools, and a fixture that wires them to a real outbox, cache and realtime service.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <deque>
#include <map>

#include "app/core/network/async_completion.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"
#include "support/run_task.h"

namespace thread_test {

// Time stands still until advance is called. Timer state lives in a Slot shared with the Timer
// handed out; the clock keeps weak references, so it does not prolong a timer's life.
class FakeChatClock : public ChatClock {
public:
    struct Slot {
        bool active = false;
        bool repeating = false;
        int period = 0;
        qint64 due = 0;
        std::function<void()> fire;
    };
    class Timer : public ChatTimer {
    public:
        Timer(FakeChatClock* clock, std::shared_ptr<Slot> slot) : clock_(clock), slot_(std::move(slot)) {}
        // Touches the slot and not clock_, so a timer may be destroyed after its clock. Clearing
        // active also matters while advance still holds the slot: a repeating timer destroyed
        // inside its own callback does not fire again.
        ~Timer() override { slot_->active = false; }
        // Starting a running timer replaces its callback and counts the full delay again from the
        // current fake time. Started at 1000 with ms 300, it is due at 1300; started again at
        // 1200, it is due at 1500.
        void start(int ms, bool repeating, std::function<void()> fire) override {
            slot_->active = true;
            slot_->repeating = repeating;
            slot_->period = ms;
            slot_->due = clock_->elapsedMs + ms;
            slot_->fire = std::move(fire);
        }
        void stop() override { slot_->active = false; }
        bool isActive() const override { return slot_->active; }

    private:
        FakeChatClock* clock_;
        std::shared_ptr<Slot> slot_;
    };

    QDateTime base = QDateTime(QDate(2026, 5, 10), QTime(12, 0));
    qint64 elapsedMs = 0;
    // Entries of destroyed timers stay in the list; advance skips them because lock() returns
    // null.
    std::vector<std::weak_ptr<Slot>> slots;

    QDateTime now() const override { return base.addMSecs(elapsedMs); }
    std::unique_ptr<ChatTimer> makeTimer() override {
        auto slot = std::make_shared<Slot>();
        slots.push_back(slot);
        return std::make_unique<Timer>(this, slot);
    }
    // Moves time on, firing every timer that falls due on the way, in time order.
    void advance(qint64 ms) {
        // The target is fixed up front, while timers are searched afresh on each pass. A timer
        // that a callback starts is therefore fired in the same call if it falls due by the
        // target. A repeating timer needs a period above 0, or its due time would never pass the
        // target and the loop would not end.
        const qint64 target = elapsedMs + ms;
        for (;;) {
            std::shared_ptr<Slot> next;
            // Picks the earliest active timer due at or before the target. The strict comparison
            // between due times lets the timer created first win a tie.
            for (auto& w : slots)
                if (auto s = w.lock(); s && s->active && s->due <= target && (!next || s->due < next->due)) next = s;
            if (!next) break;
            // Set before the callback runs, so now() and any timer started inside it count from
            // the moment of firing, not from the target.
            elapsedMs = next->due;
            // Rescheduled before firing, so that a stop or restart made in the callback has the
            // last word. With period 400, advance(1000) from 0 fires at 400 and 800, ends at 1000
            // and leaves the timer due at 1200.
            if (next->repeating) next->due += next->period;
            else next->active = false;
            // Calls a copy, because the callback may restart its own timer, which would overwrite
            // next->fire while it is running.
            auto fire = next->fire;
            fire();
            // Lets work queued by this callback run before the next timer is chosen, as that work
            // may start or stop timers.
            QCoreApplication::processEvents();
        }
        elapsedMs = target;
        QCoreApplication::processEvents();
    }
};

inline ChatMessage msg(const QString& id, qint64 seq, const QString& sender = QStringLiteral("peer"),
                       const QString& body = QStringLiteral("hello"), const QString& conv = QStringLiteral("c1")) {
    ChatMessage m;
    m.id = id;
    m.conversationId = conv;
    m.senderId = sender;
    m.body = body;
    m.seq = seq;
    // Send time follows seq, ten seconds a step from 11:00, so both give the same order: seq 3 is
    // sent at 11:00:30. From seq 361 on, messages are later than the fake clock's 12:00 start.
    m.sentAt = QDateTime(QDate(2026, 5, 10), QTime(11, 0)).addSecs(seq * 10);
    return m;
}

inline ChatMessagesPage pageOf(std::vector<ChatMessage> list, bool mayHaveOlder = false, bool hasMoreOlder = false) {
    ChatMessagesPage p;
    p.messages = std::move(list);
    p.mayHaveOlder = mayHaveOlder;
    p.hasMoreOlder = hasMoreOlder;
    return p;
}

// A fetch that answers what `server` holds after `since`, read at each call.
inline std::function<ChatMessagesPage(std::optional<qint64>)> newerThan(const std::vector<ChatMessage>& server) {
    // Holds a reference, so the vector must outlive the returned function. Messages the test
    // appends later show up in the next fetch. Without since the whole list is returned; with
    // since 5, seq 5 is left out and seq 6 is kept.
    return [&server](std::optional<qint64> since) {
        std::vector<ChatMessage> out;
        for (const auto& m : server)
            if (!since || m.seq > *since) out.push_back(m);
        return pageOf(out);
    };
}

// Every call is logged; fetches answer from a script, or wait for the test when `holdFetches`.
class ScriptedThreadRepository : public MockChatRepository {
public:
    std::function<ChatMessagesPage(std::optional<qint64>)> onFetch = [](std::optional<qint64>) { return ChatMessagesPage{}; };
    std::function<ChatMessagesPage(qint64)> onFetchOlder = [](qint64) { return ChatMessagesPage{}; };
    std::vector<std::optional<qint64>> fetchSinces;
    std::vector<qint64> olderBefores;
    std::vector<qint64> markReadSeqs;
    bool failMarkRead = false;
    bool holdFetches = false;
    std::vector<net::SharedCompletion<bool>> heldFetches;
    bool holdUploads = false;
    std::vector<net::SharedCompletion<bool>> heldUploads;  // true: succeed
    std::vector<QString> uploadedNames;
    std::vector<QString> sentTexts;
    int counter = 0;

    QCoro::Task<ChatMessagesPage> fetchMessages(QString, std::optional<qint64> since) override {
        fetchSinces.push_back(since);
        // The call is logged before it waits, so a test can see a fetch that is still in flight.
        // onFetch runs after the gate opens, so the answer reflects the script at release time,
        // not at call time.
        if (holdFetches) {
            net::SharedCompletion<bool> gate;
            heldFetches.push_back(gate);
            co_await gate.wait();
        }
        co_return onFetch(since);
    }
    QCoro::Task<ChatMessagesPage> fetchOlderMessages(QString, qint64 before) override {
        olderBefores.push_back(before);
        co_return onFetchOlder(before);
    }
    QCoro::Task<ChatMarkReadResult> markConversationRead(QString conversationId, std::optional<qint64> through) override {
        // Logged before the failure check, so failed attempts count too. A call without a seq is
        // recorded as 0.
        markReadSeqs.push_back(through.value_or(0));
        if (failMarkRead) throw ChatReadStateException(QStringLiteral("chat_network_error"));
        co_return ChatMarkReadResult{conversationId, through.value_or(0), 0};
    }
    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString>,
                                             std::optional<QString>) override {
        sentTexts.push_back(body);
        // The counter is shared with attachment sends: a text followed by an attachment gives
        // srv_1 with seq 101, then att_2 with seq 202.
        const int n = ++counter;
        ChatMessage m = msg(QStringLiteral("srv_") + QString::number(n), 100 + n, QStringLiteral("me"), body,
                            conversationId);
        co_return m;
    }
    QCoro::Task<ChatAttachmentUploadIntent> createUploadIntent(QString, qint64, QString filename, ChatMessageType,
                                                               QString) override {
        uploadedNames.push_back(filename);
        co_return ChatAttachmentUploadIntent{QStringLiteral("key/") + filename, QStringLiteral("https://upload.test/x")};
    }
    QCoro::Task<> uploadAttachmentBytes(QString, QByteArray bytes, QString, TransferProgress progress) override {
        // Reports half the bytes before any waiting, so a held upload already shows progress. The
        // division is whole-number: 5 bytes report 2 of 5.
        if (progress) progress(bytes.size() / 2, bytes.size());
        if (holdUploads) {
            net::SharedCompletion<bool> gate;
            heldUploads.push_back(gate);
            // The test completes the gate itself: true lets the upload finish, false makes it fail
            // with an exception.
            const bool ok = co_await gate.wait();
            if (!ok) throw ChatAttachmentException(QStringLiteral("attachment_upload_failed"));
        }
    }
    QCoro::Task<ChatMessage> sendAttachmentMessage(QString conversationId, qint64 size, std::optional<qint64>, QString filename,
                                                   ChatMessageType kind, QString mime, QString objectKey,
                                                   std::optional<QString>) override {
        const int n = ++counter;
        ChatMessage m = msg(QStringLiteral("att_") + QString::number(n), 200 + n, QStringLiteral("me"), QString(),
                            conversationId);
        // msg stored an empty string as the body; reset leaves no body at all.
        m.body.reset();
        m.type = kind;
        ChatAttachment a;
        a.id = objectKey;
        a.kind = kind;
        a.mime = mime;
        a.byteSize = size;
        a.filename = filename;
        m.attachments = {a};
        co_return m;
    }
    // Attachment downloads wait for the test when `holdDownloads`.
    bool holdDownloads = false;
    std::vector<net::SharedCompletion<bool>> heldDownloads;
    QCoro::Task<ChatAttachmentDownloadUrl> createDownloadUrl(QString, QString attachmentId) override {
        co_return ChatAttachmentDownloadUrl{QStringLiteral("https://download.test/") + attachmentId};
    }
    QCoro::Task<QByteArray> downloadAttachmentBytes(QString) override {
        if (holdDownloads) {
            net::SharedCompletion<bool> gate;
            heldDownloads.push_back(gate);
            co_await gate.wait();
        }
        co_return QByteArray("%PDF-1.4 test");
    }
    void releaseDownloads() {
        // The list is taken out first, since completing a gate may resume code that starts another
        // download and adds to heldDownloads during the loop. Such a new gate stays held, because
        // releasing does not clear holdDownloads.
        auto held = std::exchange(heldDownloads, {});
        for (auto& g : held) g.complete(true);
    }
    void releaseFetches() {
        auto held = std::exchange(heldFetches, {});
        for (auto& g : held) g.complete(true);
    }
};

class ScriptedTools : public ChatMessageToolsRepository {
public:
    // Makes edit, delete and both reaction calls throw after they are logged; forwardMessage does
    // not look at it.
    bool fail = false;
    std::vector<QString> calls;
    QCoro::Task<ChatMessage> editMessage(QString conversationId, QString messageId, QString body) override {
        calls.push_back(QStringLiteral("edit:") + body);
        if (fail) throw ChatMessageToolsException(QStringLiteral("message_tools_forbidden"), QStringLiteral("edit_window_elapsed"));
        // The reply has seq 0 and no send time, so it carries the new body and edit time but not
        // the original's place in the thread.
        ChatMessage m = msg(messageId, 0, QStringLiteral("me"), body, conversationId);
        m.sentAt.reset();
        m.editedAt = QDateTime(QDate(2026, 5, 10), QTime(12, 1));
        co_return m;
    }
    QCoro::Task<ChatMessageDeleteResult> deleteMessage(QString, QString id, ChatMessageDeleteScope scope) override {
        calls.push_back(QStringLiteral("delete:") + id + (scope == ChatMessageDeleteScope::everyone ? ":all" : ":me"));
        if (fail) throw ChatMessageToolsException(QStringLiteral("message_tools_unavailable"));
        co_return ChatMessageDeleteResult{};
    }
    QCoro::Task<ChatMessageReactionResult> setReaction(QString, QString id, QString emoji) override {
        calls.push_back(QStringLiteral("set:") + id + ':' + emoji);
        if (fail) throw ChatMessageToolsException(QStringLiteral("message_tools_unavailable"));
        co_return ChatMessageReactionResult{};
    }
    QCoro::Task<ChatMessageReactionResult> clearReaction(QString, QString id) override {
        calls.push_back(QStringLiteral("clear:") + id);
        if (fail) throw ChatMessageToolsException(QStringLiteral("message_tools_unavailable"));
        co_return ChatMessageReactionResult{};
    }
    QCoro::Task<ChatMessage> forwardMessage(QString source, QString id, QString target) override {
        calls.push_back(QStringLiteral("forward:") + id + ':' + target);
        ChatMessage m = msg(QStringLiteral("fwd_") + id, 500, QStringLiteral("me"), QStringLiteral("fw"), target);
        m.forwarded = true;
        (void)source;
        co_return m;
    }
};

// Counts what the thread asks to open with the system.
class RecordingThreadMedia : public ChatThreadMediaHooks {
public:
    int opened = 0;
    // The count in opened goes up whichever answer is set.
    bool answer = false;  // true: opened here, the platform's opener is not asked
    QCoro::Task<bool> openDownloaded(QWidget*, QByteArray, QString, QString) override {
        ++opened;
        co_return answer;
    }
};

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The outbox gets a raw pointer into realtime, so realtime has to outlive it. Waiting for
        // hydration means a controller is not created while stored entries are still loading.
        outbox = std::make_shared<ChatOutboxService>(&realtime->connection, repo, store);
        test_support::runTask(outbox->hydrated());
    }
    void TearDown() override {
        // The controller uses the outbox, so the fixture gives it up before the outbox is
        // disposed.
        controller.reset();
        outbox->dispose();
    }
    // Creates the controller without calling load, so a test can set scripts and flags first. A
    // second call replaces the controller, and references from the first must no longer be used.
    ChatThreadController& make(const QString& conv = QStringLiteral("c1")) {
        ChatThreadDeps d;
        d.repository = repo;
        d.tools = tools;
        d.realtime = realtime;
        d.outbox = outbox;
        d.store = store;
        d.media = media;
        d.clock = clock;
        // Matches the sender id in the fakes' send, edit and forward replies, so these count as
        // the user's own messages.
        d.currentUserId = QStringLiteral("me");
        controller = std::make_shared<ChatThreadController>(conv, d);
        return *controller;
    }
    ChatThreadController& loaded(std::vector<ChatMessage> page, const QString& conv = QStringLiteral("c1")) {
        // Replaces any onFetch script set earlier. The page is captured by value because the
        // function stays in use after this call returns; a later fetch with since at the last seq
        // gets an empty page.
        repo->onFetch = [page](std::optional<qint64> since) {
            std::vector<ChatMessage> out;
            for (const auto& m : page)
                if (!since || m.seq > *since) out.push_back(m);
            return pageOf(out);
        };
        make(conv);
        test_support::runTask(controller->load());
        turn();
        return *controller;
    }
    const ChatThreadState& s() const { return controller->state(); }
    QStringList ids() const {
        QStringList out;
        for (const auto& m : s().messages) out << m.id;
        return out;
    }
    void turn() {
        // Handling one event can queue another, as when a resumed coroutine starts a further step,
        // so several rounds are run. The fake clock does not move.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void pushRealtime(const ChatMessage& m, const QString& conv = QStringLiteral("c1")) {
        // conv names the conversation of the event, while m carries its own conversationId; for
        // another thread, set both.
        realtime->messageNew.add(ChatRealtimeMessage{conv, m});
        turn();
    }

    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<ScriptedThreadRepository> repo = std::make_shared<ScriptedThreadRepository>();
    std::shared_ptr<ScriptedTools> tools = std::make_shared<ScriptedTools>();
    std::shared_ptr<InMemoryChatLocalStore> store = std::make_shared<InMemoryChatLocalStore>();
    std::shared_ptr<ChatRealtimeService> realtime =
        std::make_shared<ChatRealtimeService>(QStringLiteral("http://127.0.0.1:9/api/v1"), false, nullptr, nullptr);
    std::shared_ptr<ChatOutboxService> outbox;
    std::shared_ptr<RecordingThreadMedia> media = std::make_shared<RecordingThreadMedia>();
    std::shared_ptr<ChatThreadController> controller;
};

}  // namespace thread_test
