/*
 * Exercises HttpClient over real sockets: a fake backend for ordinary exchanges, a raw listening
 * socket for connects that hang, and a streaming server for oversized replies. A request is a task
 * that runTask drives to its end, giving the reply or throwing an HttpFailure whose kind tells how
 * far the exchange got; failureOf turns the throw into a value. Interceptor tests read the order
 * of hooks from one shared trace. The path segment test needs no network and checks what may
 * become part of a route.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "tests/core/network/expect_failure.h"
#include "app/core/network/path_segment.h"
#include "tests/support/fake_backend.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/streaming_server.h"

using test_support::runTask;

namespace {

// A fresh backend for each test, so replies and logged requests do not carry over.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { backend = test_support::startFakeBackend(); }
    // Builds a new client on each call. A test that adds interceptors must keep the returned
    // pointer, since a second call would give a client without them. The short limit is for tests
    // that wait for a timeout.
    std::shared_ptr<HttpClient> client(int receiveMs = 30000) {
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = receiveMs;
        return buildPlainClient(o);
    }
    std::unique_ptr<FakeBackend> backend;
};

TEST_F(HttpClientTest, SendsJsonHeadersAndBodyAndKeepsBigNumbersExact) {
    backend->on("POST", "/api/v1/wallet/send",
                FakeReply::json(201, R"({"success":true,"data":{"amount_minor":123456789012345678901234567890}})"));
    auto c = client();
    HttpRequest req;
    req.method = "POST";
    req.path = QStringLiteral("/api/v1/wallet/send");
    req.query = {{QStringLiteral("q"), QStringLiteral("a b&c")}};
    req.headers.set("Idempotency-Key", "k-1");
    // The digits travel as text: 98765432109876543210 is above 18446744073709551615, the largest
    // unsigned 64-bit value, and a double would round it.
    req.body = json::Object{{QStringLiteral("amount_minor"), json::Number{"98765432109876543210", true}}};
    const HttpResponse r = runTask(c->send(req));

    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body["data"]["amount_minor"].numberText(), "123456789012345678901234567890");
    ASSERT_EQ(backend->log().size(), 1);
    const FakeRequest& got = backend->log().first();
    EXPECT_EQ(got.header("Content-Type").value_or(""), "application/json");
    EXPECT_EQ(got.header("Accept").value_or(""), "application/json");
    EXPECT_EQ(got.header("Idempotency-Key").value_or(""), "k-1");
    // An unescaped & would end the value and start another parameter; encoded, "a b&c" stays one
    // value.
    EXPECT_EQ(got.query, "q=a%20b%26c");
    EXPECT_EQ(got.body, R"({"amount_minor":98765432109876543210})");
}

TEST_F(HttpClientTest, ErrorStatusIsBadResponseCarryingTheReply) {
    backend->on("GET", "/api/v1/x", FakeReply::json(409, R"({"success":false,"error":{"code":"AMOUNT_MISMATCH_TRADE"}})"));
    // The temporary client lives until the end of the full expression, so it is still there while
    // failureOf runs the request.
    const HttpFailure f = failureOf(client()->get(QStringLiteral("/api/v1/x")));
    EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
    ASSERT_TRUE(f.response());
    EXPECT_EQ(f.status(), 409);
    EXPECT_EQ(f.response()->body["error"]["code"].toString(), QStringLiteral("AMOUNT_MISMATCH_TRADE"));
}

TEST_F(HttpClientTest, MalformedBodyIsAReplyWithoutJson) {
    // The literal is cut short, so parsing fails. The status is still 200, and the caller gets a
    // null body plus the raw text instead of an exception.
    backend->on("GET", "/api/v1/x", FakeReply::json(200, R"({"success":tru)"));
    const HttpResponse r = runTask(client()->get(QStringLiteral("/api/v1/x")));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isNull());
    EXPECT_EQ(r.rawBody, R"({"success":tru)");
}

TEST_F(HttpClientTest, FailureKindsTellTimeoutConnectionAndReplyApart) {
    // The delay is five times the 300 ms limit of the client below, so the timeout wins clearly.
    backend->on("GET", "/slow", FakeReply::json(200, "{}").after(1500));
    backend->on("GET", "/dropped", FakeReply::drop());
    backend->on("GET", "/garbage", FakeReply::garbage("this is not HTTP\r\n\r\n"));
    backend->on("GET", "/down", FakeReply::json(503, R"({"success":false})"));

    auto c = client(300);
    EXPECT_EQ(failureOf(c->get(QStringLiteral("/slow"))).kind(), HttpFailure::Kind::ReceiveTimeout);
    const HttpFailure dropped = failureOf(c->get(QStringLiteral("/dropped")));
    EXPECT_EQ(dropped.kind(), HttpFailure::Kind::ConnectionError);
    EXPECT_FALSE(dropped.response());
    // Bytes did arrive, but they form no HTTP reply, so this counts with the dropped connection
    // and not as a bad response.
    EXPECT_EQ(failureOf(c->get(QStringLiteral("/garbage"))).kind(), HttpFailure::Kind::ConnectionError);
    const HttpFailure down = failureOf(c->get(QStringLiteral("/down")));
    EXPECT_EQ(down.kind(), HttpFailure::Kind::BadResponse);
    EXPECT_EQ(down.status(), 503);

    // Nothing listens on a port that was just released.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. After the close, a connect to it is refused at once
    // instead of running into a time limit.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    auto refused = buildPlainClient(apiClientOptions(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    const HttpFailure f = failureOf(refused->get(QStringLiteral("/x")));
    EXPECT_EQ(f.kind(), HttpFailure::Kind::ConnectionError);
    EXPECT_FALSE(f.isTimeout());
}

// A listening socket whose accept queue is full drops further connection attempts, so
// a connect never completes.
TEST(HttpClientConnect, AConnectionThatNeverOpensIsAConnectTimeout) {
    // A raw socket, because QTcpServer would accept connections by itself and empty the queue that
    // has to stay full.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Linux still queues one connection with a backlog of 0, so the three fillers below are more
    // than it takes.
    ASSERT_EQ(::listen(fd, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The bind asked for port 0; getsockname has written the chosen port into addr, in network
    // byte order.
    const quint16 port = ntohs(addr.sin_port);
    // Kept until the end of the test, since closing the sockets early could undo the full queue.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    // The condition is never true: this just runs the event loop for 100 ms so that the fillers'
    // connects go out.
    test_support::spinUntil([] { return false; }, 100);

    HttpOptions o = apiClientOptions(QStringLiteral("http://127.0.0.1:%1").arg(port));
    o.connectTimeoutMs = 300;
    try {
        runTask(buildPlainClient(o)->get(QStringLiteral("/x")));
        ADD_FAILURE() << "expected a failure";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.kind(), HttpFailure::Kind::ConnectTimeout);
        EXPECT_FALSE(f.response());
    }
    ::close(fd);
}

TEST_F(HttpClientTest, ThePlainClientSendsNoAuthorization) {
    backend->on("PUT", "/upload/obj-1", FakeReply::json(200, ""));
    HttpRequest req;
    req.method = "PUT";
    // A full address in path is used as it stands, the form a signed upload link takes.
    req.path = backend->baseUrl() + QStringLiteral("/upload/obj-1?sig=abc");
    req.rawBody = QByteArray(1000, 'x');
    // Given explicitly, and it must arrive unchanged instead of the JSON type that the client
    // sends with a JSON body.
    req.headers.set("Content-Type", "image/png");
    runTask(client()->send(req));
    const FakeRequest& got = backend->log().first();
    EXPECT_FALSE(got.header("Authorization"));
    EXPECT_EQ(got.header("Content-Length").value_or(""), "1000");
    EXPECT_EQ(got.header("Content-Type").value_or(""), "image/png");
}

// Hooks that record their calls and decide as told.
struct ScriptedInterceptor : HttpInterceptor {
    QString name;
    // Not owned: the list must outlive the requests that pass through this hook.
    QStringList* trace;
    // An unset function, or one returning nullopt, passes the request on; a returned step decides
    // its fate. The error function below works alike.
    std::function<std::optional<RequestStep>(HttpRequest&)> request;
    std::function<std::optional<ErrorStep>(HttpFailure&)> error;

    ScriptedInterceptor(QString n, QStringList* t) : name(std::move(n)), trace(t) {}
    // All three answer true, so the client visits the hook in each phase and the trace shows
    // phases that merely pass.
    bool hasRequestHook() const override { return true; }
    bool hasResponseHook() const override { return true; }
    bool hasErrorHook() const override { return true; }
    QCoro::Task<RequestStep> onRequest(HttpRequest r) override {
        // Recorded before the decision, so a hook that resolves, rejects or throws still appears
        // in the trace.
        trace->append(name + QStringLiteral(".request"));
        // Calling an empty std::function would throw, hence the check before the call.
        if (request)
            if (auto s = request(r)) co_return *s;
        co_return RequestStep::next(std::move(r));
    }
    QCoro::Task<ResponseStep> onResponse(HttpResponse r) override {
        trace->append(name + QStringLiteral(".response"));
        co_return ResponseStep::next(std::move(r));
    }
    QCoro::Task<ErrorStep> onError(HttpFailure f) override {
        trace->append(name + QStringLiteral(".error"));
        if (error)
            if (auto s = error(f)) co_return *s;
        co_return ErrorStep::next(std::move(f));
    }
};

TEST_F(HttpClientTest, HooksRunInOrderAndEachCanPassResolveOrReject) {
    backend->on("GET", "/ok", FakeReply::json(200, R"({"v":1})"));
    backend->on("GET", "/bad", FakeReply::json(500, "{}"));
    QStringList trace;
    auto c = client();
    auto a = std::make_shared<ScriptedInterceptor>(QStringLiteral("a"), &trace);
    auto b = std::make_shared<ScriptedInterceptor>(QStringLiteral("b"), &trace);
    c->addInterceptor(a);
    c->addInterceptor(b);

    runTask(c->get(QStringLiteral("/ok")));
    // Responses visit the hooks in the order they were added, a before b, the same as requests and
    // not reversed.
    EXPECT_EQ(trace, (QStringList{"a.request", "b.request", "a.response", "b.response"}));

    trace.clear();
    EXPECT_THROW(runTask(c->get(QStringLiteral("/bad"))), HttpFailure);
    EXPECT_EQ(trace, (QStringList{"a.request", "b.request", "a.error", "b.error"}));

    // A request hook that resolves: nothing is sent, no later hook runs.
    trace.clear();
    // The two requests above are in the log; cleared, an empty log means that this part sent
    // nothing.
    backend->clearLog();
    a->request = [](HttpRequest& r) -> std::optional<RequestStep> {
        HttpResponse local;
        local.status = 200;
        local.request = r;
        return RequestStep::resolve(local);
    };
    EXPECT_EQ(runTask(c->get(QStringLiteral("/ok"))).status, 200);
    // Resolving early also skips the response hooks, a's own included.
    EXPECT_EQ(trace, (QStringList{"a.request"}));
    EXPECT_TRUE(backend->log().isEmpty());

    // A request hook that rejects: nothing is sent, the error hooks are skipped.
    trace.clear();
    a->request = [](HttpRequest& r) -> std::optional<RequestStep> {
        return RequestStep::reject(HttpFailure(HttpFailure::Kind::Unknown, r, std::nullopt, QStringLiteral("no")));
    };
    EXPECT_THROW(runTask(c->get(QStringLiteral("/ok"))), HttpFailure);
    EXPECT_EQ(trace, (QStringList{"a.request"}));
    EXPECT_TRUE(backend->log().isEmpty());

    // An error hook that resolves: later error hooks are skipped.
    trace.clear();
    // With the rejecting hook still set, the request would end before it was sent and the error
    // hook would not be reached.
    a->request = nullptr;
    a->error = [](HttpFailure& f) -> std::optional<ErrorStep> {
        HttpResponse fixed;
        // The backend answers 500 here, so a 299 can only come from the hook.
        fixed.status = 299;
        fixed.request = f.request();
        return ErrorStep::resolve(fixed);
    };
    EXPECT_EQ(runTask(c->get(QStringLiteral("/bad"))).status, 299);
    EXPECT_EQ(trace, (QStringList{"a.request", "b.request", "a.error"}));
}

TEST_F(HttpClientTest, AThrowingHookFailsTheRequestInsteadOfHanging) {
    backend->on("GET", "/ok", FakeReply::json(200, "{}"));
    QStringList trace;
    auto c = client();
    auto a = std::make_shared<ScriptedInterceptor>(QStringLiteral("a"), &trace);
    // A runtime_error, not an HttpFailure: the client converts it, so callers can rely on one
    // exception type.
    a->request = [](HttpRequest&) -> std::optional<RequestStep> { throw std::runtime_error("boom"); };
    c->addInterceptor(a);
    try {
        runTask(c->get(QStringLiteral("/ok")));
        ADD_FAILURE() << "expected a failure";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.kind(), HttpFailure::Kind::Unknown);
    }
}

TEST(PathSegment, EncodesEverythingThatCouldChangeTheRouteAndRefusesDotSegments) {
    struct Case {
        const char* value;
        const char* encoded;  // nullptr: refused
    };
    // Encoding the slash turns "../admin" into one harmless-looking name, ..%2Fadmin, and encoding
    // % itself keeps a literal %2F in a value from being read as a slash. Dots are not encoded, so
    // "." and ".." have to be refused, while "..." is an ordinary name.
    const Case cases[] = {
        {"abc-123_x.y~z", "abc-123_x.y~z"},
        {"a/b", "a%2Fb"},
        {"../admin", "..%2Fadmin"},
        {"x?y#z%", "x%3Fy%23z%25"},
        {"محمد", "%D9%85%D8%AD%D9%85%D8%AF"},
        {"...", "..."},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        SCOPED_TRACE(c.value);
        // The check and the encoder must agree: a value the check turns down makes pathSegment
        // throw, and one it accepts encodes.
        EXPECT_EQ(isAllowedPathSegment(value), c.encoded != nullptr);
        if (c.encoded) {
            EXPECT_EQ(pathSegment(value), QString::fromUtf8(c.encoded));
            continue;
        }
        try {
            pathSegment(value);
            ADD_FAILURE() << "expected a refusal";
        } catch (const HttpFailure& f) {
            EXPECT_EQ(f.kind(), HttpFailure::Kind::Unknown);
        }
    }
}

// A reply past the client's cap is cut off while it arrives: the request fails as a bad
// reply and the memory stays near the cap, whether the length was declared or not.
TEST(HttpReplyCap, ALargeReplyIsCutOffWithoutFillingTheMemory) {
    constexpr qint64 kHuge = 200LL * 1024 * 1024;
    // With a declared length the size is known from the headers; without one the client has to
    // notice the limit while bytes arrive.
    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "Content-Length" : "until the end");
        test_support::StreamingServer server(kHuge, declared);
        // Sets no cap, so the default applies, and the generous time limits keep a timeout from
        // being the cause of the failure.
        HttpOptions o;
        o.connectTimeoutMs = 5000;
        o.receiveTimeoutMs = 10000;
        auto c = HttpClient::create(o);
        test_support::PeakResidentMemory memory;
        try {
            runTask(c->get(server.url()), 60000);
            ADD_FAILURE() << "expected a failure";
        } catch (const HttpFailure& f) {
            EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
            // The status line had arrived before the cut, so the failure still carries 200; the
            // kind alone marks the reply as bad.
            EXPECT_EQ(f.status(), 200);
        }
        // 64 MiB leaves room for buffers above the 8 MiB cap, yet is far below the 200 MiB
        // offered. AddressSanitizer adds memory of its own, so the figure means nothing there.
        if (!test_support::kAddressSanitizer) { EXPECT_LT(memory.growth(), 64LL * 1024 * 1024); }
        // The server could not write everything, which shows that the client stopped reading
        // instead of discarding the rest.
        EXPECT_LT(server.written(), kHuge);
    }
}

TEST(HttpReplyCap, ARequestMayAllowMoreAndSmallRepliesPass) {
    test_support::StreamingServer nine(9LL * 1024 * 1024, true);
    auto c = HttpClient::create(HttpOptions{});
    EXPECT_THROW(runTask(c->get(nine.url())), HttpFailure);  // over the 8 MiB of the API
    HttpRequest download;
    download.path = nine.url();
    // The cap belongs to this one request. A reply of exactly the 9 MiB passed in must fit, though
    // the same client refused it a moment before.
    download.maxReplyBytes = downloadReplyCap(9LL * 1024 * 1024);
    EXPECT_EQ(runTask(c->send(download)).rawBody.size(), 9LL * 1024 * 1024);
    // No declared length, so the end of the stream marks the end of the reply; a small one must
    // not be mistaken for a cut-off.
    test_support::StreamingServer small(1000, false);
    EXPECT_EQ(runTask(c->get(small.url())).rawBody.size(), 1000);
}

}  // namespace
