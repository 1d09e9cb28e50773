#include "thread_test_support.h"

using namespace thread_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// ---- load and the list invariant --------------------------------------------------------

TEST_F(ThreadTest, LoadShowsCacheAndOutboxAtOnceThenMergesThePageWithoutDuplicates) {
    // m1 is both in the cache and in the page that comes later, so the merge has to recognise it
    // by id and keep one row.
    runTask(store->upsertMessages(QStringLiteral("c1"), {msg("m1", 1)}));
    // A text left unsent by an earlier run, restored from the cache.
    ChatOutboxRecord r;
    r.clientId = QStringLiteral("out_1_1");
    r.conversationId = QStringLiteral("c1");
    r.body = QStringLiteral("queued before");
    r.createdAt = clock->now();
    r.state = QStringLiteral("failed");
    runTask(store->upsertOutbox(r));
    // The fixture's outbox was built before the record was written. A new one has to read the
    // store, and hydrated() waits until it has done so; otherwise the controller would start
    // without the failed text.
    outbox->dispose();
    outbox = std::make_shared<ChatOutboxService>(&realtime->connection, repo, store);
    runTask(outbox->hydrated());

    // The held fetch stops the load halfway, which is the only moment when the list from cache and
    // outbox can be seen without the page.
    repo->holdFetches = true;
    repo->onFetch = [](std::optional<qint64>) { return pageOf({msg("m1", 1), msg("m2", 2)}); };
    make();
    // Started without waiting for its end: the load cannot finish while the fetch is held, so
    // runTask would not come back here.
    auto loading = test_support::startTask(controller->load());
    ASSERT_TRUE(spinUntil([&] { return !repo->heldFetches.empty(); }));
    // Shown before the page: the cached message and the outbox bubble after it.
    EXPECT_EQ(s().status, ChatThreadStatus::loaded);
    EXPECT_EQ(ids(), (QStringList{"m1", "out_1_1"}));
    EXPECT_TRUE(s().messages.back().failed);

    repo->releaseFetches();
    ASSERT_TRUE(spinUntil([&] { return loading->done; }));
    turn();
    // The load queued the failed text again and the outbox sent it: its server copy took the
    // bubble's place, after the page.
    ASSERT_TRUE(spinUntil([&] { return s().messages.size() == 3 && !s().messages[2].pending; }));
    EXPECT_EQ(s().messages[0].id, "m1");
    EXPECT_EQ(s().messages[1].id, "m2");
    EXPECT_EQ(s().messages[2].body.value_or(QString()), "queued before");
    EXPECT_FALSE(s().messages[2].failed);
    EXPECT_EQ(ids().count("m1"), 1);
    // Restoring, loading and queuing again must lead to one send, not one for each step.
    EXPECT_EQ(repo->sentTexts, std::vector<QString>{"queued before"});
}

// With nothing on screen the kind of failure decides status and code: the code of a
// ChatReadException is kept, and another exception becomes chat_network_error. Once cached
// messages are shown, the same failure leaves the thread loaded.
TEST_F(ThreadTest, FirstLoadFailureDependsOnWhatWasShown) {
    struct Case {
        const char* name;
        bool cached;
        std::function<void()> thrower;
        ChatThreadStatus status;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"unavailable", false, [] { throw ChatReadException(QStringLiteral("chat_unavailable")); }, ChatThreadStatus::unavailable,
         "chat_unavailable"},
        {"malformed", false, [] { throw ChatReadException(QStringLiteral("chat_malformed")); }, ChatThreadStatus::error,
         "chat_malformed"},
        {"other failure", false, [] { throw std::runtime_error("boom"); }, ChatThreadStatus::error, "chat_network_error"},
        {"cached", true, [] { throw std::runtime_error("boom"); }, ChatThreadStatus::loaded, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that no case finds messages cached by another; make() then
        // builds the controller on it.
        store = std::make_shared<InMemoryChatLocalStore>();
        if (c.cached) runTask(store->upsertMessages(QStringLiteral("c1"), {msg("m1", 1)}));
        // Copied into the handler, because the handler stays in the repository after this table of
        // cases is gone.
        auto thrower = c.thrower;
        repo->onFetch = [thrower](std::optional<qint64>) -> ChatMessagesPage {
            thrower();
            return {};
        };
        make();
        runTask(controller->load());
        EXPECT_EQ(s().status, c.status);
        if (c.cached) EXPECT_EQ(ids(), QStringList{"m1"});
        else EXPECT_EQ(s().errorCode.value_or(QString()), QString::fromLatin1(c.code));
    }
}

// For the first page the flag computed from its size wins over the server's own word:
// mayHaveOlder=false with a server that says true gives false. In loadOlder the page's server flag
// decides instead.
TEST_F(ThreadTest, HasMoreOlderFollowsTheFirstPageSize) {
    repo->onFetch = [](std::optional<qint64>) { return pageOf({msg("m1", 1)}, /*mayHaveOlder=*/false, /*server says*/ true); };
    make();
    runTask(controller->load());
    EXPECT_FALSE(s().hasMoreOlder);
    repo->onFetch = [](std::optional<qint64>) { return pageOf({msg("m1", 1)}, true); };
    make();
    runTask(controller->load());
    EXPECT_TRUE(s().hasMoreOlder);
}

