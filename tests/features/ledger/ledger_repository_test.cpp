/*
 * Checks the ledger repository at its edge with the server: the JSON it builds, the method and
 * path of its operations, and how it reads replies and refusals. Body builders are static and are
 * compared as text without a network, while the operations run against a fake backend whose log is
 * then inspected. Failed calls are caught as exception pointers and handed to the refusal readers
 * that the recording flow relies on. The mock repository is run through the same operations, with
 * its state carried from call to call.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/data/mock_chat_ledger_repository.h"
#include "tests/features/ledger/ledger_test_text.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {


// Each test gets its own server and a repository pointed at it. The server has to start first,
// since its address goes into the client.
class LedgerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_unique<HttpChatLedgerRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
    }
    // Needs at least one request in the log, so call it only after an operation has run.
    const FakeRequest& last() const { return backend->log().last(); }
    QByteArray lastBody() const { return last().body; }
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<HttpChatLedgerRepository> repo;
};

// The smallest successful reply. It is enough where only the outgoing request is under test,
// because missing fields are accepted.
const QByteArray kOk = R"({"success":true,"data":{}})";

// A valid input with no source message, due day or confirmation; a test changes just the fields it
// is about.
ChatLedgerRepository::RecordInput recordInput(QString note) {
    ChatLedgerRepository::RecordInput in;
    in.pageId = QStringLiteral("p1");
    in.amountMinor = 50000;
    in.direction = QStringLiteral("OWES_ME");
    in.note = std::move(note);
    return in;
}

// Comparing the serialized text pins the key order too. The amount travels as a string, and runs
// of spaces, tabs and line breaks in the note become one space with the ends trimmed. A missing
// source message is sent as null, while a missing due day or confirmation leaves its key out.
TEST(LedgerRecordBody, KeyOrderNoteFoldingAndOptionalKeys) {
    ChatLedgerRepository::RecordInput in = recordInput(QStringLiteral("  two \n\t words  "));
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::recordBody(in)),
              R"({"direction":"OWES_ME","amount_minor":"50000","note":"two words","source_message_id":null})");

    // A note of blanks only is empty after trimming, so its key disappears instead of being sent
    // as "".
    in.note = QStringLiteral("   ");
    in.sourceMessageId = QStringLiteral("m-9");
    in.dueOn = QStringLiteral("2025-01-30");
    in.confirmNew = true;
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::recordBody(in)),
              R"({"direction":"OWES_ME","amount_minor":"50000","source_message_id":"m-9","due_on":"2025-01-30","confirm_new":true})");
}

// The limit is 200 UTF-16 units including the ellipsis: 250 letters become 199 letters plus the
// ellipsis.
TEST(LedgerRecordBody, LongNotesEndInAnEllipsisWithoutSplittingASurrogatePair) {
    const QString note = QString(250, u'a');
    const QString sent = HttpChatLedgerRepository::recordBody(recordInput(note)).value(u"note").toString();
    EXPECT_EQ(sent, QString(199, u'a') + QChar(0x2026));

    // A pair straddling unit 199 is dropped whole: no lone high surrogate reaches the server.
    const QString emoji = QString(198, u'a') + u(u"😀") + QString(60, u'b');
    // The 198 letters fill units 0 to 197 and the emoji takes 198 and 199. Keeping 199 units would
    // leave its first half alone at the end, so the cut moves back to 198 and the result is 199
    // units long.
    const QString cut = HttpChatLedgerRepository::recordBody(recordInput(emoji)).value(u"note").toString();
    EXPECT_EQ(cut, QString(198, u'a') + QChar(0x2026));
    // The unit just before the ellipsis, where half a pair would show up.
    EXPECT_FALSE(cut[cut.size() - 2].isHighSurrogate());

    // Exactly 200 units are sent as they are.
    const QString exact = QString(200, u'c');
    EXPECT_EQ(HttpChatLedgerRepository::recordBody(recordInput(exact)).value(u"note").toString(), exact);
}

// Blank text is not treated alike everywhere: strike and the single-line rejection leave the key
// out, but rejecting within a request keeps reason as an empty string beside the line id.
// Approving without a message still sends an empty object.
TEST(LedgerRecordBody, SmallBodies) {
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::strikeBody(QStringLiteral("  "))), R"({"immediate":true})");
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::strikeBody(QStringLiteral(" paid "))),
              R"({"note":"paid","immediate":true})");
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::rejectLineBody(QStringLiteral(" \t"))), "{}");
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::rejectBody(QStringLiteral("l1"), QStringLiteral(" "))),
              R"({"line_id":"l1","reason":""})");
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::approveLineBody(std::nullopt)), "{}");
    EXPECT_EQ(json::serialize(HttpChatLedgerRepository::approveLineBody(QStringLiteral("m1"))),
              R"({"confirm_message_id":"m1"})");
}

// A table of calls with the exact request each must produce. The target includes the query string,
// so the excerpt range is checked in it as well.
TEST_F(LedgerBackendTest, EveryOperationUsesItsMethodPathAndBody) {
    // One reply serves any path, so a wrong path is not hidden behind a failed call; it shows up
    // in the comparison of the targets.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, kOk); });
    struct Step {
        std::function<void()> run;
        const char* method;
        const char* target;  // as on the request line
        const char* body;    // nullptr: no body at all
    };
    const Step steps[] = {
        {[&] { runTask(repo->overview(QStringLiteral("c1"))); }, "GET", "/api/v1/chat/conversations/c1/ledger", nullptr},
        {[&] { runTask(repo->page(QStringLiteral("p1"))); }, "GET", "/api/v1/chat/ledger/pages/p1", nullptr},
        {[&] { runTask(repo->request(QStringLiteral("r1"))); }, "GET", "/api/v1/chat/ledger/requests/r1", nullptr},
        {[&] { runTask(repo->createPage(QStringLiteral("c1"), QStringLiteral("USD"), QStringLiteral("  Rent "))); },
         "POST", "/api/v1/chat/conversations/c1/ledger/pages", R"({"title":"Rent","currency":"USD"})"},
        {[&] { runTask(repo->setDefault(QStringLiteral("c1"), QStringLiteral("p1"))); }, "PUT",
         "/api/v1/chat/conversations/c1/ledger/default", R"({"page_id":"p1"})"},
        {[&] { runTask(repo->deletePage(QStringLiteral("p1"))); }, "DELETE", "/api/v1/chat/ledger/pages/p1", nullptr},
        {[&] { runTask(repo->deleteLine(QStringLiteral("p1"), QStringLiteral("l1"))); }, "DELETE",
         "/api/v1/chat/ledger/pages/p1/lines/l1", nullptr},
        {[&] { runTask(repo->strike(QStringLiteral("p1"), QStringLiteral("l1"), QString())); }, "POST",
         "/api/v1/chat/ledger/pages/p1/lines/l1/strike", R"({"immediate":true})"},
        {[&] { runTask(repo->approveLine(QStringLiteral("l1"), std::nullopt)); }, "POST",
         "/api/v1/chat/ledger/lines/l1/approve", "{}"},
        {[&] { runTask(repo->rejectLine(QStringLiteral("l1"), QStringLiteral("no"))); }, "POST",
         "/api/v1/chat/ledger/lines/l1/reject", R"({"reason":"no"})"},
        {[&] { runTask(repo->approve(QStringLiteral("r1"))); }, "POST", "/api/v1/chat/ledger/requests/r1/approve", nullptr},
        {[&] { runTask(repo->reject(QStringLiteral("r1"), QStringLiteral("l1"), QStringLiteral(" x "))); }, "POST",
         "/api/v1/chat/ledger/requests/r1/reject", R"({"line_id":"l1","reason":"x"})"},
        {[&] { runTask(repo->cancel(QStringLiteral("r1"))); }, "POST", "/api/v1/chat/ledger/requests/r1/cancel", nullptr},
        {[&] { runTask(repo->settle(QStringLiteral("p1"))); }, "POST", "/api/v1/chat/ledger/pages/p1/settle", nullptr},
        {[&] { runTask(repo->cancelSettle(QStringLiteral("p1"))); }, "POST", "/api/v1/chat/ledger/pages/p1/settle/cancel",
         nullptr},
        {[&] { runTask(repo->proofFiles(QStringLiteral("p1"))); }, "GET", "/api/v1/chat/ledger/pages/p1/proof-files", nullptr},
        {[&] { runTask(repo->issueProof(QStringLiteral("p1"))); }, "POST", "/api/v1/chat/ledger/pages/p1/proof-files", nullptr},
        {[&] { runTask(repo->excerptPreview(QStringLiteral("c1"), QStringLiteral("m1"), QStringLiteral("m9"))); }, "GET",
         "/api/v1/chat/conversations/c1/excerpt-preview?from=m1&to=m9", nullptr},
        {[&] {
             // The arguments are not in the order of the body: the second is the first message,
             // the third the source conversation and the fourth the last message. All are strings,
             // so swapping two would still compile.
             runTask(repo->addExcerpt(QStringLiteral("d1"), QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("m9")));
         },
         "POST", "/api/v1/chat/deal-chats/d1/excerpts",
         R"({"source_conversation_id":"c1","from_message_id":"m1","to_message_id":"m9"})"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.target);
        s.run();
        EXPECT_EQ(last().method, QByteArray(s.method));
        EXPECT_EQ(last().target, QByteArray(s.target));
        // No expected body means zero bytes, so an operation that began to send {} would fail
        // here.
        EXPECT_EQ(last().body, s.body ? QByteArray(s.body) : QByteArray());
    }
}

// Slashes, the question mark and the equals sign are percent-encoded, so an id cannot add path
// segments or a query, and the request stays under the pages path. Dots are left as they are,
// which is why an id made only of dots needs its own rule further down.
TEST_F(LedgerBackendTest, IdsAreEncodedAsOneSegment) {
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, kOk); });
    runTask(repo->page(QStringLiteral("../../wallet/withdraw?x=1")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/chat/ledger/pages/..%2F..%2Fwallet%2Fwithdraw%3Fx%3D1"));
}

TEST_F(LedgerBackendTest, RepliesWithoutADataObjectGiveDefaultsAndProofIsPlainText) {
    backend->on("GET", "/api/v1/chat/conversations/c1/ledger", FakeReply::json(200, R"({"success":true,"data":[1]})"));
    // The reply's data is an array where an object is expected. The call does not throw; it
    // returns a ledger that is disabled and has no pages.
    const ChatLedgerDto d = runTask(repo->overview(QStringLiteral("c1")));
    EXPECT_FALSE(d.ledgerEnabled);
    EXPECT_TRUE(d.pages.empty());

    // A proof comes back as the raw text of the reply, not wrapped in JSON, and an empty reply
    // gives an empty string instead of an error.
    backend->on("GET", "/api/v1/chat/ledger/pages/p1/proof-files/f1",
                FakeReply::text(200, "<html><b>proof</b></html>", "text/html"));
    EXPECT_EQ(runTask(repo->proofHtml(QStringLiteral("p1"), QStringLiteral("f1"))), QStringLiteral("<html><b>proof</b></html>"));
    backend->on("GET", "/api/v1/chat/ledger/pages/p1/proof-files/f2", FakeReply::text(200, ""));
    EXPECT_EQ(runTask(repo->proofHtml(QStringLiteral("p1"), QStringLiteral("f2"))), QString());
}

// Runs the task and returns what it threw, or nullptr if it succeeded. The exception pointer keeps
// the failure alive after the catch block, so several readers can look at the same one.
std::exception_ptr failureOf(QCoro::Task<ChatLedgerLineDto> task) {
    try {
        runTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST_F(LedgerBackendTest, RefusalReadersOverRealReplies) {
    // The code field has extra words after the code, and the reader returns only the leading code.
    // The line id sits under meta here, a second place for details besides the details key.
    backend->queue("POST", "/api/v1/chat/ledger/pages/p1/record",
                   FakeReply::json(409, R"({"success":false,"error":{"code":"CHAT_LEDGER_SIMILAR_LINE and more","meta":{"lineId":"l7"}}})"));
    const std::exception_ptr similar = failureOf(repo->record(recordInput(QString())));
    EXPECT_EQ(ledgerRefusalCode(similar), QStringLiteral("CHAT_LEDGER_SIMILAR_LINE"));
    EXPECT_EQ(ledgerRefusalDetails(similar).value(u"lineId").toString(), QStringLiteral("l7"));
    EXPECT_FALSE(ledgerPromptCancelled(similar));

    // Here details is a number and not an object, so the reader falls back to the whole error
    // object and finds lineId there.
    backend->queue("POST", "/api/v1/chat/ledger/pages/p1/record",
                   FakeReply::json(409, R"({"success":false,"error":{"code":"X","lineId":"l8","details":5}})"));
    const std::exception_ptr whole = failureOf(repo->record(recordInput(QString())));
    EXPECT_EQ(ledgerRefusalDetails(whole).value(u"lineId").toString(), QStringLiteral("l8"));

    // The closed prompt is recognised by the body's own code and by the one inside error.
    backend->queue("POST", "/api/v1/chat/ledger/pages/p1/record",
                   FakeReply::json(428, R"({"code":"ACTION_AUTHORIZATION_CANCELLED"})"));
    const std::exception_ptr own = failureOf(repo->record(recordInput(QString())));
    EXPECT_TRUE(ledgerPromptCancelled(own));
    // The refusal code is read from the error object only. A code at the top level marks the
    // prompt as closed but is not reported as a ledger refusal.
    EXPECT_FALSE(ledgerRefusalCode(own).has_value());
    backend->queue("POST", "/api/v1/chat/ledger/pages/p1/record",
                   FakeReply::json(428, R"({"success":false,"error":{"code":"ACTION_AUTHORIZATION_CANCELLED"}})"));
    EXPECT_TRUE(ledgerPromptCancelled(failureOf(repo->record(recordInput(QString())))));

    // With a body that is not JSON, the readers return nothing, an empty object and false, and
    // they do not throw themselves.
    backend->queue("POST", "/api/v1/chat/ledger/pages/p1/record", FakeReply::text(500, "oops"));
    const std::exception_ptr plain = failureOf(repo->record(recordInput(QString())));
    EXPECT_FALSE(ledgerRefusalCode(plain).has_value());
    EXPECT_TRUE(ledgerRefusalDetails(plain).isEmpty());
    EXPECT_FALSE(ledgerPromptCancelled(plain));
    // An exception that is no HTTP failure at all must also be accepted and answered with false.
    EXPECT_FALSE(ledgerPromptCancelled(std::make_exception_ptr(std::runtime_error("x"))));
}

// This failure is made on the client by the interceptor and not read from a server reply. It must
// be recognised like the server's version, or closing the prompt would be handled as an ordinary
// error.
TEST(LedgerRefusals, TheMoneyExitPromptsOwnCancellationCountsAsClosed) {
    HttpRequest req;
    req.method = "POST";
    req.path = QStringLiteral("/api/v1/chat/ledger/pages/p1/settle");
    const HttpFailure f = MoneyExitInterceptor::cancelledFailure(req, QUrl(QStringLiteral("https://api.example/")));
    EXPECT_TRUE(ledgerPromptCancelled(std::make_exception_ptr(f)));
}

// Walks one page through its life in a single mock: two lines recorded, the incoming request
// approved, the page settled. Each step depends on the state left by the one before, so their
// order matters.
TEST(LedgerMockRepository, RecordApproveAndSettleAPage) {
    MockChatLedgerRepository repo;
    const ChatLedgerDto before = runTask(repo.overview(QStringLiteral("conv-1")));
    ASSERT_TRUE(before.ledgerEnabled);
    // The request's id is used further down, so the test stops here if the mock does not start
    // with exactly one.
    ASSERT_EQ(before.incomingRequests.size(), 1u);

    ChatLedgerRepository::RecordInput in = recordInput(QStringLiteral("cable"));
    in.pageId = QStringLiteral("lp-1");
    in.amountMinor = 30000;
    const ChatLedgerLineDto line = runTask(repo.record(in));
    EXPECT_EQ(line.status, QStringLiteral("PENDING"));
    // The same amount again is questioned, unless confirmed as new.
    EXPECT_THROW(runTask(repo.record(in)), HttpFailure);
    // The same input passes once confirmNew is set, which adds a second line of 300.00.
    in.confirmNew = true;
    runTask(repo.record(in));

    const ChatLedgerRequestDto approved = runTask(repo.approve(before.incomingRequests[0].id));
    EXPECT_EQ(approved.status, QStringLiteral("APPROVED"));

    ChatLedgerPageDto page = runTask(repo.page(QStringLiteral("lp-1")));
    // The sum is 1100.00 minus 120.00, so 980.00, held as the string 98000 in minor units. Both
    // amounts of 300 recorded above are in it once the request has been approved.
    EXPECT_EQ(page.approvedCount, 4);
    // 500 + 300 + 300 owed to me, 120 I owe.
    EXPECT_EQ(page.openBalanceMinor, QStringLiteral("98000"));
    ASSERT_TRUE(page.canSettle);
    runTask(repo.settle(page.id));
    // The page in hand was read before settling and does not change by itself, so it has to be
    // fetched again.
    page = runTask(repo.page(page.id));
    EXPECT_TRUE(page.settledAt.has_value());
}

// Dot segments never reach a ledger path: pages, lines, requests, proof files.
TEST_F(LedgerBackendTest, DotSegmentIdsAreRefusedUnsent) {
    // The backend would answer any request with success, so a failure below can only arise on the
    // client's side.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, kOk); });
    // Generic because the operations return tasks of different types. It reports only whether
    // something was thrown, not what.
    const auto fails = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (...) {
            return true;
        }
        return false;
    };
    // Percent-encoding does not change dots, and URL handling resolves "." and ".." as path steps,
    // so an id that is exactly one of these has to be refused, not encoded.
    for (const char* bad : {"..", "."}) {
        const QString id = QString::fromLatin1(bad);
        SCOPED_TRACE(bad);
        EXPECT_TRUE(fails(repo->page(id)));
        EXPECT_TRUE(fails(repo->overview(id)));
        EXPECT_TRUE(fails(repo->request(id)));
        EXPECT_TRUE(fails(repo->deleteLine(QStringLiteral("p1"), id)));
        EXPECT_TRUE(fails(repo->proofHtml(QStringLiteral("p1"), id)));
        // The id is tried in both positions of this call, since the page and the file each form a
        // path segment.
        EXPECT_TRUE(fails(repo->proofHtml(id, QStringLiteral("f1"))));
    }
    // Proves that the refusals came before sending: not one request was logged.
    EXPECT_TRUE(backend->log().isEmpty());
}

// Approving the request's lines one by one decides the request: the page asks for no review.
TEST(LedgerMockRepository, ARequestWhoseLinesAreAllDecidedIsNoLongerPending) {
    MockChatLedgerRepository repo;
    ChatLedgerPageDto page = runTask(repo.page(QStringLiteral("lp-1")));
    // The starting state must hold a pending request, or the checks after the loop would pass
    // without showing anything.
    ASSERT_TRUE(page.pendingRequest.has_value());
    // The loop walks the page as it was read before the first approval; the approvals change the
    // repository and not this copy, so the list stays steady while it is walked.
    for (const ChatLedgerLineDto& l : page.lines)
        if (l.needsMyApproval) runTask(repo.approveLine(l.id, std::nullopt));
    page = runTask(repo.page(QStringLiteral("lp-1")));
    EXPECT_FALSE(page.pendingRequest.has_value());
    EXPECT_EQ(page.waitingMyApproval, 0);
    // The overview has to agree with the page, so the decided request must leave the incoming list
    // too.
    EXPECT_TRUE(runTask(repo.overview(QStringLiteral("conv-1"))).incomingRequests.empty());
}

}  // namespace
