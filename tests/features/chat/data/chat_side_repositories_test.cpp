/*
 * Runs the HTTP repositories for message tools, conversation administration, deals and calls
 * against a scripted backend, and drives some of their mock counterparts directly. A test sets a
 * reply with answer, runs a repository task to its end, then checks either the returned value, the
 * exception code or the request that last recorded. The reply has to be set before the task
 * starts, and it stays in force for later requests until another answer replaces it. The failure
 * tables pin how status and body together select a code. The mock checks depend on call order,
 * because a mock keeps its state from one step to the next.
 */
#include <gtest/gtest.h>

#include "app/features/chat/calls/data/chat_call_repository.h"
#include "app/features/chat/data/chat_conversation_admin_repository.h"
#include "app/features/chat/data/chat_deal_repository.h"
#include "app/features/chat/data/chat_message_tools_repository.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "tests/features/chat/data/chat_test_support.h"

using namespace chat_test;
using test_support::runTask;

namespace {

class SideRepositoriesTest : public BackendTest {};

// With a body of {} the status alone selects the code, so 404 gives message_tools_unavailable and
// 409 gives message_tools_rejected. A recognised server code outranks the status: the 409 row
// carrying CHAT_MESSAGE_TOOL_FORBIDDEN gives message_tools_forbidden. That row also shows that
// error_code and reason are read from data and that surrounding spaces are trimmed. A 200 with
// success true but no message in it still fails an edit.
TEST_F(SideRepositoriesTest, MessageToolsFailures) {
    auto repo = std::make_shared<HttpChatMessageToolsRepository>(client);
    struct Case {
        int status;
        const char* body;
        const char* code;
        const char* reason;  // null: none
    } cases[] = {
        {403, R"({"success":false,"error":{"code":"CHAT_MESSAGE_TOOL_FORBIDDEN","details":{"reason":"edit_window_elapsed"}}})",
         "message_tools_forbidden", "edit_window_elapsed"},
        {403, R"({"success":false,"error":{"code":"CHAT_MESSAGE_TOOL_FORBIDDEN"}})", "message_tools_forbidden", nullptr},
        {409, R"({"data":{"error_code":" CHAT_MESSAGE_TOOL_FORBIDDEN ","reason":" not_the_sender "}})", "message_tools_forbidden",
         "not_the_sender"},
        {404, "{}", "message_tools_unavailable", nullptr},
        {409, "{}", "message_tools_rejected", nullptr},
        {502, "{}", "message_tools_network_error", nullptr},
        {0, "", "message_tools_network_error", nullptr},
        {200, R"({"success":true})", "message_tools_failed", nullptr},
    };
    for (const auto& c : cases) {
        answer(replyFor(ReplyCase{c.status, c.body, c.code}));
        // The exception is caught by hand here because the reason has to be compared as well as
        // the code.
        try {
            runTask(repo->editMessage("c1", "m1", "new"));
            // Reached only when the edit did not throw; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << "no failure for " << c.status;
        } catch (const ChatMessageToolsException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << c.status << c.body;
            // A null reason in the table demands an empty optional, not an empty string.
            EXPECT_EQ(e.reason(), c.reason ? std::optional<QString>(QString::fromLatin1(c.reason)) : std::nullopt) << c.body;
        }
    }
    answer(FakeReply::json(200, R"({"success":true})"));
    runTask(repo->deleteMessage("c1", "m1", ChatMessageDeleteScope::everyone));
    EXPECT_EQ(last().method, QByteArray("DELETE"));
    EXPECT_EQ(last().query, QByteArray("scope=everyone"));
    // Still served by the success reply set before the delete.
    runTask(repo->setReaction("c1", "m1", QStringLiteral("👍")));
    EXPECT_EQ(last().path, QStringLiteral("/api/v1/chat/conversations/c1/messages/m1/reaction"));

    MockChatMessageToolsRepository mock;
    const ChatMessage fwd = runTask(mock.forwardMessage("c1", "m1", "c2"));
    EXPECT_EQ(fwd.id, QStringLiteral("fwd_mock_1"));
    EXPECT_EQ(fwd.seq, 1001);
    EXPECT_TRUE(fwd.forwarded);
}

TEST_F(SideRepositoriesTest, ConversationAdministration) {
    auto repo = std::make_shared<HttpChatConversationAdminRepository>(client);
    const ReplyCase transport[] = {{404, "{}", "admin_unavailable"}, {422, "{}", "admin_rejected"},
                                   {500, "{}", "admin_network_error"}, {0, "", "admin_network_error"}};
    for (const auto& c : transport) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatAdminException>(repo->reportConversation("c1", ConversationReportCategory::fraud, {})), c.code);
    }
    // The same refusal under status 200 gives a different code per operation: admin_rejected for a
    // block, admin_failed for a pin and admin_unavailable for the participant list.
    answer(FakeReply::json(200, R"({"success":false})"));
    EXPECT_EQ(codeOf<ChatAdminException>(repo->blockUser("KX-1")), QStringLiteral("admin_rejected"));
    EXPECT_EQ(codeOf<ChatAdminException>(repo->setConversationPinned("c1", true)), QStringLiteral("admin_failed"));
    EXPECT_EQ(codeOf<ChatAdminException>(repo->fetchParticipants("c1")), QStringLiteral("admin_unavailable"));

    answer(FakeReply::text(200, ""));
    // codeOf yields "ok" when the task ends without the exception, so an empty 200 body counts as
    // a successful archive.
    EXPECT_EQ(codeOf<ChatAdminException>(repo->archiveConversation("c1")), QStringLiteral("ok"));
    EXPECT_FALSE(last().body.size());

    answer(FakeReply::json(200, R"({"success":true})"));
    // A note of only spaces is left out of the body altogether.
    runTask(repo->reportConversation("c1", ConversationReportCategory::abuse, QStringLiteral("   ")));
    EXPECT_EQ(last().body, QByteArray(R"({"category":"ABUSE"})"));
    // This reply carries no muted value, so the result falls back to the requested state: true
    // here, false for the unmute below.
    EXPECT_TRUE(runTask(repo->setConversationMuted("c1", true)));
    EXPECT_EQ(last().body, QByteArray("{}"));
    EXPECT_FALSE(runTask(repo->setConversationMuted("c1", false)));
    EXPECT_EQ(last().body, QByteArray(R"({"unmute":true})"));
    // When the server does state muted, its value wins over the request: asking for true returns
    // false.
    answer(FakeReply::json(200, R"({"success":true,"data":{"muted":false}})"));
    EXPECT_FALSE(runTask(repo->setConversationMuted("c1", true)));

    // Entries that cannot be read are skipped without failing the list. Of the three, the object
    // without public_account_id and the bare number 3 are dropped, which leaves one.
    answer(FakeReply::json(200, R"({"success":true,"data":{"participants":[{"public_account_id":"KX-1"},{"x":1},3]}})"));
    EXPECT_EQ(runTask(repo->fetchParticipants("c1")).size(), 1u);
    // The slash in the id must be sent as %2F, otherwise it would split the id into two path
    // segments.
    runTask(repo->unblockUser(QStringLiteral("KX/2")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/chat/users/KX%2F2/block"));
}

TEST_F(SideRepositoriesTest, DealChatFailuresAndBodies) {
    auto repo = std::make_shared<HttpChatDealRepository>(client);
    // The server code is accepted as error.code, as a plain error string or as a top-level code
    // with padding. An unknown code falls back to the status, so SOMETHING under 404 gives
    // deal_unavailable where CHAT_DEAL_NOT_FOUND gives deal_not_found.
    const ReplyCase cases[] = {
        {404, R"({"error":{"code":"CHAT_DEAL_NOT_FOUND"}})", "deal_not_found"},
        {404, R"({"error":{"code":"SOMETHING"}})", "deal_unavailable"},
        {409, "{}", "deal_rejected"},
        {402, "{}", "deal_active_limit"},
        {502, "{}", "deal_network_error"},
        {400, R"({"error":"CHAT_REVIEW_FORBIDDEN"})", "deal_review_forbidden"},
        {400, R"({"code":" CHAT_DEAL_INVALID_TRANSITION "})", "deal_invalid_transition"},
        {200, R"({"success":false})", "deal_failed"},
        {200, R"({"success":true,"data":{"deal_chat":{"id":5}}})", "deal_failed"},
    };
    for (const auto& c : cases) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatDealException>(repo->fetchDealChat("d1")), c.code) << c.status << c.body;
    }
    // The reply is held back far beyond the 200 ms receive timeout set below, so the request times
    // out and must be reported like a 502.
    answer(FakeReply::json(200, "{}").after(5000));
    HttpOptions quick = apiClientOptions(backend->baseUrl());
    quick.receiveTimeoutMs = 200;
    auto impatient = std::make_shared<HttpChatDealRepository>(buildPlainClient(quick));
    EXPECT_EQ(codeOf<ChatDealException>(impatient->fetchDealChat("d1")), QStringLiteral("deal_network_error"));

    answer(FakeReply::json(200, R"({"success":true,"data":{"item":{"id":"i1","status":"REJECTED"}}})"));
    // A reason is sent only with a rejection and only if text remains after trimming. Blank spaces
    // are dropped here, "why" is dropped from the approval, and " bad " goes out as "bad".
    runTask(repo->reviewDocumentedItem("i1", DocumentedItemReviewDecision::reject, QStringLiteral("   ")));
    EXPECT_EQ(last().body, QByteArray(R"({"decision":"REJECT"})"));
    runTask(repo->reviewDocumentedItem("i1", DocumentedItemReviewDecision::approve, QStringLiteral("why")));
    EXPECT_EQ(last().body, QByteArray(R"({"decision":"APPROVE"})"));
    runTask(repo->reviewDocumentedItem("i1", DocumentedItemReviewDecision::reject, QStringLiteral(" bad ")));
    EXPECT_EQ(last().body, QByteArray(R"({"decision":"REJECT","reason":"bad"})"));
}