// ---- poll -------------------------------------------------------------------------------

TEST_F(ThreadTest, PollEveryTwoSecondsAsksOnlyForWhatIsNew) {
    // The handler has to see later changes to this vector, since the push_back further down is
    // what the next poll finds.
    std::vector<ChatMessage> server = {msg("m1", 1), msg("m2", 2)};
    repo->onFetch = newerThan(server);
    make();
    runTask(controller->load());
    // The load has fetched as well; clearing leaves only the polls to be counted.
    repo->fetchSinces.clear();

    clock->advance(1999);
    EXPECT_TRUE(repo->fetchSinces.empty());
    clock->advance(1);
    ASSERT_EQ(repo->fetchSinces.size(), 1u);
    // The poll asks from the highest seq in the list, here 2 from m2.
    EXPECT_EQ(repo->fetchSinces[0], std::optional<qint64>(2));
    EXPECT_EQ(ids(), (QStringList{"m1", "m2"}));  // nothing new: unchanged

    server.push_back(msg("m3", 3));
    clock->advance(2000);
    turn();
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
}

// Two separate reasons to skip a tick: a send in flight, shown with a held upload, and a poll that
// has not returned, shown with a held fetch.
TEST_F(ThreadTest, PollSkipsWhileASendIsInFlightAndWhileAnotherPollRuns) {
    loaded({msg("m1", 1)});
    repo->holdUploads = true;
    PickedAttachment file{ChatMessageType::file, QStringLiteral("application/pdf"), 4, QStringLiteral("a.pdf"), "abcd", {}};
    auto sending = test_support::startTask(controller->sendAttachment(file));
    ASSERT_TRUE(spinUntil([&] { return !repo->heldUploads.empty(); }));
    repo->fetchSinces.clear();
    // Two ticks of 2 s pass during the upload, and neither may fetch.
    clock->advance(4000);
    EXPECT_TRUE(repo->fetchSinces.empty());
    repo->heldUploads[0].complete(true);
    // The send must be over before the second half, or the ticks below would be skipped for the
    // first reason and prove nothing about the second.
    ASSERT_TRUE(spinUntil([&] { return sending->done; }));

    repo->holdFetches = true;
    clock->advance(2000);
    clock->advance(2000);
    EXPECT_EQ(repo->fetchSinces.size(), 1u);  // the second tick found one running
    repo->releaseFetches();
    turn();
}

// ---- realtime -----------------------------------------------------------------------------

TEST_F(ThreadTest, RealtimeMessagesJoinOnlyWhenTheyBelong) {
    make();
    pushRealtime(msg("early", 5));  // before the first load
    EXPECT_TRUE(s().messages.empty());

    // Of the next three messages none joins: one belongs to c2, one has an id that is already
    // known, and one is new but its seq 2 is not above the highest shown.
    loaded({msg("m1", 1), msg("m2", 2)});
    pushRealtime(msg("other", 9, "peer", "x", "c2"), QStringLiteral("c2"));
    pushRealtime(msg("m2", 2, "peer", "changed body"));  // a duplicate of a confirmed one
    pushRealtime(msg("late", 2));                       // new id, seq not above the highest
    EXPECT_EQ(ids(), (QStringList{"m1", "m2"}));
    // The duplicate carried another text, and the confirmed row keeps its own; new text is not
    // taken from a repeated message.
    EXPECT_EQ(s().messages[1].body.value_or(QString()), "hello");

    pushRealtime(msg("m3", 3));
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
    // A message that arrives in the open thread is marked read at once, up to its own seq.
    ASSERT_FALSE(repo->markReadSeqs.empty());
    EXPECT_EQ(repo->markReadSeqs.back(), 3);
}

// The text is trimmed before it is sent, and the server's copy replaces the bubble, so the list
// grows by one row. An echo with the same id then adds nothing.
TEST_F(ThreadTest, SentTextIsAdoptedOnceAndItsLaterEchoIsADuplicate) {
    loaded({msg("m1", 1)});
    runTask(controller->send(QStringLiteral("  hi there  ")));
    turn();
    // The outbox already sent it (the scripted send answers at once): one server copy.
    QStringList afterSend = ids();
    EXPECT_EQ(afterSend.size(), 2);
    EXPECT_EQ(s().messages[1].body.value_or(QString()), "hi there");
    EXPECT_FALSE(s().messages[1].pending);
    // The realtime echo of the same server message is a duplicate.
    ChatMessage echo = s().messages[1];
    pushRealtime(echo);
    EXPECT_EQ(ids(), afterSend);
}

