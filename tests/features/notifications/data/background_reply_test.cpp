/*
 * Sends a chat reply through sendChatReplyFromNotification against a fake HTTP backend and checks
 * both the result and the tokens left in storage. ReplyRig builds the backend, client, storage and
 * lock afresh for each test. A test first writes tokens and scripts the answers, then sends.
 */
#include <gtest/gtest.h>

#include "app/core/network/async_completion.h"
#include "app/core/network/dio_client.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/storage/session_storage.h"
#include "app/features/notifications/data/background_reply.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {
// The members build on one another in the order of declaration: the client needs the backend's
// address, and the storage needs the store.
struct ReplyRig {
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    std::shared_ptr<HttpClient> client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<SessionStorage> storage = createSessionStorage(store);
    std::shared_ptr<net::AsyncMutex> gate = std::make_shared<net::AsyncMutex>();
    ChatReplySendResult send(const char* text = "hi") {
        // The conversation id holds a slash on purpose: it must travel as part of the id and not
        // split the path.
        return runTask(sendChatReplyFromNotification(QStringLiteral("c/1"), client, storage, QString::fromLatin1(text), gate));
    }
};
// The fake backend matches the decoded path.
const QString kReplyPath = QStringLiteral("/api/v1/chat/conversations/c/1/messages");
}  // namespace

TEST(BackgroundReplyTest, RefreshesOnceAfterA401AndStoresBothTokens) {
    ReplyRig rig;
    runTask(rig.storage->writeTokens(QStringLiteral("old"), QStringLiteral("r-old")));
    // The order of the checks counts. Refresh is answered before the token is looked at, and the
    // read mark fails even with the new token. Any other request gets 401 unless it carries "new".
    rig.backend->fallback([](const FakeRequest& r) {
        if (r.path == QStringLiteral("/api/v1/auth/refresh"))
            return FakeReply::json(200, R"({"success":true,"data":{"access_token":"new","refresh_token":"r-new"}})");
        if (r.path.endsWith(QStringLiteral("/read"))) return FakeReply::json(500, "{}");
        if (r.header("Authorization") == QByteArray("Bearer new")) return FakeReply::text(201, "ok");
        return FakeReply::json(401, "{}");
    });
    EXPECT_EQ(rig.send(), ChatReplySendResult::sent);  // a failed read mark and a non-JSON body still count as sent
    // One post with the old token, refused with 401, and one repeat with the new token.
    EXPECT_EQ(rig.backend->count("POST", kReplyPath), 2);
    EXPECT_EQ(runTask(rig.storage->readToken()), QStringLiteral("new"));
    EXPECT_EQ(runTask(rig.storage->readRefreshToken()), QStringLiteral("r-new"));
}

TEST(BackgroundReplyTest, FailuresLeaveTheTokensAsTheyWere) {
    ReplyRig rig;
    EXPECT_EQ(rig.send(), ChatReplySendResult::failed);  // no stored token: nothing sent
    // Without a token not even a refresh is tried, so the log stays empty.
    EXPECT_TRUE(rig.backend->log().isEmpty());
    runTask(rig.storage->writeTokens(QStringLiteral("old"), QStringLiteral("r-old")));
    rig.backend->on("POST", kReplyPath, FakeReply::json(401, "{}"));
    // The body holds usable tokens, but the status is 201 where the test above has 200. The old
    // refresh token must still be in storage afterwards.
    rig.backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(201, R"({"success":true,"data":{"access_token":"n","refresh_token":"m"}})"));
    EXPECT_EQ(rig.send(), ChatReplySendResult::failed);
    EXPECT_EQ(runTask(rig.storage->readRefreshToken()), QStringLiteral("r-old"));
    // A 200 is not enough by itself: a JSON body that says success is false makes the reply
    // failed.
    rig.backend->on("POST", kReplyPath, FakeReply::json(200, R"({"success":false})"));
    EXPECT_EQ(rig.send(), ChatReplySendResult::failed);
}