TEST(MockChatDealRepositoryTest, TransitionsAndReviews) {
    MockChatDealRepository mock;
    const DocumentedItem own = runTask(mock.documentMessage("deal-2", "m-1"));
    // The item was documented through this same mock, and its own creator may not review it. It
    // therefore stays undecided until the deal is closed below.
    EXPECT_EQ(codeOf<ChatDealException>(mock.reviewDocumentedItem(own.id, DocumentedItemReviewDecision::approve, {})),
              QStringLiteral("deal_review_forbidden"));
    const DocumentedItem reviewed = runTask(mock.reviewDocumentedItem("item-1", DocumentedItemReviewDecision::reject, QStringLiteral(" no ")));
    EXPECT_EQ(reviewed.status, DocumentedItemStatus::rejected);
    EXPECT_EQ(reviewed.rejectionReason, QStringLiteral("no"));
    EXPECT_EQ(reviewed.versionNo, 2);
    // A decision is final: the rejected item can't be approved afterwards.
    EXPECT_EQ(codeOf<ChatDealException>(mock.reviewDocumentedItem("item-1", DocumentedItemReviewDecision::approve, {})),
              QStringLiteral("deal_item_not_pending"));

    // Ending the deal: what still waited for review is cancelled, a decided item keeps its decision.
    runTask(mock.closeDealChat("deal-2"));
    EXPECT_EQ(runTask(mock.fetchDocumentedItem(own.id)).status, DocumentedItemStatus::cancelled);
    EXPECT_EQ(runTask(mock.fetchDocumentedItem(QStringLiteral("item-1"))).status, DocumentedItemStatus::rejected);
    // A closed deal can no longer be completed, but it can be archived, and only once.
    EXPECT_EQ(codeOf<ChatDealException>(mock.completeDealChat("deal-2")), QStringLiteral("deal_invalid_transition"));
    EXPECT_EQ(runTask(mock.archiveDealChat("deal-2")).status, DealChatStatus::archived);
    EXPECT_EQ(codeOf<ChatDealException>(mock.archiveDealChat("deal-2")), QStringLiteral("deal_invalid_transition"));
    EXPECT_EQ(codeOf<ChatDealException>(mock.fetchDealChat("nope")), QStringLiteral("deal_not_found"));
}