// The echo has a different id from the waiting bubble, so the match has to come from sender and
// text: " ok then " and "ok then" are equal once trimmed, and srv_77 takes the place of out_9_1.
TEST_F(ThreadTest, EchoMatchingPicksThePendingBubbleWithTheSameTrimmedText) {
    loaded({msg("m1", 1)});
    // A bubble waiting in the outbox while the outbox is busy.
    ChatOutboxEvent queued{ChatOutboxEvent::Kind::queued, {}, std::nullopt};
    queued.record.clientId = QStringLiteral("out_9_1");
    queued.record.conversationId = QStringLiteral("c1");
    queued.record.body = QStringLiteral("ok then");
    queued.record.createdAt = clock->now();
    outbox->events.add(queued);
    ChatOutboxEvent busy{ChatOutboxEvent::Kind::sending, queued.record, std::nullopt};
    outbox->events.add(busy);
    ASSERT_TRUE(s().sending);
    ASSERT_EQ(ids(), (QStringList{"m1", "out_9_1"}));

    ChatMessage echo = msg("srv_77", 2, "me", " ok then ");
    // Own messages also arrive by realtime, and this one comes before the send has been answered.
    pushRealtime(echo);
    EXPECT_EQ(ids(), (QStringList{"m1", "srv_77"}));
    EXPECT_FALSE(s().messages[1].pending);

    // The send's own answer then finds no bubble and adds nothing.
    ChatOutboxEvent sent{ChatOutboxEvent::Kind::sent, queued.record, echo};
    outbox->events.add(sent);
    EXPECT_EQ(ids(), (QStringList{"m1", "srv_77"}));
}

// The server took the text but its reply held no readable message: the stand-in is not the
// stored message. The bubble stays pending (no edit, delete or reaction) and its made-up seq
// never moves the poll, so the server's copy, by poll or realtime, takes its place.
TEST_F(ThreadTest, AnUnreadableSendReplyKeepsTheBubblePendingUntilTheServersCopy) {
    std::vector<ChatMessage> server = {msg("m1", 1)};
    repo->onFetch = newerThan(server);
    make();
    runTask(controller->load());
    auto sendWithUnreadableReply = [&](const char* clientId, const char* body) {
        ChatOutboxEvent queued{ChatOutboxEvent::Kind::queued, {}, std::nullopt};
        queued.record.clientId = QString::fromLatin1(clientId);
        queued.record.conversationId = QStringLiteral("c1");
        queued.record.body = QString::fromLatin1(body);
        queued.record.createdAt = clock->now();
        outbox->events.add(queued);
        ChatMessage standIn = msg(QStringLiteral("local_1f_") + QString::fromLatin1(clientId), 0, "me", QString::fromLatin1(body));
        standIn.pending = true;
        outbox->events.add(ChatOutboxEvent{ChatOutboxEvent::Kind::sent, queued.record, standIn});
    };

    sendWithUnreadableReply("out_1_1", "see you");
    ASSERT_EQ(ids(), (QStringList{"m1", "out_1_1"}));
    const ChatMessage bubble = s().messages[1];
    EXPECT_TRUE(bubble.pending);
    // The send itself is over, so the composer is free again although the bubble still waits.
    EXPECT_FALSE(s().sending);
    EXPECT_FALSE(controller->canEditMessage(bubble));
    EXPECT_FALSE(controller->canDeleteForEveryone(bubble));
    for (const ChatMessage& cached : runTask(store->readMessages(QStringLiteral("c1"))))
        EXPECT_FALSE(cached.id.startsWith("local_")) << "the stand-in is never cached";

    // A peer's later message comes first; the poll still asks from before the send.
    pushRealtime(msg("m3", 3, "peer", "ok"));
    server.push_back(msg("srv_2", 2, "me", "see you"));
    server.push_back(msg("m3", 3, "peer", "ok"));
    repo->fetchSinces.clear();
    clock->advance(2000);
    turn();
    ASSERT_FALSE(repo->fetchSinces.empty());
    // With m3 shown the highest seq is 3, and a poll from there would never return srv_2 with seq
    // 2. While a bubble waits for its copy, the poll therefore keeps asking from 1.
    EXPECT_EQ(repo->fetchSinces[0], std::optional<qint64>(1));
    // The poll returns both messages: srv_2 replaces the bubble and is placed by seq before m3,
    // while m3 is already known and is not added again.
    EXPECT_EQ(ids(), (QStringList{"m1", "srv_2", "m3"}));
    EXPECT_FALSE(s().messages[1].pending);
    EXPECT_EQ(s().messages[1].body.value_or(QString()), "see you");

    // By realtime: the own copy replaces the waiting bubble, not a second row.
    sendWithUnreadableReply("out_1_2", "later");
    ASSERT_EQ(ids(), (QStringList{"m1", "srv_2", "m3", "out_1_2"}));
    pushRealtime(msg("srv_4", 4, "me", " later "));
    EXPECT_EQ(ids(), (QStringList{"m1", "srv_2", "m3", "srv_4"}));
    EXPECT_FALSE(s().messages[3].pending);
    repo->fetchSinces.clear();
    clock->advance(2000);
    turn();
    ASSERT_FALSE(repo->fetchSinces.empty());
    // After the last bubble is matched the poll goes back to the highest seq, which is 4 by now.
    EXPECT_EQ(repo->fetchSinces[0], std::optional<qint64>(4)) << "nothing waits any more";
}

