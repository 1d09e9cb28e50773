/*
 * Tests two chat repositories: the HTTP one against a local fake server, and the mock one with its
 * sample conversations. The HTTP tests set the server's answer, make a call, then check the
 * exception code, the result or the recorded request. The mock tests read the list and the threads
 * through the repository's own calls, and play a restart by destroying one mock and building
 * another over the same protected store. In those tests keepIn comes right after construction,
 * before any samples are read. The language is a setting shared by the whole process, so tests
 * that compare sample words with fixed text choose it first.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/data/chat_conversation_admin_repository.h"
#include "app/features/chat/data/chat_deal_repository.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "tests/features/chat/data/chat_test_support.h"

using namespace chat_test;
using test_support::runTask;

namespace {

class HttpChatRepositoryTest : public BackendTest {
protected:
    void SetUp() override {
        // The base class goes first, so that client is ready when the repository takes it.
        BackendTest::SetUp();
        // Loopback is plain http; production accepts https only.
        transfer = std::make_shared<PresignedTransferClient>(test_support::loopbackTransfers());
        repo = std::make_shared<HttpChatRepository>(client, transfer);
    }
    // Moves attachment bytes to and from presigned URLs, apart from client, which talks to the
    // backend.
    std::shared_ptr<PresignedTransferClient> transfer;
    std::shared_ptr<HttpChatRepository> repo;
};

// The HTTP status of this answer is 200 and the refusal is in the envelope, so a code expected for
// it cannot come from the status.
const char* kRefused = R"({"success":false,"error":{"code":"X"}})";

// Each table pairs a reply with the code the thrown exception must carry. The same status means
// different codes by operation: 404 is chat_unavailable on a read, chat_send_unavailable on a send
// and read_state_unavailable on a read mark.
TEST_F(HttpChatRepositoryTest, ReadAndWriteFailureTables) {
    const ReplyCase reads[] = {{403, "{}", "chat_unavailable"}, {404, "{}", "chat_unavailable"},
                               {409, "{}", "chat_unavailable"}, {502, "{}", "chat_network_error"},
                               {0, "", "chat_network_error"},   {200, "", "chat_malformed"},
                               {200, kRefused, "chat_unavailable"}};
    for (const auto& c : reads) {
        answer(replyFor(c));
        // Status and body are printed because two rows share status 200: an empty body is
        // malformed, a refusal is unavailable.
        EXPECT_EQ(codeOf<ChatReadException>(repo->fetchMessages("c1", std::nullopt)), c.code) << c.status << c.body;
    }
    // The JSON is well formed, but a conversation without an id is of no use, so it counts as
    // malformed.
    answer(FakeReply::json(200, R"({"success":true,"data":{"id":""}})"));
    EXPECT_EQ(codeOf<ChatReadException>(repo->fetchConversation("c1")), QStringLiteral("chat_malformed"));

    // A 200 reply without a readable message has no row here, because such a send does not throw;
    // UnreadableSendReplyGivesAPendingLocalPlaceholder covers it.
    const ReplyCase writes[] = {{404, "{}", "chat_send_unavailable"}, {422, "{}", "chat_send_failed"},
                                {0, "", "chat_send_failed"},          {200, kRefused, "chat_send_rejected"}};
    for (const auto& c : writes) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatWriteException>(repo->sendTextMessage("c1", "hi", std::nullopt, std::nullopt)), c.code) << c.status;
    }

    // In the last row the envelope reports success but its data is a list where an object is
    // needed, so the read mark still fails.
    const ReplyCase readStates[] = {{404, "{}", "read_state_unavailable"}, {422, "{}", "read_state_invalid"},
                                    {500, "{}", "read_state_network_error"}, {400, "{}", "read_state_failed"},
                                    {200, R"({"success":true,"data":[1]})", "read_state_failed"}};
    for (const auto& c : readStates) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatReadStateException>(repo->markConversationRead("c1", std::nullopt)), c.code) << c.status;
    }

    // A success without data and an explicit refusal are kept apart: the first is create_failed,
    // the second create_rejected. The redirect in the 302 row counts as a failure too.
    const ReplyCase creates[] = {{503, "{}", "create_network_error"}, {404, "{}", "create_unavailable"},
                                 {409, "{}", "create_rejected"},      {302, "{}", "create_failed"},
                                 {200, R"({"success":true})", "create_failed"}, {200, kRefused, "create_rejected"}};
    for (const auto& c : creates) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatStartConversationException>(repo->createConversationWithPublicAccountIds({"KX-1"})), c.code)
            << c.status;
    }

    // Rate limiting has a code of its own here, and a refusal inside a 200 envelope gets the same
    // code as a 403.
    const ReplyCase searches[] = {{503, "{}", "search_network_error"}, {403, "{}", "search_unavailable"},
                                  {422, "{}", "search_invalid"},       {429, "{}", "search_rate_limited"},
                                  {400, "{}", "search_failed"},        {200, kRefused, "search_unavailable"}};
    for (const auto& c : searches) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatParticipantSearchException>(repo->searchParticipants("KX-1", 3)), c.code) << c.status;
    }
}

TEST_F(HttpChatRepositoryTest, RequestShapes) {
    answer(FakeReply::json(200, R"({"success":true,"data":{"messages":[]}})"));
    runTask(repo->fetchMessages("c1", std::nullopt));
    EXPECT_EQ(last().target, QByteArray("/api/v1/chat/conversations/c1/messages"));
    // Zero is a valid cursor and has to reach the server as since=0; it must not be taken for a
    // missing one.
    runTask(repo->fetchMessages("c1", 0));
    EXPECT_EQ(last().query, QByteArray("since=0"));
    // The caller gives the sequence to read before, and the repository adds the page size of 50.
    runTask(repo->fetchOlderMessages("c1", 40));
    EXPECT_EQ(last().query, QByteArray("before=40&limit=50"));

    answer(FakeReply::json(200, R"({"success":true,"data":{"message":{"id":"m1","seq":3}}})"));
    // The reply id is present but an empty string, which is treated as no reply: the field is left
    // out of the body, not sent empty.
    const ChatMessage sent = runTask(repo->sendTextMessage("c1", "hi", QString(), QStringLiteral("out_1_1")));
    EXPECT_EQ(sent.id, QStringLiteral("m1"));
    EXPECT_FALSE(lastBody().toObject().contains(u"reply_to_message_id"));
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("out_1_1"));
    runTask(repo->sendTextMessage("c1", "hi", QStringLiteral("m0"), std::nullopt));
    EXPECT_EQ(lastBody()["reply_to_message_id"].toString(), QStringLiteral("m0"));
    // The previous send carried a key and this one has none, so the header must be gone.
    EXPECT_FALSE(last().header("Idempotency-Key"));

    // An empty attachment object is left out of the request. The filled one in the next call is
    // sent, with its kind taken from the message type.
    runTask(repo->sendSpecialMessage("c1", "loc", json::Object{}, std::nullopt, ChatMessageType::location));
    EXPECT_EQ(lastBody()["type"].toString(), QStringLiteral("LOCATION"));
    EXPECT_FALSE(lastBody().toObject().contains(u"attachment"));
    runTask(repo->sendSpecialMessage("c1", "loc", json::Object{{"lat", 30.0}}, std::nullopt, ChatMessageType::location));
    EXPECT_EQ(lastBody()["attachment"]["kind"].toString(), QStringLiteral("LOCATION"));

    // The numbers in this reply are awkward on purpose: the sequence arrives as the string 9 and
    // is read as a number, and an unread count of -1 is raised to 0.
    answer(FakeReply::json(200, R"({"success":true,"data":{"conversation_id":"c1","read_through_seq":"9","unread_count":-1}})"));
    const ChatMarkReadResult read = runTask(repo->markConversationRead("c1", std::nullopt));
    // Without a sequence the request still has a JSON body, an empty object.
    EXPECT_EQ(last().body, QByteArray("{}"));
    EXPECT_EQ(read.readThroughSeq, 9);
    EXPECT_EQ(read.unreadCount, 0);

    answer(FakeReply::json(200, R"({"success":true,"data":{"participants":[{"public_account_id":"KX-1"}]}})"));
    // The caller asks for 50 results and the repository cuts the limit to 10.
    runTask(repo->searchParticipants("+20 1", 50));
    EXPECT_TRUE(last().query.endsWith("&limit=10"));
}

TEST_F(HttpChatRepositoryTest, IdsTravelAsOneSegmentAndDotIdsAreRefused) {
    answer(FakeReply::json(200, R"({"success":true,"data":{"id":"x"}})"));
    // The slash and the question mark are percent-encoded, so a/b?c stays one path segment as
    // a%2Fb%3Fc. Left as they are, the slash would split the path and the question mark would
    // start a query.
    runTask(repo->fetchConversation(QStringLiteral("a/b?c")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/chat/conversations/a%2Fb%3Fc"));
    // The log length is compared before and after to show that these ids are refused without a
    // request. Percent-encoding is no help with dots, which need no escaping, and a path ending in
    // two dots can be resolved to its parent.
    const int before = backend->log().size();
    for (const char* id : {"", ".", ".."})
        EXPECT_EQ(codeOf<ChatReadException>(repo->fetchConversation(QString::fromLatin1(id))), QStringLiteral("chat_unavailable"));
    EXPECT_EQ(backend->log().size(), before);
}

TEST_F(HttpChatRepositoryTest, UnreadableSendReplyGivesAPendingLocalPlaceholder) {
    // The server reports success but sends no message back. Reporting a failure would be wrong
    // here, as the text may well be stored already.
    answer(FakeReply::json(200, R"({"success":true})"));
    const ChatMessage m = runTask(repo->sendTextMessage("c1", "hello", std::nullopt, std::nullopt));
    EXPECT_TRUE(isLocalPlaceholderId(m.id));
    // The server's own values are unknown, so the sequence stays 0 and the sender empty, while the
    // body is the text that was passed in.
    EXPECT_EQ(m.seq, 0);
    EXPECT_TRUE(m.senderId.isEmpty());
    EXPECT_EQ(m.body, QStringLiteral("hello"));
    EXPECT_TRUE(m.pending);  // never taken for the stored message
}

TEST_F(HttpChatRepositoryTest, UploadsInChunksWithContentLength) {
    backend->on("PUT", "/upload/a", FakeReply::text(200, ""));
    // The sizes sit at the edges of chunking: 65537 is one byte more than a chunk of 65536 and
    // needs a second chunk of a single byte, while 0 has no bytes to send at all.
    for (const qint64 size : {qint64(65537), qint64(0)}) {
        std::vector<std::pair<qint64, qint64>> reports;
        const QByteArray bytes(size, 'z');
        runTask(repo->uploadAttachmentBytes(backend->baseUrl() + "/upload/a", bytes, "image/png",
                                            [&reports](qint64 sent, qint64 total) { reports.emplace_back(sent, total); }));
        EXPECT_EQ(last().header("content-length"), QByteArray::number(size));
        EXPECT_EQ(last().header("content-type"), QByteArray("image/png"));
        EXPECT_EQ(last().body.size(), size);
        // A presigned URL carries its own permission, so the app's authorization header must not
        // travel with the file.
        EXPECT_FALSE(last().header("authorization"));
        if (size == 0) {
            // An empty file still reports once, so a progress display gets its final call.
            EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{0, 0}}));
        } else {
            // The first number is the running total, not the size of the chunk: 65536 after the
            // first chunk, then 65537 of 65537.
            EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{65536, 65537}, {65537, 65537}}));
        }
    }
}

// A 403 from storage has its own meaning in each direction: an upload is denied, while a download
// link has expired. A 404 is an ordinary upload failure on the way up and a missing attachment on
// the way down.
TEST_F(HttpChatRepositoryTest, TransferFailures) {
    backend->on("PUT", "/u403", FakeReply::text(403, "no"));
    backend->on("PUT", "/u404", FakeReply::text(404, "no"));
    backend->on("GET", "/d403", FakeReply::text(403, "expired"));
    backend->on("GET", "/d404", FakeReply::text(404, "gone"));
    backend->on("GET", "/d200", FakeReply::text(200, "bytes", "application/octet-stream"));
    const QString base = backend->baseUrl();
    EXPECT_EQ(codeOf<ChatAttachmentException>(repo->uploadAttachmentBytes(base + "/u403", "x", "text/plain", {})),
              QStringLiteral("attachment_upload_denied"));
    EXPECT_EQ(codeOf<ChatAttachmentException>(repo->uploadAttachmentBytes(base + "/u404", "x", "text/plain", {})),
              QStringLiteral("attachment_upload_failed"));
    // An expired link has its own exception type and not just a code, so a caller can catch it and
    // ask for a new URL.
    EXPECT_THROW(runTask(repo->downloadAttachmentBytes(base + "/d403")), AttachmentUrlExpired);
    EXPECT_EQ(codeOf<ChatAttachmentException>(repo->downloadAttachmentBytes(base + "/d404")), QStringLiteral("attachment_not_found"));
    EXPECT_EQ(runTask(repo->downloadAttachmentBytes(base + "/d200")), QByteArray("bytes"));
    // The production transfer client refuses anything but https, before any request.
    auto strict = std::make_shared<HttpChatRepository>(client, std::make_shared<PresignedTransferClient>());
    // The fake server speaks plain http, so the strict client must stop at the scheme; an
    // unchanged log length shows that no request left.
    const int before = backend->log().size();
    EXPECT_EQ(codeOf<ChatAttachmentException>(strict->downloadAttachmentBytes(base + "/d200")), QStringLiteral("attachment_failed"));
    EXPECT_EQ(codeOf<ChatAttachmentException>(strict->uploadAttachmentBytes(base + "/u403", "x", "text/plain", {})),
              QStringLiteral("attachment_upload_failed"));
    EXPECT_EQ(backend->log().size(), before);
}

TEST_F(HttpChatRepositoryTest, AttachmentBackendCalls) {
    // The last row answers 200 with an object key but no upload URL, so the intent cannot be used
    // and the call fails.
    const ReplyCase intents[] = {{404, "{}", "attachment_unavailable"}, {403, "{}", "attachment_unavailable"},
                                 {413, "{}", "attachment_rejected"},    {500, "{}", "attachment_network_error"},
                                 {200, "", "attachment_unavailable"},   {200, kRefused, "attachment_unavailable"},
                                 {200, R"({"data":{"objectKey":"k"}})", "attachment_failed"}};
    for (const auto& c : intents) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatAttachmentException>(repo->createUploadIntent("c1", 3, "a.png", ChatMessageType::image, "image/png")),
                  c.code)
            << c.status << c.body;
    }
    answer(FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf<ChatAttachmentException>(repo->createDownloadUrl("c1", "a1")), QStringLiteral("attachment_not_found"));

    // The key arrives here under the name s3_key and the envelope has no success flag; the intent
    // is accepted all the same.
    answer(FakeReply::json(200, R"({"data":{"s3_key":"k1","url":"https://up"}})"));
    const ChatAttachmentUploadIntent intent =
        runTask(repo->createUploadIntent("c1", 3, "..\\evil:name.png", ChatMessageType::image, "image/png"));
    EXPECT_EQ(intent.objectKey, QStringLiteral("k1"));
    EXPECT_EQ(lastBody()["filename"].toString(), QStringLiteral(".._evil_name.png"));
    EXPECT_EQ(lastBody()["kind"].toString(), QStringLiteral("IMAGE"));

    // A success without a message is an error for an attachment, unlike for a text, which gets a
    // placeholder. The request has still been made, so its body can be checked below.
    answer(FakeReply::json(200, R"({"success":true,"data":{}})"));
    EXPECT_EQ(codeOf<ChatAttachmentException>(
                  repo->sendAttachmentMessage("c1", 3, 0, "v.m4a", ChatMessageType::audio, "audio/mp4", "k1", std::nullopt)),
              QStringLiteral("attachment_failed"));
    const json::Value sent = lastBody();
    EXPECT_EQ(sent["attachment"]["s3_key"].toString(), QStringLiteral("k1"));
    EXPECT_EQ(sent["attachment"]["meta"]["filename"].toString(), QStringLiteral("v.m4a"));
    // The duration passed above is 0, which is left out of the metadata, not sent as a length of
    // zero.
    EXPECT_FALSE(sent["attachment"]["meta"].toObject().contains(u"duration_ms"));
    EXPECT_FALSE(sent.toObject().contains(u"reply_to_message_id"));

    // The avatar calls mirror the attachment ones but throw their own exception type. This reply
    // again has a key without an upload URL.
    answer(FakeReply::json(200, R"({"data":{"objectKey":"k"}})"));
    EXPECT_EQ(codeOf<ChatProfileAvatarException>(repo->createProfileAvatarUploadIntent(3, "a.png", "image/png")),
              QStringLiteral("chat_avatar_failed"));
    answer(FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf<ChatProfileAvatarException>(repo->fetchProfileAvatar()), QStringLiteral("chat_avatar_unavailable"));
    answer(FakeReply::json(200, kRefused));
    EXPECT_EQ(codeOf<ChatProfileAvatarException>(repo->useAccountAvatar()), QStringLiteral("chat_avatar_rejected"));
}

TEST(MockChatRepositoryTest, SendsRepliesReadMarksAndTransfers) {
    MockChatRepository mock;
    const ChatMessage next = runTask(mock.sendTextMessage("conv-1", "x", std::nullopt, std::nullopt));
    // The sample thread of conv-1 holds four messages, so the first send gets sequence 5. A
    // conversation the mock does not know starts at 1.
    EXPECT_EQ(next.seq, 5);
    EXPECT_EQ(next.senderId, QStringLiteral("mock-user-1"));
    const ChatMessage fresh = runTask(mock.sendTextMessage("nowhere", "x", std::nullopt, std::nullopt));
    EXPECT_EQ(fresh.seq, 1);

    // Ten characters longer than the preview limit, so the quote in the reply has to be cut to
    // 120.
    const QString longBody = QString(130, QLatin1Char('b'));
    const ChatMessage target = runTask(mock.sendTextMessage("conv-1", longBody, std::nullopt, std::nullopt));
    const ChatMessage reply = runTask(mock.sendTextMessage("conv-1", "r", target.id, std::nullopt));
    ASSERT_TRUE(reply.replyTo);
    EXPECT_EQ(reply.replyTo->bodyPreview->size(), 120);
    // A reply to a message that does not exist keeps the id it was given but has no quote to show.
    const ChatMessage orphan = runTask(mock.sendTextMessage("conv-1", "r", QStringLiteral("missing"), std::nullopt));
    EXPECT_FALSE(orphan.replyTo);
    EXPECT_EQ(orphan.replyToMessageId, QStringLiteral("missing"));

    EXPECT_EQ(runTask(mock.markConversationRead("conv-1", 3)).readThroughSeq, 3);
    // The read mark does not move back: after 3, marking 2 as read still reports 3.
    EXPECT_EQ(runTask(mock.markConversationRead("conv-1", 2)).readThroughSeq, 3);

    // Below sequence 5 lie the four samples, oldest first, so this page holds the whole thread and
    // reports nothing older.
    const ChatMessagesPage older = runTask(mock.fetchOlderMessages("conv-1", 5));
    ASSERT_EQ(older.messages.size(), 4u);
    EXPECT_EQ(older.messages.front().id, QStringLiteral("m-0"));
    EXPECT_FALSE(older.hasMoreOlder);

    // Nothing was uploaded for this URL; the mock answers with a single zero byte and does not
    // throw.
    EXPECT_EQ(runTask(mock.downloadAttachmentBytes("mock://download/never")), QByteArray(1, '\0'));
    // From here on the steps of sending a file are linked by the object key. The bytes go to the
    // intent's upload URL, the message names the key, and the attachment id of that message leads
    // back to the same bytes.
    const ChatAttachmentUploadIntent intent = runTask(mock.createUploadIntent("conv-1", 3, "a.png", ChatMessageType::image, "image/png"));
    EXPECT_TRUE(intent.objectKey.endsWith(QStringLiteral(".png")));
    runTask(mock.uploadAttachmentBytes(intent.uploadUrl, "abc", "image/png", {}));
    const ChatMessage withFile = runTask(
        mock.sendAttachmentMessage("conv-1", 3, std::nullopt, "a.png", ChatMessageType::image, "image/png", intent.objectKey, {}));
    const ChatAttachmentDownloadUrl url = runTask(mock.createDownloadUrl("conv-1", withFile.attachments.at(0).id));
    EXPECT_EQ(runTask(mock.downloadAttachmentBytes(url.url)), QByteArray("abc"));
}

// The newest conversation below the pinned ones, where a server lists a new one.
QString chatRepoTestNewestUnpinned(const std::vector<ChatConversation>& list) {
    // Relies on the order of the list, pinned conversations first and the rest from newest to
    // oldest, so the first unpinned one is the newest. If all are pinned, or the list is empty,
    // the result is an empty string.
    for (const ChatConversation& c : list)
        if (!c.isPinned) return c.id;
    return QString();
}

// Messages, attachments and conversations take their ids from one counter. The text takes 1, the
// attachment send takes 2 for the file and 3 for the message, and the new conversation gets 4.
TEST(MockChatRepositoryTest, IdsShareOneCounter) {
    MockChatRepository mock;
    EXPECT_EQ(runTask(mock.sendTextMessage("conv-1", "x", std::nullopt, std::nullopt)).id, QStringLiteral("m_mock_1"));
    const ChatMessage att =
        runTask(mock.sendAttachmentMessage("conv-1", 1, std::nullopt, "f", ChatMessageType::file, "text/plain", "k", {}));
    EXPECT_EQ(att.attachments.at(0).id, QStringLiteral("att_mock_2"));
    EXPECT_EQ(att.id, QStringLiteral("m_mock_3"));
    EXPECT_EQ(runTask(mock.createConversationWithPublicAccountIds({})).id, QStringLiteral("conv_mock_4"));
    EXPECT_EQ(chatRepoTestNewestUnpinned(runTask(mock.fetchConversations())), QStringLiteral("conv_mock_4"));
}

// The options sheet's changes reach the dev list as a server's would: pinned sorts first
// whatever is newer, archived leaves the main rows for the archived ones, and back.
TEST(MockChatRepositoryTest, PinArchiveAndMuteChangeTheList) {
    auto chat = std::make_shared<MockChatRepository>();
    // Works on the chat repository it is given, so its changes show in the list read through chat.
    MockChatConversationAdminRepository admin(chat);
    const auto list = [&] { return runTask(chat->fetchConversations()); };
    // Fetches the list anew at each call, so it shows the state after the latest change. An id
    // that is not listed gives a default conversation with an empty id, which the delete check at
    // the end relies on.
    const auto conv = [&](const char* id) {
        for (const ChatConversation& c : list())
            if (c.id == QLatin1String(id)) return c;
        return ChatConversation();
    };
    std::vector<ChatConversation> before = list();
    ASSERT_GE(before.size(), 3u);
    EXPECT_TRUE(before.front().isPinned) << "the pinned sample above newer chats";
    const QString pinnedSample = before.front().id;
    const QString newest = chatRepoTestNewestUnpinned(before);

    // The pin moves from the sample to the newest unpinned conversation, so the front row has to
    // change. Both conversations are remembered by id from before the change.
    runTask(admin.setConversationPinned(newest, true));
    runTask(admin.setConversationPinned(pinnedSample, false));
    std::vector<ChatConversation> after = list();
    EXPECT_EQ(after.front().id, newest);
    EXPECT_TRUE(after.front().isPinned);
    EXPECT_FALSE(conv(pinnedSample.toLatin1().constData()).isPinned);

    // Counts with the home screen's own filter, so the check covers what the screen would list as
    // archived, not just the flag.
    const auto archivedCount = [&] {
        return chat_home::archivedRowsFor(ChatListMode::all, list()).size();
    };
    const std::size_t archived = archivedCount();
    runTask(admin.archiveConversation(QStringLiteral("conv-1")));
    EXPECT_TRUE(conv("conv-1").isArchivedForMe);
    EXPECT_EQ(archivedCount(), archived + 1);
    // The main rows and the archived rows are two views of one list: conv-1 has to leave the first
    // when it enters the second.
    const std::vector<ChatConversation> rows = chat_home::rowsFor(ChatListMode::all, list(), DealsFilter::all);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const ChatConversation& c) { return c.id == u"conv-1"; }));
    runTask(admin.unarchiveConversation(QStringLiteral("conv-1")));
    EXPECT_FALSE(conv("conv-1").isArchivedForMe);
    EXPECT_EQ(archivedCount(), archived);

    // These marks are set with conv-1 back among the ordinary rows, and the deletion comes last
    // because it takes the conversation out of the list.
    runTask(admin.setConversationMuted(QStringLiteral("conv-1"), true));
    EXPECT_TRUE(conv("conv-1").isMuted);
    runTask(admin.setConversationMarkedUnread(QStringLiteral("conv-1"), true));
    EXPECT_TRUE(conv("conv-1").isMarkedUnread);
    runTask(admin.deleteConversationForMe(QStringLiteral("conv-1")));
    EXPECT_TRUE(conv("conv-1").id.isEmpty());
}

// The sample list follows what happens in its threads: the last line and time of a send,
// the other person's answer as one unread, and reading clears it; a completed deal chat
// shows its conversation as completed.
TEST(MockChatRepositoryTest, TheListFollowsSendsAnswersReadsAndDeals) {
    auto mock = std::make_shared<MockChatRepository>();
    const auto conv = [&](const char* id) {
        for (const ChatConversation& c : runTask(mock->fetchConversations()))
            if (c.id == QLatin1String(id)) return c;
        return ChatConversation();
    };
    EXPECT_EQ(conv("conv-1").unreadCount, 1);
    runTask(mock->markConversationRead("conv-1", std::nullopt));
    EXPECT_EQ(conv("conv-1").unreadCount, 0);
    const ChatMessage sent = runTask(mock->sendTextMessage("conv-1", "See you at five", std::nullopt, std::nullopt));
    // A snapshot taken after the send and before the delayed answer, so the checks below all look
    // at the same state of the list.
    ChatConversation c = conv("conv-1");
    ASSERT_TRUE(c.lastMessage);
    EXPECT_EQ(c.lastMessage->previewText, QStringLiteral("See you at five"));
    EXPECT_TRUE(c.lastMessage->senderIsMe);
    // The tile carries the time of the message itself, so the list and the thread agree on when it
    // was sent.
    EXPECT_EQ(c.lastMessage->createdAt, sent.sentAt);
    EXPECT_EQ(c.unreadCount, 0);
    // The answer comes after a delay, so the test turns the event loop for up to four seconds and
    // fetches the list again on each try.
    ASSERT_TRUE(test_support::spinUntil([&] { return conv("conv-1").unreadCount == 1; }, 4000)) << "the answer arrives";
    EXPECT_FALSE(conv("conv-1").lastMessage->senderIsMe);
    runTask(mock->markConversationRead("conv-1", std::nullopt));
    EXPECT_EQ(conv("conv-1").unreadCount, 0);

    // The deal repository shares the mock, so completing deal-2 shows on conv-2, the conversation
    // that belongs to that deal.
    MockChatDealRepository deals(mock);
    EXPECT_EQ(runTask(deals.fetchDealChat("deal-2")).tradeId, QStringLiteral("trade-demo-1")) << "the deals sample's deal";
    runTask(deals.completeDealChat("deal-2"));
    EXPECT_EQ(conv("conv-2").state, ChatConversationState::dealCompleted);
}

// The sample deal's title is the app's words: it follows a language switch without a restart.
TEST(MockChatRepositoryTest, TheSampleDealTitleFollowsTheLanguage) {
    MockChatRepository mock;
    // Looks the title up at each call, because the same repository has to answer in the language
    // set at the time of reading.
    const auto title = [&] {
        for (const ChatConversation& c : runTask(mock.fetchConversations()))
            if (c.id == u"conv-2") return c.title.value_or(QString());
        return QString();
    };
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(title(), QStringLiteral("Deal KX-20260702-5203"));
    // The list and the single fetch are separate calls, and both must give the translated title.
    EXPECT_EQ(runTask(mock.fetchConversation(QStringLiteral("conv-2"))).title, QStringLiteral("Deal KX-20260702-5203"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_TRUE(title().startsWith(QStringLiteral("صفقة")));
}

// Samples made at an Arabic start read in English after a switch, and back; typed words stay.
TEST(MockChatRepositoryTest, SampleWordsFollowTheLanguageShownNow) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    MockChatRepository mock;
    // Reads the list once while Arabic is set, so the samples exist before the switch. Words fixed
    // when they were made would still be Arabic in the checks below.
    runTask(mock.fetchConversations());
    // Typed into conv-2 while Arabic is set. Its id is kept because the text alone could not tell
    // it from a sample with the same words.
    const QString typed = runTask(mock.sendTextMessage("conv-2", "Thanks!", std::nullopt, std::nullopt)).id;
    const auto conv = [&](const char* id) {
        for (const ChatConversation& c : runTask(mock.fetchConversations()))
            if (c.id == QLatin1String(id)) return c;
        return ChatConversation();
    };
    // Finds one message of a thread by its id and gives its text, or an empty string when the
    // message is not there or has no body.
    const auto body = [&](const char* convId, const QString& id) {
        for (const ChatMessage& m : runTask(mock.fetchMessages(QString::fromLatin1(convId), std::nullopt)).messages)
            if (m.id == id) return m.body.value_or(QString());
        return QString();
    };
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The first checks cover the places where sample words appear in the list: names, group titles
    // and the preview of the last line.
    EXPECT_EQ(conv("conv-1").displayName, QStringLiteral("Mona Adel"));
    EXPECT_EQ(conv("conv-1").lastMessage->previewText, QStringLiteral("Done, I sent you the deal to accept."));
    EXPECT_EQ(conv("conv-3").title, QStringLiteral("Family"));
    // a sample's line in the user's name is a sample's too, and so is the media conversation
    EXPECT_EQ(conv("conv-3").lastMessage->previewText, QStringLiteral("See you on Friday"));
    EXPECT_EQ(conv("conv-5").displayName, QStringLiteral("Salma Fawzy"));
    EXPECT_EQ(conv("conv-5").lastMessage->previewText, QStringLiteral("Lovely, thanks!"));
    // A single fetch has to translate the name as the list does.
    EXPECT_EQ(runTask(mock.fetchConversation("conv-4")).displayName, QStringLiteral("Karim Nabil"));
    EXPECT_EQ(body("conv-1", "m-1"), QStringLiteral("Hello, the phone is still available if you want it."));
    // The quote inside a reply holds a copy of another message's words, so it has to follow the
    // language as well. An empty optional after the loop would mean that m-3 has no quote.
    std::optional<MessageReplyPreview> quoted;
    for (const ChatMessage& m : runTask(mock.fetchMessages("conv-1", std::nullopt)).messages)
        if (m.id == u"m-3") quoted = m.replyTo;
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->bodyPreview, QStringLiteral("Great, I will buy it through a safe deal."));
    // what the user typed is his, even when it reads like a sample's words
    EXPECT_EQ(body("conv-2", typed), QStringLiteral("Thanks!"));
    EXPECT_EQ(body("conv-3", QStringLiteral("m-g0")), QStringLiteral("Lunch at grandma's on Friday, everyone."));
    EXPECT_EQ(conv("conv-2").lastMessage->previewText, QStringLiteral("Thanks!"));
    // Switching back changes the samples once more, while the typed text reads the same in both
    // languages.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(conv("conv-1").displayName, QStringLiteral("منى عادل"));
    EXPECT_EQ(body("conv-1", "m-1"), QStringLiteral("مرحباً، الهاتف ما زال متاحاً إن أردته."));
    EXPECT_EQ(body("conv-2", typed), QStringLiteral("Thanks!"));
}

// The peer's answer to a text is written in the language of that moment and keeps its words
// after a switch, as the user's own text does.
TEST(MockChatRepositoryTest, AnAnswerWrittenDuringTheRunKeepsItsWords) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockChatRepository mock;
    // Without a delay the answer is already in the thread when last() first reads it, so the test
    // needs no wait.
    mock.useReplyDelay(0);
    runTask(mock.fetchConversations());
    runTask(mock.sendTextMessage("conv-1", "Is it still there?", std::nullopt, std::nullopt));
    // Fetches the thread at each call. The answer comes after the user's text, so it is the last
    // message.
    const auto last = [&] { return runTask(mock.fetchMessages("conv-1", std::nullopt)).messages.back(); };
    ASSERT_EQ(last().body, QStringLiteral("Got it, thanks!"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The same message is read under Arabic; its words were settled when it was written, unlike
    // those of a sample.
    EXPECT_EQ(last().body, QStringLiteral("Got it, thanks!"));
    // The preview in the list has to keep the same words as the message in the thread.
    for (const ChatConversation& c : runTask(mock.fetchConversations()))
        if (c.id == u"conv-1") { EXPECT_EQ(c.lastMessage->previewText, QStringLiteral("Got it, thanks!")); }
}

// A conversation read before a restart does not count its messages as unread again;
// one left unread keeps its count.
TEST(MockChatRepositoryTest, ReadMarksOutlastARestart) {
    auto store = std::make_shared<MemoryProtectedStore>();
    // A missing conversation gives -1, so it cannot pass for one with nothing unread.
    const auto unread = [](MockChatRepository& repo, const char* id) {
        for (const ChatConversation& c : runTask(repo.fetchConversations()))
            if (c.id == QLatin1String(id)) return c.unreadCount;
        return qint64(-1);
    };
    qint64 otherBefore = 0;
    {
        // This mock ends with the block, so the second one can learn about the read mark from the
        // store alone.
        MockChatRepository first;
        first.keepIn(store);
        // There must be something unread at first, or the zero after the restart would prove
        // nothing.
        ASSERT_GT(unread(first, "conv-1"), 0);
        // conv-2 is left alone as a control: a restart that simply cleared all the counts would
        // fail on it.
        otherBefore = unread(first, "conv-2");
        runTask(first.markConversationRead("conv-1", std::nullopt));
        EXPECT_EQ(unread(first, "conv-1"), 0);
    }
    MockChatRepository second;
    second.keepIn(store);
    EXPECT_EQ(unread(second, "conv-1"), 0);
    EXPECT_EQ(unread(second, "conv-2"), otherBefore);
}

// What the conversation options set (pin, archive, mute) outlasts a restart, the sample that
// starts pinned included once it is unpinned.
TEST(MockChatRepositoryTest, ConversationMarksOutlastARestart) {
    auto store = std::make_shared<MemoryProtectedStore>();
    // A missing id fails the test here. A default conversation would otherwise slip through the
    // checks that expect false, such as the one that conv-3 is no longer pinned.
    const auto find = [](MockChatRepository& repo, const char* id) {
        for (const ChatConversation& c : runTask(repo.fetchConversations()))
            if (c.id == QLatin1String(id)) return c;
        ADD_FAILURE() << "no " << id;
        return ChatConversation{};
    };
    {
        auto first = std::make_shared<MockChatRepository>();
        first->keepIn(store);
        // The starting pins are checked first, so the results after the restart cannot be the
        // samples' own defaults: both conversations end up opposite to how they began.
        ASSERT_FALSE(find(*first, "conv-1").isPinned);
        ASSERT_TRUE(find(*first, "conv-3").isPinned);
        MockChatConversationAdminRepository admin(first);
        runTask(admin.setConversationPinned(QStringLiteral("conv-1"), true));
        runTask(admin.setConversationPinned(QStringLiteral("conv-3"), false));
        runTask(admin.archiveConversation(QStringLiteral("conv-4")));
        runTask(admin.setConversationMuted(QStringLiteral("conv-2"), true));
    }
    MockChatRepository second;
    second.keepIn(store);
    EXPECT_TRUE(find(second, "conv-1").isPinned);
    EXPECT_FALSE(find(second, "conv-3").isPinned);
    EXPECT_TRUE(find(second, "conv-4").isArchivedForMe);
    EXPECT_TRUE(find(second, "conv-2").isMuted);
    // conv-1 is now the pinned one, so the kept mark has to count in the sorting and not just in
    // the flag.
    EXPECT_EQ(runTask(second.fetchConversations()).front().id, QStringLiteral("conv-1")) << "the pinned one leads the list";
}

// With a keep store what the user sent and started outlasts a restart, and new ids never
// meet the kept ones; what was read stays read.
TEST(MockChatRepositoryTest, KeptTextsAndConversationsOutlastARestart) {
    auto store = std::make_shared<MemoryProtectedStore>();
    QString sentId, convId;
    {
        MockChatRepository first;
        first.keepIn(store);
        runTask(first.markConversationRead("conv-1", std::nullopt));
        // The ids are carried out of the block, so the second mock can be checked against what the
        // first one handed out.
        sentId = runTask(first.sendTextMessage("conv-1", "See you at five", std::nullopt, std::nullopt)).id;
        convId = runTask(first.createConversationWithPublicAccountIds({})).id;
    }
    MockChatRepository second;
    second.keepIn(store);
    const std::vector<ChatConversation> list = runTask(second.fetchConversations());
    ASSERT_FALSE(list.empty());
    // The conversation was created after the text was sent, so it has to come back as the newest
    // unpinned one.
    EXPECT_EQ(chatRepoTestNewestUnpinned(list), convId);
    const ChatMessagesPage page = runTask(second.fetchMessages("conv-1", std::nullopt));
    ASSERT_FALSE(page.messages.empty());
    EXPECT_EQ(page.messages.back().id, sentId);
    EXPECT_EQ(page.messages.back().body, QStringLiteral("See you at five"));
    // The id counter has to go on from where the first run stopped. Starting over would hand out
    // ids that the kept message or conversation already uses, and a sequence no higher than the
    // last one would put the new text out of order.
    const ChatMessage next = runTask(second.sendTextMessage("conv-1", "again", std::nullopt, std::nullopt));
    EXPECT_NE(next.id, sentId);
    EXPECT_NE(next.id, convId);
    EXPECT_GT(next.seq, page.messages.back().seq);
}

}  // namespace

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A first run where the user only looks keeps its sample times too: the next start shows them
// as they were, not moved to its own clock.
TEST(MockChatRepositoryTest, AFirstRunKeepsItsSampleTimesWithoutAnythingSent) {
    auto store = std::make_shared<MemoryProtectedStore>();
    std::optional<QDateTime> firstSeen;
    {
        MockChatRepository first;
        first.keepIn(store);
        for (const ChatConversation& c : runTask(first.fetchConversations()))
            if (c.id == u"conv-1" && c.lastMessage) firstSeen = c.lastMessage->createdAt;
    }
    ASSERT_TRUE(firstSeen);
    // Reads the kept entry straight from the store, which shows that fetching the list was enough
    // to write it.
    const std::optional<QString> kept = runTask(store->read(QStringLiteral("corvelpay.dev.chat_kept")));
    ASSERT_TRUE(kept) << "nothing was kept";
    // the next start comes later, with a clock of its own
    QTest::qWait(20);
    MockChatRepository second;
    second.keepIn(store);
    for (const ChatConversation& c : runTask(second.fetchConversations()))
        if (c.id == u"conv-1" && c.lastMessage) { EXPECT_EQ(c.lastMessage->createdAt, firstSeen); }
}

// A restart a day later: the samples keep the dates of the first run, so what the user sent
// then still reads after them, in order.
TEST(MockChatRepositoryTest, SampleTimesStayInOrderWithKeptMessagesAfterARestart) {
    auto store = std::make_shared<MemoryProtectedStore>();
    {
        MockChatRepository first;
        first.keepIn(store);
        // This text is dated by the first run's clock, after the samples, and is the message that
        // must still read last.
        runTask(first.sendTextMessage("conv-1", "See you at five", std::nullopt, std::nullopt));
    }
    // Move the first run a day back, as if it had been yesterday.
    const QString key = QStringLiteral("corvelpay.dev.chat_kept");
    const std::optional<QString> kept = runTask(store->read(key));
    ASSERT_TRUE(kept);
    QJsonObject all = QJsonDocument::fromJson(kept->toUtf8()).object();
    // Parses and writes the same ISO format with milliseconds, so the day is the one thing that
    // changes.
    const auto dayBack = [](const QJsonValue& v) {
        return QJsonValue(QDateTime::fromString(v.toString(), Qt::ISODateWithMs).addDays(-1).toString(Qt::ISODateWithMs));
    };
    // Indexing a QJsonObject with a key it does not hold adds that key, so its presence is checked
    // before the value is shifted.
    ASSERT_TRUE(all.contains(QStringLiteral("samplesStart")));
    // The start of the samples and the times of the kept messages move back together. Shifting one
    // without the other would break the order that this test looks at.
    all[QStringLiteral("samplesStart")] = dayBack(all[QStringLiteral("samplesStart")]);
    QJsonArray messages = all[QStringLiteral("messages")].toArray();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QJsonObject m = messages[i].toObject();
        m[QStringLiteral("sentAt")] = dayBack(m[QStringLiteral("sentAt")]);
        // Qt's JSON arrays and objects are values, so m is a copy: it has to be put back into the
        // array, and the array back into the object below.
        messages[i] = m;
    }
    all[QStringLiteral("messages")] = messages;
    // Written before the second mock exists, so the shifted times are the first thing it can load.
    runTask(store->write(key, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))));

    MockChatRepository second;
    second.keepIn(store);
    const ChatMessagesPage page = runTask(second.fetchMessages("conv-1", std::nullopt));
    ASSERT_GE(page.messages.size(), 2u);
    EXPECT_EQ(page.messages.back().body, QStringLiteral("See you at five"));
    // Compares neighbours. If the samples were dated from today's clock, one of them could be
    // later than the text kept from yesterday, which comes after it. Equal times are allowed.
    for (size_t i = 1; i < page.messages.size(); ++i) {
        ASSERT_TRUE(page.messages[i - 1].sentAt && page.messages[i].sentAt);
        EXPECT_LE(*page.messages[i - 1].sentAt, *page.messages[i].sentAt) << "message " << i << " reads before the one above it";
    }
}

}  // namespace

#include "app/features/chat/data/chat_message_tools_repository.h"

namespace {

// What the user did in a conversation comes back after a restart, in place: an edit and a
// reaction on their own text, a reaction on the other person's, and a sent photo with its bytes.
TEST(MockChatRepositoryTest, EditsReactionsAndPhotosOutlastARestart) {
    auto store = std::make_shared<MemoryProtectedStore>();
    QString textId, photoId, attachmentId;
    {
        auto first = std::make_shared<MockChatRepository>();
        first->keepIn(store);
        // Edits and reactions go through this second repository, which works on the first mock's
        // threads.
        MockChatMessageToolsRepository tools(first);
        textId = runTask(first->sendTextMessage("conv-2", "See you at five", std::nullopt, std::nullopt)).id;
        EXPECT_EQ(runTask(tools.editMessage("conv-2", textId, "See you at six")).body, QStringLiteral("See you at six"));
        runTask(tools.setReaction("conv-2", textId, QStringLiteral("👍")));
        // m-5 is a sample, so this reaction has to be kept apart from the user's own messages and
        // put back on the sample after the restart.
        runTask(tools.setReaction("conv-2", QStringLiteral("m-5"), QStringLiteral("❤")));
        const ChatAttachmentUploadIntent intent =
            runTask(first->createUploadIntent("conv-2", 3, "a.png", ChatMessageType::image, "image/png"));
        runTask(first->uploadAttachmentBytes(intent.uploadUrl, "abc", "image/png", {}));
        const ChatMessage photo = runTask(
            first->sendAttachmentMessage("conv-2", 3, std::nullopt, "a.png", ChatMessageType::image, "image/png", intent.objectKey, {}));
        // The message id and the attachment id are separate: one finds the photo in the thread,
        // the other asks for its bytes.
        photoId = photo.id;
        attachmentId = photo.attachments.at(0).id;
    }
    auto second = std::make_shared<MockChatRepository>();
    second->keepIn(store);
    const ChatMessagesPage page = runTask(second->fetchMessages("conv-2", std::nullopt));
    // The pointer leads into page, so it is valid as long as page is; a message that is not there
    // gives null.
    const auto byId = [&](const QString& id) -> const ChatMessage* {
        for (const ChatMessage& m : page.messages)
            if (m.id == id) return &m;
        return nullptr;
    };
    const ChatMessage* text = byId(textId);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->body, QStringLiteral("See you at six"));
    // The edit mark has to come back with the new words, or the restored text would look as if it
    // had been sent that way.
    EXPECT_TRUE(text->editedAt);
    ASSERT_EQ(text->reactions.size(), 1u);
    EXPECT_TRUE(text->reactions.front().mine);
    const ChatMessage* sample = byId(QStringLiteral("m-5"));
    ASSERT_TRUE(sample);
    // Exactly one reaction is expected, so loading must neither lose it nor add it twice.
    ASSERT_EQ(sample->reactions.size(), 1u);
    EXPECT_EQ(sample->reactions.front().emoji, QStringLiteral("❤"));
    const ChatMessage* photo = byId(photoId);
    ASSERT_TRUE(photo);
    EXPECT_GT(photo->seq, text->seq) << "the photo stays after the text it followed";
    // The first mock is gone, so these bytes have to come from the store. The URL is asked for
    // again from the second mock, with the attachment id from the first run.
    const ChatAttachmentDownloadUrl url = runTask(second->createDownloadUrl("conv-2", attachmentId));
    EXPECT_EQ(runTask(second->downloadAttachmentBytes(url.url)), QByteArray("abc"));

    // and it can be edited again
    MockChatMessageToolsRepository tools(second);
    // A restored text must still pass as the user's own, which one more edit shows.
    EXPECT_EQ(runTask(tools.editMessage("conv-2", textId, "At seven")).body, QStringLiteral("At seven"));
}

}  // namespace

#include "app/core/samples/sample_world.h"

namespace {

// A later start reads the samples at the times the first one showed, to the minute and below.
TEST(MockChatRepositoryTest, SampleTimesAfterARestartAreTheFirstRunsExactly) {
    auto store = std::make_shared<MemoryProtectedStore>();
    // The first start lies a little over ten minutes back, which leaves room for a second start
    // that is later and still in the past.
    const QDateTime firstStart = QDateTime::currentDateTimeUtc().addSecs(-600).addMSecs(-730);
    // Maps message ids to their times, so the two runs are compared by id and not by position.
    // Messages without a time are left out.
    const auto times = [](const ChatMessagesPage& page) {
        QHash<QString, QDateTime> out;
        for (const ChatMessage& m : page.messages)
            if (m.sentAt) out.insert(m.id, m.sentAt->toUTC());
        return out;
    };
    QHash<QString, QDateTime> before;
    {
        MockChatRepository first;
        first.keepIn(store);
        // The world supplies the start time from which the samples are dated, so the test can set
        // each run's clock without waiting.
        first.useWorld(std::make_shared<SampleWorld>(firstStart));
        // Taken before the send, so the map holds the samples and not the user's text.
        before = times(runTask(first.fetchMessages("conv-1", std::nullopt)));
        runTask(first.sendTextMessage("conv-1", "See you at five", std::nullopt, std::nullopt));
    }
    MockChatRepository second;
    second.keepIn(store);
    // The second start is 245 seconds and 410 milliseconds later, neither a whole minute nor a
    // whole second. A time rounded anywhere along the way would therefore show as a difference.
    second.useWorld(std::make_shared<SampleWorld>(firstStart.addSecs(245).addMSecs(410)));
    const QHash<QString, QDateTime> after = times(runTask(second.fetchMessages("conv-1", std::nullopt)));
    // Without this check an empty first page would let the loop below pass with nothing compared.
    ASSERT_FALSE(before.isEmpty());
    // Goes over the first run's messages, so the text sent later does not matter. A sample missing
    // from the second run gives an invalid time and fails the comparison as well.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace

// The family's and Karim's tiles named a last line their threads did not hold: "No messages yet".
TEST(MockChatRepositoryTest, EveryThreadEndsOnTheLineItsTileShows) {
    MockChatRepository mock;
    for (const ChatConversation& c : runTask(mock.fetchConversations())) {
        // Adds the conversation id to a failure inside the loop, which would otherwise not tell
        // which thread was wrong.
        SCOPED_TRACE(c.id.toStdString());
        // A conversation without a last line has nothing that its thread could disagree with.
        if (!c.lastMessage) continue;
        const std::vector<ChatMessage> list = runTask(mock.fetchMessages(c.id, std::nullopt)).messages;
        ASSERT_FALSE(list.empty());
        // The newest message is found by its sequence, so the check does not depend on the order
        // in which the page lists the messages. The list was found not to be empty above, so the
        // iterator can be dereferenced.
        const auto newest = std::max_element(list.begin(), list.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
        EXPECT_EQ(newest->id, c.lastMessage->messageId);
        EXPECT_EQ(newest->seq, c.lastMessage->seq);
        // A message may have no text of its own, so the words are compared when there is a body;
        // the id and the sequence are checked either way.
        if (newest->body) {
            EXPECT_EQ(*newest->body, c.lastMessage->previewText.value_or(QString()));
        }
    }
}