TEST_F(SideRepositoriesTest, CallsFailuresAndSessions) {
    auto repo = std::make_shared<HttpChatCallRepository>(client);
    // The server code matches in lower case too, and it separates a blocked user from a busy line,
    // both under 409. In the last row success false outweighs the call present in data.
    const ReplyCase cases[] = {
        {409, R"({"error":{"code":"chat_user_blocked"}})", "call_blocked"},
        {409, "{}", "call_busy"},
        {422, "{}", "call_rejected"},
        {500, "{}", "call_network_error"},
        {503, "{}", "call_not_configured"},
        {404, "{}", "call_unavailable"},
        {200, R"({"success":false,"data":{"call":{"id":"k"}}})", "call_failed"},
    };
    for (const auto& c : cases) {
        answer(replyFor(c));
        EXPECT_EQ(codeOf<ChatCallException>(repo->answerCall("k")), c.code) << c.status << c.body;
    }
    // The livekit credentials are read from beside call. Nested inside it, as in the next reply,
    // they are ignored and the session has none.
    answer(FakeReply::json(200, R"({"data":{"call":{"id":"k","state":"ONGOING"},"livekit":{"url":"wss://lk","token":"t"}}})"));
    const ChatCallSession s = runTask(repo->startCall("c1", ChatCallMedia::video));
    EXPECT_EQ(last().body, QByteArray(R"({"media":"VIDEO"})"));
    // An assertion that stops the test, since the next line dereferences the optional.
    ASSERT_TRUE(s.livekit);
    EXPECT_EQ(s.livekit->token, QStringLiteral("t"));
    answer(FakeReply::json(200, R"({"data":{"call":{"id":"k","livekit":{"url":"wss://lk","token":"t"}}}})"));
    EXPECT_FALSE(runTask(repo->answerCall("k")).livekit);
    // A bare call object without the data wrapper is accepted as well.
    answer(FakeReply::json(200, R"({"id":"k","state":"ENDED"})"));
    EXPECT_EQ(runTask(repo->fetchCall("k")).state, ChatCallState::ended);

    MockChatCallRepository mock;
    const ChatCallSession first = runTask(mock.startCall("c1", ChatCallMedia::audio));
    // An open call blocks a new one both before and after it is answered; only the hangup frees
    // the line, so the last start succeeds.
    EXPECT_EQ(codeOf<ChatCallException>(mock.startCall("c1", ChatCallMedia::audio)), QStringLiteral("call_busy"));
    runTask(mock.answerCall(first.call.id));
    EXPECT_EQ(codeOf<ChatCallException>(mock.startCall("c1", ChatCallMedia::audio)), QStringLiteral("call_busy"));
    EXPECT_EQ(runTask(mock.hangupCall(first.call.id)).endReason, QStringLiteral("hangup"));
    EXPECT_EQ(codeOf<ChatCallException>(mock.startCall("c1", ChatCallMedia::audio)), QStringLiteral("ok"));
    EXPECT_EQ(runTask(mock.listLog()).size(), 3u);
}

}  // namespace