// Read marks, typing and presence count only when they come from the other participant, and each
// has its own rule for events that are late, repeated or out of order.
TEST_F(ThreadTest, PeerMarksTypingAndPresence) {
    loaded({msg("m1", 1)});
    realtime->readEvents.add(ChatRealtimeRead{QStringLiteral("c1"), QStringLiteral("peer"), 5});
    realtime->readEvents.add(ChatRealtimeRead{QStringLiteral("c1"), QStringLiteral("peer"), 3});
    realtime->readEvents.add(ChatRealtimeRead{QStringLiteral("c1"), QStringLiteral("me"), 9});
    // The marks arrive as 5, 3 and 9. The lower 3 must not take the mark back, and 9 is the user's
    // own, so 5 remains.
    EXPECT_EQ(s().peerReadThroughSeq, std::optional<qint64>(5));

    realtime->typingEvents.add(ChatRealtimeTyping{QStringLiteral("c1"), QStringLiteral("peer"), true});
    EXPECT_TRUE(s().peerIsTyping);
    clock->advance(5000);
    realtime->typingEvents.add(ChatRealtimeTyping{QStringLiteral("c1"), QStringLiteral("peer"), true});
    clock->advance(5999);
    EXPECT_TRUE(s().peerIsTyping);  // the second event restarted the 6 s
    // The first event came at 0 and the second at 5000, so typing ends at 11000. Had the second
    // not restarted the timer, it would have ended at 6000.
    clock->advance(1);
    EXPECT_FALSE(s().peerIsTyping);

    ChatConversation c;
    c.id = QStringLiteral("c1");
    c.type = ChatConversationType::normalDirect;
    c.participants = {{QStringLiteral("me"), 0}, {QStringLiteral("peer"), 7}};
    controller->primeConversation(c);
    runTask(controller->hydrateConversationIfNeeded());
    // The conversation's own record of the peer, 7, is higher than the 5 known from events and
    // replaces it.
    EXPECT_EQ(s().peerReadThroughSeq, std::optional<qint64>(7));
    realtime->presenceEvents.add(ChatRealtimePresence{QStringLiteral("stranger"), true, std::nullopt});
    // Presence of somebody outside this conversation leaves the state unset, not false.
    EXPECT_FALSE(s().peerOnline.has_value());
    realtime->presenceEvents.add(ChatRealtimePresence{QStringLiteral("peer"), false, clock->now()});
    EXPECT_EQ(s().peerOnline, std::optional<bool>(false));
    EXPECT_TRUE(s().peerLastSeenAt.has_value());
    realtime->presenceEvents.add(ChatRealtimePresence{QStringLiteral("peer"), true, clock->now()});
    // Coming online clears the last seen time even though this event carries one.
    EXPECT_FALSE(s().peerLastSeenAt.has_value());
}

// A read mark is asked for once per seq whatever the answer was. With failMarkRead set the request
// fails, yet neither a refresh nor a repeated message with seq 1 asks again, so a server in
// trouble is not asked on every poll.
TEST_F(ThreadTest, ReadMarkIsAskedOncePerSeqAndNeverForLocalOnlyThreads) {
    repo->failMarkRead = true;
    loaded({msg("m1", 1)});
    EXPECT_EQ(repo->markReadSeqs, std::vector<qint64>{1});
    runTask(controller->refresh());
    pushRealtime(msg("m1", 1));
    EXPECT_EQ(repo->markReadSeqs, std::vector<qint64>{1});  // failed, still not asked again

    repo->markReadSeqs.clear();
    // In an otherwise empty thread the user's own text is no reason to ask for a read mark.
    loaded({}, QStringLiteral("c9"));
    runTask(controller->send(QStringLiteral("only mine")));
    EXPECT_TRUE(repo->markReadSeqs.empty());
}

// ---- sending and adoption -----------------------------------------------------------------

TEST_F(ThreadTest, SendQueuesTrimmedTextAndAdoptsTheServerCopyInPlace) {
    loaded({msg("m1", 1)});
    // Text that is empty after trimming makes no bubble and reaches no outbox.
    runTask(controller->send(QStringLiteral("   ")));
    EXPECT_EQ(ids(), QStringList{"m1"});

    controller->selectReply(s().messages[0]);
    runTask(controller->send(QStringLiteral("  answer  ")));
    // The reply target is cleared as soon as the text is queued, without waiting for the server.
    EXPECT_FALSE(s().replyTarget.has_value());
    // Both parts are needed: the repository notes the text when the call comes in, and the bubble
    // loses its pending mark only after the answer has been adopted.
    ASSERT_TRUE(spinUntil([&] { return !repo->sentTexts.empty() && !s().messages.back().pending; }));
    EXPECT_EQ(repo->sentTexts, std::vector<QString>{"answer"});
    ASSERT_EQ(s().messages.size(), 2u);
    const ChatMessage& adopted = s().messages.back();
    EXPECT_TRUE(adopted.id.startsWith("srv_"));
    EXPECT_FALSE(adopted.failed);
    EXPECT_FALSE(s().sending);
}

