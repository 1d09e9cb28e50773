/*
 * Pins down the custody data layer: how JSON becomes custody records, how requests are built, how
 * HTTP failures become error codes, and which repository each environment gets. The reader,
 * request and error map tests call the parsing and mapping functions directly with small tables.
 * The HTTP tests send real requests through `HttpCustodyRepository` to a fake backend and check
 * the result or the request it logged. Failures are compared as text through `custodyCodeOf`,
 * which runs a task to its end and turns the outcome into one string.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "app/features/contracts/data/custody_repository_provider.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

json::Value custodyJson(const char* text) { return json::parse(QByteArray(text)).value; }

// Turns each outcome into a string, so one comparison covers them all: the custody code, "other:"
// plus the message for a different standard exception, or "(none)" when the task succeeds. A wrong
// outcome then shows up in the failure text instead of ending the test with an exception.
template <class T>
QString custodyCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const CustodyException& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QStringLiteral("other:") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("(none)");
}

// Builds the client with a token already in storage, so requests carry an Authorization header
// without a login step. The refresher gets a plain client of its own but shares the same storage.
std::shared_ptr<HttpClient> custodyClientFor(const QString& baseUrl) {
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->token = QStringLiteral("session-token-1");
    auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(baseUrl)), storage);
    return buildDioClient(apiClientOptions(baseUrl), std::make_shared<ForcedLogoutSignal>(), [] {}, storage, refresher,
                          [] { return MoneyExitAuthorizer(); }, nullptr);
}

}  // namespace

TEST(CustodyReaders, StateWireTable) {
    struct Case {
        const char* json;
        CustodyState state;
    };
    // The quotes inside the raw strings belong to the JSON, so those rows are JSON strings, while
    // 7, null and true are other JSON types. Outer spaces and letter case are ignored, but an
    // inner space is not: "with agent" stays unknown. "return" is unknown too, since the state's
    // text is "returned"; "return" is the wire text of an incident report type.
    const Case cases[] = {
        {R"("at_corvel")", CustodyState::atCorvel},
        {R"("with_supervisor")", CustodyState::withSupervisor},
        {R"(" With_Agent ")", CustodyState::withAgent},
        {R"("WITH_MARKETER")", CustodyState::withMarketer},
        {R"("with_rep")", CustodyState::withRep},
        {R"("reserved_for_customer")", CustodyState::reservedForCustomer},
        {R"("delivered_to_customer")", CustodyState::deliveredToCustomer},
        {R"("activated")", CustodyState::activated},
        {R"("damaged")", CustodyState::damaged},
        {R"("lost")", CustodyState::lost},
        {R"("returned")", CustodyState::returned},
        {R"("with agent")", CustodyState::unknown},
        {R"("")", CustodyState::unknown},
        {R"("return")", CustodyState::unknown},
        {"7", CustodyState::unknown},
        {"null", CustodyState::unknown},
        {"true", CustodyState::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(custodyStateFromWire(custodyJson(c.json)), c.state);
    }
    // The table's order is the enumeration's, and every known state reads back from its own text.
    for (int i = 0; i < int(CustodyState::unknown); ++i) {
        // The loop counts from 0 up to `unknown`, so it relies on `unknown` being the last
        // enumerator and on the values having no gaps. A state added after `unknown` would not be
        // covered.
        const auto state = CustodyState(i);
        EXPECT_EQ(custodyStateFromWire(json::Value(custodyStateToWire(state))), state) << i;
    }
    // `unknown` has no wire text of its own, and the empty text reads back as `unknown`.
    EXPECT_TRUE(custodyStateToWire(CustodyState::unknown).isEmpty());
}

TEST(CustodyReaders, ListsDropUnreadableEntriesAndKeepOrder) {
    // An entry is kept only when it has a usable id. Of these six, the numeric id 42, the blank id
    // and the bare string are dropped. The entry with id 7 survives because its snake_case id is a
    // proper string, and L-3 survives although it has no state. That leaves L-1, L-2 and L-3.
    const std::vector<CustodyLine> lines = CustodyLine::listFromJson(custodyJson(R"([
        {"inventoryId": "L-1", "currentState": "with_agent", "updatedAt": " 2026-01-02 "},
        {"inventoryId": 42, "currentState": "with_agent"},
        {"inventoryId": "   "},
        "junk",
        {"inventoryId": 7, "inventory_id": "L-2", "current_state": "lost"},
        {"inventory_id": "L-3"}
    ])"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].inventoryId, QStringLiteral("L-1"));
    EXPECT_EQ(lines[0].updatedAt, QStringLiteral("2026-01-02"));
    // A camelCase value of the wrong type gives way to the snake_case one.
    EXPECT_EQ(lines[1].inventoryId, QStringLiteral("L-2"));
    EXPECT_EQ(lines[1].currentState, CustodyState::lost);
    EXPECT_EQ(lines[2].currentState, CustodyState::unknown);
    EXPECT_FALSE(lines[2].updatedAt);
    // An object where a list is expected gives an empty list here and no exception. The HTTP
    // repository is stricter and reports the same shape as malformed.
    EXPECT_TRUE(CustodyLine::listFromJson(custodyJson(R"({"inventoryId":"L-1"})")).empty());

    const std::vector<CustodyMovement> moves = CustodyMovement::listFromJson(custodyJson(R"([
        {"id": "m2", "to_state": "lost", "reason": "  "},
        {"movementType": "transfer", "toState": "with_agent"},
        {"id": "m1", "movement_type": "intake", "toState": null, "to_state": "at_corvel", "createdAt": "t0"}
    ])"));
    // The second movement has no id and is dropped. A missing movement type does not drop an
    // entry; it reads as "unknown", and a blank reason reads as no reason.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].movementType, QStringLiteral("unknown"));
    EXPECT_EQ(moves[0].toState, CustodyState::lost);
    EXPECT_FALSE(moves[0].reason);
    EXPECT_EQ(moves[1].movementType, QStringLiteral("intake"));
    // A null under the camelCase key falls back to the snake_case one.
    EXPECT_EQ(moves[1].toState, CustodyState::atCorvel);

    const std::vector<CustodyHandoff> handoffs = CustodyHandoff::listFromJson(custodyJson(R"([
        {"id": "h1", "inventoryId": "LINE77810", "toState": "", "to_state": "with_agent", "fromHolderType": "supervisor",
         "leg": "supervisor_agent", "status": "pending"},
        {"id": "h2"},
        {"inventory_id": "L-9"},
        {"id": "h3", "inventory_id": "L-9", "from_holder_type": "agent", "created_at": "t1"}
    ])"));
    // A handoff needs both its own id and an inventory id: h2 lacks the second and the next entry
    // lacks the first, so h1 and h3 remain.
    ASSERT_EQ(handoffs.size(), 2u);
    // An empty text is present, so it does not fall back to "to_state".
    EXPECT_EQ(handoffs[0].toState, CustodyState::unknown);
    EXPECT_EQ(handoffs[0].shortReference(), QStringLiteral("LINE77810"));
    EXPECT_EQ(handoffs[1].fromHolderType, QStringLiteral("agent"));
    EXPECT_EQ(handoffs[1].createdAt, QStringLiteral("t1"));
}

// The line sits under the "state" key and is required, while the movements may be missing and then
// read as an empty list.
TEST(CustodyReaders, HistoryNeedsItsLine) {
    const CustodyLineHistory h = CustodyLineHistory::fromJson(custodyJson(R"({"state":{"inventory_id":"L-1","currentState":"activated"}})").toObject());
    EXPECT_EQ(h.line.inventoryId, QStringLiteral("L-1"));
    EXPECT_EQ(h.line.currentState, CustodyState::activated);
    EXPECT_TRUE(h.movements.empty());
    // Three ways to lack a line: a state object without an id, a state that is not an object, and
    // no state at all.
    for (const char* bad : {R"({"state":{"currentState":"activated"}})", R"({"state":"L-1"})", R"({"movements":[]})"}) {
        SCOPED_TRACE(bad);
        try {
            CustodyLineHistory::fromJson(custodyJson(bad).toObject());
            // Reached only when `fromJson` returns normally, so a missing exception fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "read a history without a line";
        } catch (const CustodyException& e) {
            EXPECT_EQ(e.code(), QStringLiteral("malformed_response"));
            EXPECT_STREQ(e.what(), "CustodyException(malformed_response)");
        }
    }
}

// After trimming, a reference of up to 12 units is kept whole. A longer one becomes its first 4
// units, an ellipsis and its last 6: the 13 units of LINE778101234 lose the middle 778 and give
// LINE…101234.
TEST(CustodyReaders, ShortReferenceBoundary) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // The last row has 14 units: a, six emoji of two units each, and b. The first 4 units would
    // end halfway through the second emoji, so the head shrinks to a and one emoji. The last 6
    // would begin halfway through the fourth, so the tail shrinks to two emoji and b.
    const Case cases[] = {
        {u"LINE77810123", u"LINE77810123"},
        {u"LINE778101234", u"LINE…101234"},
        {u"  LINE77810123  ", u"LINE77810123"},
        {u" LINE778101234\t", u"LINE…101234"},
        {u"", u""},
        // Lengths are UTF-16 code units: six emoji are twelve units, kept whole; a cut
        // never splits one.
        {u"😀😀😀😀😀😀", u"😀😀😀😀😀😀"},
        {u"a😀😀😀😀😀😀b", u"a😀…😀😀b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(custodyShortReference(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

TEST(CustodyRequests, IncidentBody) {
    struct Case {
        IncidentReportType type;
        const char* description;
        const char* body;
    };
    // The description is trimmed, and when nothing remains the key is left out instead of being
    // sent empty. The `returned` type is written as "return".
    const Case cases[] = {
        {IncidentReportType::damage, "  cracked  ", R"({"inventoryId":"L-1","reportType":"damage","description":"cracked"})"},
        {IncidentReportType::loss, "   ", R"({"inventoryId":"L-1","reportType":"loss"})"},
        {IncidentReportType::returned, "", R"({"inventoryId":"L-1","reportType":"return"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const NewIncidentInput in{c.type, QString::fromUtf8(c.description)};
        // The serialized bytes are compared, so the order of the keys and the absence of spaces
        // are checked along with the values.
        EXPECT_EQ(json::serialize(json::Value(in.toRequestBody(QStringLiteral("L-1")))), QByteArray(c.body));
    }
}

// The code depends on whether a reply came and on its status. No reply and 5xx give the network
// error; 401, 403 and 422 have codes of their own; the other 4xx rows give the temporary error.
// For 404 the caller supplies the code, so one status can mean different things to different
// operations.
TEST(CustodyErrorMap, StatusOnlyWithPerOperationNotFound) {
    struct Case {
        HttpFailure::Kind kind;
        int status;  // 0: no reply
        const char* code;
        const char* notFoundCode;
    };
    const char* nf = "custody_not_found";
    const char* na = "custody_not_authorized";
    const Case cases[] = {
        {HttpFailure::Kind::ConnectTimeout, 0, "custody_network_error", nf},
        {HttpFailure::Kind::SendTimeout, 0, "custody_network_error", nf},
        {HttpFailure::Kind::ReceiveTimeout, 0, "custody_network_error", nf},
        {HttpFailure::Kind::ConnectionError, 0, "custody_network_error", nf},
        {HttpFailure::Kind::Cancelled, 0, "custody_network_error", nf},
        {HttpFailure::Kind::Unknown, 0, "custody_network_error", nf},
        {HttpFailure::Kind::BadResponse, 401, "session_required", nf},
        {HttpFailure::Kind::BadResponse, 403, "custody_not_authorized", nf},
        {HttpFailure::Kind::BadResponse, 404, "custody_not_found", nf},
        {HttpFailure::Kind::BadResponse, 404, "custody_not_authorized", na},
        {HttpFailure::Kind::BadResponse, 422, "custody_invalid", nf},
        {HttpFailure::Kind::BadResponse, 400, "custody_temporary_error", nf},
        {HttpFailure::Kind::BadResponse, 409, "custody_temporary_error", nf},
        {HttpFailure::Kind::BadResponse, 428, "custody_temporary_error", nf},
        {HttpFailure::Kind::BadResponse, 429, "custody_temporary_error", nf},
        {HttpFailure::Kind::BadResponse, 500, "custody_network_error", nf},
        {HttpFailure::Kind::BadResponse, 503, "custody_network_error", nf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(c.status));
        std::optional<HttpResponse> reply;
        // Status 0 leaves `reply` empty, which is how a timeout, a cancelled request or a lost
        // connection looks to the mapper.
        if (c.status) {
            reply.emplace();
            reply->status = c.status;
            // The body's own code is never read.
            reply->body = custodyJson(R"({"success":false,"error":{"code":"custody_not_found"},"code":"session_required"})");
        }
        EXPECT_EQ(custodyFailureCode(HttpFailure(c.kind, {}, reply, {}), QString::fromLatin1(c.notFoundCode)), QString::fromLatin1(c.code));
    }
}

// Each test gets its own backend and repository, so neither scripted replies nor logged requests
// carry over from one test to another.
class CustodyHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be running first, because the client is built from its base URL.
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpCustodyRepository>(custodyClientFor(backend->baseUrl()));
    }
    // Valid only after a request has reached the backend; with an empty log there is no last
    // element to refer to.
    const FakeRequest& last() const { return backend->log().back(); }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpCustodyRepository> repo;
};

TEST_F(CustodyHttpTest, ReadsCheckTheEnvelope) {
    // A reply counts only when "success" is the boolean true and "data" has the expected type.
    // Inside a good envelope an unreadable entry is merely dropped, so the entry with id 5
    // disappears and two lines remain.
    backend->on("GET", "/api/v1/me/custody/inventory",
                FakeReply::json(200, R"({"success":true,"data":[{"inventoryId":"L-1"},{"inventoryId":5},{"inventory_id":"L-2"}]})"));
    const std::vector<CustodyLine> lines = runTask(repo->fetchMyInventory());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].inventoryId, QStringLiteral("L-2"));
    EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer session-token-1"));

    // In turn: data that is an object, success given as text, success missing, and a bare array
    // with no envelope. Reading any of these as an empty list would hide a broken reply from the
    // user.
    for (const char* bad : {R"({"success":true,"data":{"inventoryId":"L-1"}})", R"({"success":"true","data":[]})", R"({"data":[]})",
                            R"([{"inventoryId":"L-1"}])"}) {
        SCOPED_TRACE(bad);
        backend->on("GET", "/api/v1/me/custody/inventory", FakeReply::json(200, bad));
        EXPECT_EQ(custodyCodeOf(repo->fetchMyInventory()), QStringLiteral("malformed_response"));
    }
    backend->on("GET", "/api/v1/me/custody/handoffs", FakeReply::json(200, R"({"success":true,"data":{}})"));
    EXPECT_EQ(custodyCodeOf(repo->fetchPendingHandoffs()), QStringLiteral("malformed_response"));

    // The route is registered with a plain space, while `target` holds the path as it was sent,
    // with the space encoded as %20.
    backend->on("GET", "/api/v1/me/custody/lines/L 1",
                FakeReply::json(200, R"({"success":true,"data":{"state":{"inventoryId":"L 1"},"movements":[{"id":"m1"},{"id":3}]}})"));
    const CustodyLineHistory h = runTask(repo->fetchLineHistory(QStringLiteral("L 1")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/me/custody/lines/L%201"));
    EXPECT_EQ(h.movements.size(), 1u);
    // The line's id is read from "inventoryId" or "inventory_id"; a plain "id" does not count, so
    // this history has no line and is malformed.
    backend->on("GET", "/api/v1/me/custody/lines/L 1", FakeReply::json(200, R"({"success":true,"data":{"state":{"id":"L 1"}}})"));
    EXPECT_EQ(custodyCodeOf(repo->fetchLineHistory(QStringLiteral("L 1"))), QStringLiteral("malformed_response"));
    backend->on("GET", "/api/v1/me/custody/lines/L 1", FakeReply::json(200, R"({"success":true,"data":[]})"));
    EXPECT_EQ(custodyCodeOf(repo->fetchLineHistory(QStringLiteral("L 1"))), QStringLiteral("malformed_response"));
}

TEST_F(CustodyHttpTest, FailuresByOperation) {
    // The fallback answers requests that have no route of their own, so one reply serves all five
    // operations. The same 404 means "not authorized" for the two list reads and "not found" for
    // the three calls that name a line or a handoff.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(404, R"({"success":false,"error":{"code":"NOPE"}})"); });
    EXPECT_EQ(custodyCodeOf(repo->fetchMyInventory()), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(repo->fetchPendingHandoffs()), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(repo->fetchLineHistory(QStringLiteral("L-1"))), QStringLiteral("custody_not_found"));
    EXPECT_EQ(custodyCodeOf(repo->receiveHandoff(QStringLiteral("h-1"))), QStringLiteral("custody_not_found"));
    EXPECT_EQ(custodyCodeOf(repo->fileIncident(QStringLiteral("L-1"), NewIncidentInput{})), QStringLiteral("custody_not_found"));
    backend->fallback([](const FakeRequest&) { return FakeReply::json(409, "{}"); });
    EXPECT_EQ(custodyCodeOf(repo->fetchMyInventory()), QStringLiteral("custody_temporary_error"));
    // The body here is a valid success envelope, which shows that the status decides before the
    // body is considered.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(503, R"({"success":true,"data":[]})"); });
    EXPECT_EQ(custodyCodeOf(repo->fetchMyInventory()), QStringLiteral("custody_network_error"));
    // A dropped connection leaves no status at all, so it takes the same path as the timeouts in
    // the error map.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(custodyCodeOf(repo->receiveHandoff(QStringLiteral("h-1"))), QStringLiteral("custody_network_error"));
}

TEST_F(CustodyHttpTest, WritesEncodeIdsAndReadNothing) {
    // A 2xx reply of any shape is a success for the writes.
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "ok"); });
    // Unencoded, the slash would add a path segment and the question mark would begin a query, so
    // the request would go to a different path. Encoded, the whole id stays one segment.
    runTask(repo->receiveHandoff(QStringLiteral("h/1?x")));
    EXPECT_EQ(last().method, QByteArray("POST"));
    EXPECT_EQ(last().target, QByteArray("/api/v1/me/custody/handoffs/h%2F1%3Fx/receive"));
    // For an incident the line id travels in the body and not in the path, and the blank
    // description is left out of the request.
    runTask(repo->fileIncident(QStringLiteral("L-1"), NewIncidentInput{IncidentReportType::returned, QStringLiteral("  ")}));
    EXPECT_EQ(last().target, QByteArray("/api/v1/me/custody/incidents"));
    EXPECT_EQ(json::parse(last().body).value, custodyJson(R"({"inventoryId":"L-1","reportType":"return"})"));
}

TEST(CustodyRepositoryChoice, ByEnvironment) {
    // The container lives only until the lambda returns; the returned shared pointer keeps the
    // repository alive. The other configuration values are the same in each call, so the
    // environment alone decides the choice.
    const auto pick = [](AppEnv env) {
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("http://127.0.0.1:9"), env, false, false, false))});
        return c.read(custodyRepositoryProvider);
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<MockCustodyRepository>(pick(AppEnv::dev)));
    EXPECT_TRUE(std::dynamic_pointer_cast<HttpCustodyRepository>(pick(AppEnv::staging)));
    const std::shared_ptr<CustodyRepository> prod = pick(AppEnv::prod);
    // The type is checked first because the code alone proves little: the HTTP repository also
    // reports `custody_not_authorized`, for example on a 403.
    ASSERT_TRUE(std::dynamic_pointer_cast<UnavailableCustodyRepository>(prod));
    // Refused at once: nothing could have been sent (there is no client behind it).
    EXPECT_EQ(custodyCodeOf(prod->fetchMyInventory()), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(prod->fetchPendingHandoffs()), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(prod->fetchLineHistory(QStringLiteral("L-1"))), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(prod->receiveHandoff(QStringLiteral("h-1"))), QStringLiteral("custody_not_authorized"));
    EXPECT_EQ(custodyCodeOf(prod->fileIncident(QStringLiteral("L-1"), NewIncidentInput{})), QStringLiteral("custody_not_authorized"));
}

// The mock keeps state between calls, so the order matters: the pending handoff must be read
// before it is received, after which the list is empty.
TEST(CustodyMock, SamplesAndReceipt) {
    MockCustodyRepository mock;
    const std::vector<CustodyLine> lines = runTask(mock.fetchMyInventory());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].inventoryId, QStringLiteral("LN-20417"));
    std::vector<CustodyHandoff> pending = runTask(mock.fetchPendingHandoffs());
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].inventoryId, QStringLiteral("LN-20419"));
    // The id is not among the sample lines; the mock answers with a history for the requested id
    // and its sample movements.
    const CustodyLineHistory h = runTask(mock.fetchLineHistory(QStringLiteral("x-1")));
    EXPECT_EQ(h.line.inventoryId, QStringLiteral("x-1"));
    ASSERT_EQ(h.movements.size(), 2u);
    EXPECT_EQ(h.movements[0].id, QStringLiteral("m1"));
    runTask(mock.receiveHandoff(QStringLiteral("mock-handoff-1")));
    EXPECT_TRUE(runTask(mock.fetchPendingHandoffs()).empty());
    runTask(mock.fileIncident(QStringLiteral("x-1"), NewIncidentInput{IncidentReportType::loss, QStringLiteral("gone")}));
    EXPECT_EQ(mock.filedReports().size(), 1u);
}