// A failed upload leaves a failed bubble with its local preview, puts the reply target back for
// another try and passes the error on to the caller. Unlike a failed text it cannot be retried,
// only deleted.
TEST_F(ThreadTest, FailedAttachmentKeepsItsPreviewRestoresTheReplyAndCanOnlyBeDeleted) {
    loaded({msg("m1", 1)});
    controller->selectReply(s().messages[0]);
    repo->holdUploads = true;
    PickedAttachment image{ChatMessageType::image, QStringLiteral("image/png"), 4, QStringLiteral("p.png"), "\x89PNG", {}};
    auto sending = test_support::startTask(controller->sendAttachment(image));
    ASSERT_TRUE(spinUntil([&] { return !repo->heldUploads.empty(); }));
    EXPECT_TRUE(s().sending);
    // The held upload stands at half its progress, and the state shows this value while it waits.
    EXPECT_EQ(s().uploadProgress, std::optional<double>(0.5));
    // A second pick while uploading does nothing.
    runTask(controller->sendAttachment(image));
    // m1 and the one bubble: sendAttachment ignores a pick made during an upload, in contrast to
    // sendAttachmentWhenFree, which waits.
    EXPECT_EQ(s().messages.size(), 2u);

    repo->heldUploads[0].complete(false);
    ASSERT_TRUE(spinUntil([&] { return sending->done; }));
    // The failure is reported twice on purpose, as an exception to the caller and as sendFailed in
    // the state.
    EXPECT_TRUE(sending->error);
    const ChatMessage bubble = s().messages.back();
    EXPECT_TRUE(bubble.failed);
    EXPECT_EQ(bubble.id, "temp_att_1");
    EXPECT_TRUE(bubble.attachments.at(0).hasLocalImagePreview());
    EXPECT_EQ(s().replyTarget->id, "m1");
    EXPECT_TRUE(s().sendFailed);
    EXPECT_FALSE(controller->canRetry(bubble));
    runTask(controller->deleteFailedSend(bubble));
    EXPECT_EQ(ids(), QStringList{"m1"});
}

TEST_F(ThreadTest, RefusedFilesThrowBeforeAnyBubble) {
    loaded({msg("m1", 1)});
    // The first case is refused for its MIME type although kind and file name say image. The
    // second is refused for its stated size, one byte above the limit, so the test needs no large
    // buffer.
    const std::vector<std::pair<PickedAttachment, QString>> cases = {
        {{ChatMessageType::image, QStringLiteral("application/x-msdownload"), 10, QStringLiteral("x.png"), "x", {}},
         QStringLiteral("attachment_unsupported")},
        {{ChatMessageType::image, QStringLiteral("image/png"), ChatAttachmentPolicy::kMaxImageBytes + 1, QStringLiteral("big.png"),
          "x", {}},
         QStringLiteral("attachment_too_large")},
    };
    for (const auto& [file, code] : cases) {
        // Caught by hand rather than with EXPECT_THROW, because the code inside the exception is
        // what the caller can tell the cases apart by.
        try {
            runTask(controller->sendAttachment(file));
            ADD_FAILURE() << "accepted " << code.toStdString();
        } catch (const ChatAttachmentException& e) {
            EXPECT_EQ(e.code(), code);
        }
    }
    // The check comes before the bubble, so a refused file leaves no trace in the list.
    EXPECT_EQ(ids(), QStringList{"m1"});
}

// The second file waits for the first upload and then starts by itself, so uploads run one after
// the other in the order they were given.
TEST_F(ThreadTest, AFileDroppedDuringASendWaitsForItInsteadOfBeingDropped) {
    loaded({msg("m1", 1)});
    repo->holdUploads = true;
    PickedAttachment first{ChatMessageType::file, QStringLiteral("application/pdf"), 4, QStringLiteral("one.pdf"), "abcd", {}};
    PickedAttachment second{ChatMessageType::file, QStringLiteral("application/pdf"), 4, QStringLiteral("two.pdf"), "efgh", {}};
    auto a = test_support::startTask(controller->sendAttachmentWhenFree(first));
    ASSERT_TRUE(spinUntil([&] { return repo->heldUploads.size() == 1; }));
    auto b = test_support::startTask(controller->sendAttachmentWhenFree(second));
    // Gives the second send a chance to start too early; without this turn the next check would
    // pass simply because nothing had run yet.
    turn();
    EXPECT_EQ(repo->uploadedNames, std::vector<QString>{"one.pdf"});
    EXPECT_FALSE(b->done);

    repo->heldUploads[0].complete(true);
    ASSERT_TRUE(spinUntil([&] { return repo->heldUploads.size() == 2; }));
    EXPECT_EQ(repo->uploadedNames, (std::vector<QString>{"one.pdf", "two.pdf"}));
    repo->heldUploads[1].complete(true);
    ASSERT_TRUE(spinUntil([&] { return b->done; }));
    EXPECT_FALSE(b->error);
    // m1 and one confirmed message for each file.
    EXPECT_EQ(s().messages.size(), 3u);
    for (const auto& m : s().messages) EXPECT_FALSE(m.pending);
}

// ---- tools --------------------------------------------------------------------------------

TEST_F(ThreadTest, EditAndDeleteWindowsAndDealChats) {
    loaded({});
    // This message never joins the list; the two checks go by the message they are given.
    ChatMessage mine = msg("x1", 1, "me");
    const QDateTime now = clock->now();
    struct Case {
        qint64 ageSecs;
        bool edit;
        bool deleteAll;
    };
    // Both limits are inclusive: at exactly 15 * 60 = 900 s editing is still allowed and at 901 s
    // it is not; deleting for everyone ends after 48 * 3600 = 172800 s in the same way.
    for (const Case c : {Case{0, true, true}, Case{15 * 60, true, true}, Case{15 * 60 + 1, false, true},
                         Case{48 * 3600, false, true}, Case{48 * 3600 + 1, false, false}}) {
        SCOPED_TRACE(c.ageSecs);
        // The age is made by moving sentAt back while the clock stands still, so running time
        // cannot push a case over its limit.
        mine.sentAt = now.addSecs(-c.ageSecs);
        EXPECT_EQ(controller->canEditMessage(mine), c.edit);
        EXPECT_EQ(controller->canDeleteForEveryone(mine), c.deleteAll);
    }
    mine.sentAt = now;
    EXPECT_FALSE(controller->canEditMessage(msg("p", 1, "peer")));
    ChatMessage pending = mine;
    pending.pending = true;
    // A pending message has no server copy that could be edited, however new it is.
    EXPECT_FALSE(controller->canEditMessage(pending));

    ChatConversation deal;
    deal.id = QStringLiteral("c1");
    deal.type = ChatConversationType::dealChat;
    // Only the type of the conversation changes here. The message is new and the user's own, and
    // in a deal chat it can still be neither edited nor deleted for everyone.
    controller->primeConversation(deal);
    EXPECT_FALSE(controller->canEditMessage(mine));
    EXPECT_FALSE(controller->canDeleteForEveryone(mine));
}

// An edit ends in one of three ways: unchanged text closes it without a request, a failure keeps
// it open so that the user can try again, and a success replaces the body and closes it.
TEST_F(ThreadTest, SubmitEditSendsOnlyChangedTextAndKeepsTheTargetOnFailure) {
    ChatMessage mine = msg("x1", 1, "me", "draft");
    mine.sentAt = clock->now();
    loaded({mine});
    controller->startEdit(s().messages[0]);
    ASSERT_TRUE(s().editTarget.has_value());
    // " draft " equals the stored text after trimming, so no call is made.
    runTask(controller->submitEdit(QStringLiteral(" draft ")));
    EXPECT_TRUE(tools->calls.empty());
    EXPECT_FALSE(s().editTarget.has_value());

    controller->startEdit(s().messages[0]);
    tools->fail = true;
    EXPECT_THROW(runTask(controller->submitEdit(QStringLiteral("new text"))), ChatMessageToolsException);
    EXPECT_TRUE(s().editTarget.has_value());
    tools->fail = false;
    runTask(controller->submitEdit(QStringLiteral("new text")));
    EXPECT_EQ(s().messages[0].body.value_or(QString()), "new text");
    EXPECT_TRUE(s().messages[0].editedAt.has_value());
    // A seq of 0 taken from the reply would move the row in a list that is ordered by seq and
    // disturb the since value of the poll.
    EXPECT_EQ(s().messages[0].seq, 1);  // the reply's 0 keeps the old seq
    EXPECT_FALSE(s().editTarget.has_value());
}

// The row goes only after the server has agreed. A failed delete therefore leaves the list as it
// was, and the error reaches the caller.
TEST_F(ThreadTest, DeleteRemovesTheMessageAndTargetsThatPointAtIt) {
    loaded({msg("m1", 1), msg("m2", 2)});
    controller->selectReply(s().messages[1]);
    runTask(controller->deleteMessage(s().messages[1], true));
    EXPECT_EQ(tools->calls, std::vector<QString>{"delete:m2:all"});
    EXPECT_EQ(ids(), QStringList{"m1"});
    // The reply target was m2; leaving it would let the next text answer a message that no longer
    // exists here.
    EXPECT_FALSE(s().replyTarget.has_value());
    tools->fail = true;
    EXPECT_THROW(runTask(controller->deleteMessage(s().messages[0], false)), ChatMessageToolsException);
    EXPECT_EQ(ids(), QStringList{"m1"});
}

// The change is shown before the server answers, so a failure has to bring back the exact summary
// from before, not an empty one.
TEST_F(ThreadTest, ReactionToggleIsOptimisticAndRolledBackOnFailure) {
    ChatMessage m = msg("m1", 1);
    m.reactions = {{QStringLiteral("👍"), 2, true}};
    loaded({m});
    // Choosing my emoji again removes it.
    runTask(controller->toggleReaction(s().messages[0], QStringLiteral("👍")));
    EXPECT_EQ(tools->calls.back(), "clear:m1");
    ASSERT_EQ(s().messages[0].reactions.size(), 1u);
    // The count of 2 included my own reaction, so 2 - 1 = 1 remains and belongs to others.
    EXPECT_EQ(s().messages[0].reactions[0].count, 1);
    EXPECT_FALSE(s().messages[0].reactions[0].mine);

    tools->fail = true;
    EXPECT_THROW(runTask(controller->toggleReaction(s().messages[0], QStringLiteral("❤️"))), ChatMessageToolsException);
    // Before the failed call the summary was one 👍 that is not mine. The ❤️ added in advance has
    // to be gone again, and the count must neither rise nor fall.
    const auto& back = s().messages[0].reactions;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].emoji, "👍");
    EXPECT_EQ(back[0].count, 1);
    EXPECT_FALSE(controller->myReactionOf(s().messages[0]).has_value());
}

// The event names the new emoji but not the one it replaces. For a peer whose earlier choice is
// unknown the controller cannot tell which count to lower, so it fetches the message and takes the
// server's summary.
TEST_F(ThreadTest, PeerReactionChangeWithUnknownPreviousEmojiTakesTheServerSummary) {
    ChatMessage m = msg("m1", 1);
    m.reactions = {{QStringLiteral("👍"), 1, false}};
    loaded({m});
    // The server now holds the peer's change from 👍 to ❤️.
    ChatMessage fresh = m;
    fresh.reactions = {{QStringLiteral("❤️"), 1, false}};
    repo->onFetch = [fresh](std::optional<qint64>) { return pageOf({fresh}); };
    realtime->reactionEvents.add(ChatRealtimeReaction{QStringLiteral("c1"), QStringLiteral("m1"), QStringLiteral("peer"),
                                                      QStringLiteral("❤️")});
    turn();
    const auto& r = s().messages[0].reactions;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].emoji, "❤️");

    // Once remembered, the next change is applied directly.
    const std::size_t fetches = repo->fetchSinces.size();
    realtime->reactionEvents.add(ChatRealtimeReaction{QStringLiteral("c1"), QStringLiteral("m1"), QStringLiteral("peer"),
                                                      QStringLiteral("😂")});
    turn();
    EXPECT_EQ(repo->fetchSinces.size(), fetches);
    ASSERT_EQ(s().messages[0].reactions.size(), 1u);
    EXPECT_EQ(s().messages[0].reactions[0].emoji, "😂");
}

// The copy joins this list only when the target is this conversation.
TEST_F(ThreadTest, ForwardIntoThisConversationInsertsTheCopyBySeq) {
    loaded({msg("m1", 1)});
    runTask(controller->forwardMessage(s().messages[0], QStringLiteral("c2")));
    EXPECT_EQ(ids(), QStringList{"m1"});  // the copy lives in c2
    runTask(controller->forwardMessage(s().messages[0], QStringLiteral("c1")));
    EXPECT_EQ(ids(), (QStringList{"m1", "fwd_m1"}));
    runTask(controller->forwardMessage(s().messages[0], QString()));
    // An empty target is dropped before any request, so the calls are still the two from c2 and
    // c1.
    EXPECT_EQ(tools->calls.size(), 2u);
}

// ---- drafts, older pages, lifetime ---------------------------------------------------------

TEST_F(ThreadTest, DraftIsSavedAfterAPauseClearedWhenEmptiedAndWrittenOnDispose) {
    loaded({msg("m1", 1)});
    controller->notifyComposerActivity(QStringLiteral("hel"));
    // The composer is emptied 300 ms after the typing. The 600 ms that follow give a save still
    // waiting with the old text time to show itself; no draft may be left at the end.
    clock->advance(300);
    controller->notifyComposerActivity(QString());
    clock->advance(600);
    EXPECT_FALSE(runTask(store->readDraft(QStringLiteral("c1"))).has_value());

    controller->notifyComposerActivity(QStringLiteral("later"));
    clock->advance(100);
    // Only 100 ms after the last key the delayed save has not happened yet, so dispose() has to
    // write the text itself. The turn after it lets the write finish.
    controller->dispose();
    turn();
    const auto draft = runTask(store->readDraft(QStringLiteral("c1")));
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->text, "later");
}

// A saved draft fills an empty composer only. The first half restores it, the second types while
// the load is still running and expects the draft to be held back.
TEST_F(ThreadTest, RestoredDraftNeverReplacesTypedText) {
    runTask(store->writeDraft(QStringLiteral("c1"), ChatDraft{QStringLiteral("saved"), QStringLiteral("m1")}));
    loaded({msg("m1", 1)});
    turn();
    EXPECT_EQ(s().restoredDraft.value_or(QString()), "saved");
    // The draft stores only the id of the message it replies to; the target is found again among
    // the loaded messages.
    EXPECT_EQ(s().replyTarget->id, "m1");

    repo->holdFetches = true;
    make();
    auto loading = test_support::startTask(controller->load());
    // Typed before the page is released, that is before the load can end, which is when a late
    // restore would overwrite the user's text.
    controller->notifyComposerActivity(QStringLiteral("typed"));
    ASSERT_TRUE(spinUntil([&] { return !repo->heldFetches.empty(); }));
    repo->releaseFetches();
    ASSERT_TRUE(spinUntil([&] { return loading->done; }));
    turn();
    EXPECT_FALSE(s().restoredDraft.has_value());
}

// Older pages are asked for from the lowest known seq, 5 here. The answer overlaps with the list
// in m5, which has to appear once, and the text sent meanwhile stays behind the server's pages.
TEST_F(ThreadTest, LoadOlderMergesBeforeAndKeepsLocalsLast) {
    repo->onFetch = [](std::optional<qint64>) { return pageOf({msg("m5", 5), msg("m6", 6)}, true); };
    make();
    runTask(controller->load());
    runTask(controller->send(QStringLiteral("mine")));
    repo->onFetchOlder = [](qint64) { return pageOf({msg("m3", 3), msg("m4", 4), msg("m5", 5)}, false, true); };
    runTask(controller->loadOlder());
    EXPECT_EQ(repo->olderBefores, std::vector<qint64>{5});
    QStringList got = ids();
    // Fatal, because the comparison after it looks at the first four ids.
    ASSERT_GE(got.size(), 4);
    EXPECT_EQ(got.mid(0, 4), (QStringList{"m3", "m4", "m5", "m6"}));
    EXPECT_EQ(got.count("m5"), 1);
    // The page came with mayHaveOlder=false and a server that says there is more. For older pages
    // the server's word counts, unlike on the first page.
    EXPECT_TRUE(s().hasMoreOlder);

    // All known: nothing added, the flag still follows the page.
    repo->onFetchOlder = [](qint64) { return pageOf({msg("m3", 3)}, false, false); };
    const QStringList before = ids();
    runTask(controller->loadOlder());
    EXPECT_EQ(ids(), before);
    EXPECT_FALSE(s().hasMoreOlder);
}

TEST_F(ThreadTest, LoadOlderFailureShowsTheRetryStateAndLocalOnlyThreadsDoNothing) {
    repo->onFetch = [](std::optional<qint64>) { return pageOf({msg("m5", 5)}, true); };
    make();
    runTask(controller->load());
    repo->onFetchOlder = [](qint64) -> ChatMessagesPage { throw std::runtime_error("down"); };
    runTask(controller->loadOlder());
    EXPECT_TRUE(s().olderLoadFailed);
    EXPECT_FALSE(s().isLoadingOlder);
    // The flag survives the failure, so that the user can ask for the same page again.
    EXPECT_TRUE(s().hasMoreOlder);
    EXPECT_EQ(ids(), QStringList{"m5"});

    // The page is empty but still claims older messages. What stops loadOlder below is therefore
    // the lack of a server seq to ask from, not the flag.
    repo->onFetch = [](std::optional<qint64>) { return pageOf({}, true); };
    make(QStringLiteral("c3"));
    runTask(controller->load());
    repo->holdUploads = true;  // the only message stays a local bubble
    PickedAttachment file{ChatMessageType::file, QStringLiteral("application/pdf"), 4, QStringLiteral("a.pdf"), "abcd", {}};
    auto sending = test_support::startTask(controller->sendAttachment(file));
    ASSERT_TRUE(spinUntil([&] { return !repo->heldUploads.empty(); }));
    repo->olderBefores.clear();
    runTask(controller->loadOlder());
    EXPECT_TRUE(repo->olderBefores.empty());
    // Lets the held send run to its end, so that nothing of it is still suspended when the test is
    // over.
    repo->heldUploads[0].complete(true);
    ASSERT_TRUE(spinUntil([&] { return sending->done; }));
}

// The controller is disposed and destroyed while its load is suspended in a fetch. When the answer
// comes, the load has to end without an error, a state change or a read mark, and without touching
// the destroyed object.
TEST_F(ThreadTest, DisposalMidRequestEndsQuietly) {
    repo->holdFetches = true;
    make();
    auto loading = test_support::startTask(controller->load());
    ASSERT_TRUE(spinUntil([&] { return !repo->heldFetches.empty(); }));
    int changes = 0;
    // Added after the load has shown its first state, so a change counted here could only come
    // from the dispose or from the late answer.
    controller->addListener([&](const ChatThreadState&, const ChatThreadState&) { ++changes; });
    controller->dispose();
    controller.reset();  // the provider drops it too
    repo->releaseFetches();
    ASSERT_TRUE(spinUntil([&] { return loading->done; }));
    EXPECT_FALSE(loading->error);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(repo->markReadSeqs.empty());
}

}  // namespace

namespace {

// The user leaves the conversation while an attachment downloads: the thread is gone when the
// bytes arrive, so nothing opens and nothing of the thread is read.
TEST_F(ThreadTest, LeavingDuringAnAttachmentDownloadOpensNothing) {
    ChatAttachment a;
    a.id = QStringLiteral("att-1");
    a.kind = ChatMessageType::file;
    a.mime = QStringLiteral("application/pdf");
    a.filename = QStringLiteral("terms.pdf");
    ChatMessage m = msg(QStringLiteral("m1"), 1);
    m.type = ChatMessageType::file;
    m.body.reset();
    m.attachments = {a};
    media->answer = true;
    loaded({m});
    // Set after loaded(), so that only the download of the attachment is held.
    repo->holdDownloads = true;
    auto opening = test_support::startTask(controller->openAttachment(m, a));
    ASSERT_TRUE(spinUntil([&] { return !repo->heldDownloads.empty(); }));
    EXPECT_TRUE(s().openingAttachmentIds.contains(QStringLiteral("att-1")));
    // The controller goes without a dispose() call first, so its destruction alone has to stop the
    // opening from going further.
    controller.reset();
    repo->releaseDownloads();
    ASSERT_TRUE(spinUntil([&] { return opening->done; }));
    EXPECT_FALSE(opening->error);
    EXPECT_EQ(media->opened, 0);

    // Staying, the same download opens once.
    loaded({m});
    repo->holdDownloads = false;
    runTask(controller->openAttachment(m, a));
    EXPECT_EQ(media->opened, 1);
}

}  // namespace
