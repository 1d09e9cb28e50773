/*
 * Tests the reporter that posts application errors to a fake backend, and the rules that shape a
 * report. init gives the base URL and turns sending on or off, setScreen sets the screen for the
 * reports that follow, and report reduces an exception and its stack to a class, frame, screen and
 * fingerprint. The reporter's state is static, so the fixture resets it around each test. Tests
 * wait a short while after a report and then read the backend's log. The last tests call the rules
 * directly, without a backend.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "tests/core/network/expect_failure.h"
#include "tests/core/network/memory_session_storage.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/observability/client_platform.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// The message holds a token-like text so that the search for abc123 fails if the reporter ever
// sends what().
struct ThreadCrash : std::runtime_error {
    ThreadCrash() : std::runtime_error("token=abc123 must never be sent") {}
};

// The first frame lies in a library, the second in the application under a build folder, the third
// in the application again. The expected frame comes from the second, cut down to start at app/.
const QString kStack = QStringLiteral(
    "#0 0x7f00 in QObject::event(QEvent*) (/usr/lib/x86_64-linux-gnu/libQt6Core.so.6+0x1)\n"
    "#1 0x5500 in ChatThread::send() /work/src/app/features/chat/thread.cpp:42:7\n"
    "#2 0x5501 in main app/main.cpp:3:1\n");

class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientErrorReporter::resetForTests();
        backend = test_support::startFakeBackend();
        backend->on("POST", "/api/v1/client-errors", FakeReply::json(201, R"({"success":true,"data":{}})"));
    }
    // The base URL given to init belongs to this test's backend, which goes away with the fixture,
    // so the setting must not reach the next test.
    void TearDown() override { ClientErrorReporter::resetForTests(); }
    QList<json::Value> posted() {
        QList<json::Value> out;
        for (const auto& r : backend->log())
            if (r.path == QStringLiteral("/api/v1/client-errors")) out << json::parse(r.body).value;
        return out;
    }
    // The condition is never true, so this waits the full 150 ms. The tests get no handle for a
    // report's post, and that a second post is missing can only be seen by letting time pass.
    void settle() {
        test_support::spinUntil([] { return false; }, 150);
    }
    std::unique_ptr<FakeBackend> backend;
};

TEST_F(ReporterTest, PostsOncePerErrorAndScreenWithoutPersonalData) {
    runTask(ClientErrorReporter::init(backend->baseUrl(), true));
    ClientErrorReporter::setScreen(QStringLiteral("/chat/3f2504e0-4f89-11d3-9a0c-0305e82c3301?from=push"));
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Platform);
    // Same error on the same screen: this one is dropped, and the count stays at 1.
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Platform);
    settle();
    ASSERT_EQ(posted().size(), 1);
    // A new screen makes the same error count as new, so it is posted again.
    ClientErrorReporter::setScreen(QStringLiteral("/home"));
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Framework);
    settle();
    const auto reports = posted();
    ASSERT_EQ(reports.size(), 2);

    const json::Value& first = reports[0];
    EXPECT_EQ(first["kind"].toString(), QStringLiteral("PLATFORM"));
    EXPECT_EQ(first["error_class"].toString(), QStringLiteral("(anonymous namespace)::ThreadCrash"));
    EXPECT_EQ(first["frame"].toString(), QStringLiteral("app/features/chat/thread.cpp:42:7"));
    // The query is cut off and the UUID becomes :id, so neither leaves the device.
    EXPECT_EQ(first["screen"].toString(), QStringLiteral("/chat/:id"));
    EXPECT_EQ(first["platform"].toString(), QStringLiteral("linux"));
    EXPECT_TRUE(first["app_version"].toString().contains(QLatin1Char('+')));
    // Recomputed from the class and frame that were posted: the screen and the kind play no part
    // in it.
    EXPECT_EQ(first["fingerprint"].toString(),
              ClientErrorReporter::fingerprint(first["error_class"].toString(), first["frame"].toString()));
    EXPECT_EQ(reports[1]["screen"].toString(), QStringLiteral("/home"));
    EXPECT_EQ(reports[1]["kind"].toString(), QStringLiteral("FRAMEWORK"));
    for (const auto& r : backend->log()) {
        EXPECT_FALSE(r.body.contains("abc123"));
        EXPECT_FALSE(r.header("Authorization"));
    }
}

TEST_F(ReporterTest, OffInDevAndAFailedPostIsIgnored) {
    runTask(ClientErrorReporter::init(backend->baseUrl(), false));
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Platform);
    settle();
    EXPECT_TRUE(backend->log().isEmpty());

    backend->on("POST", "/api/v1/client-errors", FakeReply::drop());
    // A second init in the same test turns sending on, this time against a backend that drops the
    // connection.
    runTask(ClientErrorReporter::init(backend->baseUrl(), true));
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Platform);
    settle();
    ClientErrorReporter::report(ThreadCrash(), kStack, ClientErrorReporter::Kind::Platform);
    settle();
    // At least one post must have been tried. The repeated report may not raise the number above
    // the one resend allowed for.
    EXPECT_LE(backend->count("POST", "/api/v1/client-errors"), 2);  // Qt may resend once on a dropped keep-alive
    EXPECT_GE(backend->count("POST", "/api/v1/client-errors"), 1);
}

TEST_F(ReporterTest, LongTypeNamesAreCutAndAStackWithoutOurFramesGivesNone) {
    runTask(ClientErrorReporter::init(backend->baseUrl(), true));
    const QString longName(100, QLatin1Char('E'));
    ClientErrorReporter::reportClass(longName, QStringLiteral("#0 libc.so.6 (abort+0x1)"), ClientErrorReporter::Kind::Platform);
    settle();
    ASSERT_EQ(posted().size(), 1);
    const json::Value r = posted().first();
    EXPECT_EQ(r["error_class"].toString(), longName.left(80));
    EXPECT_EQ(r["frame"].toString(), QString());
    // The name is cut from 100 to 80 characters before it is hashed, so the fingerprint always
    // matches the class that was posted.
    EXPECT_EQ(r["fingerprint"].toString(), ClientErrorReporter::fingerprint(longName.left(80), QString()));
}

TEST_F(ReporterTest, AReportedRequestFailureCarriesNoSession) {
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->seed(QStringLiteral("secret-access"), QStringLiteral("secret-refresh"));
    const HttpOptions options = apiClientOptions(backend->baseUrl());
    auto client = buildDioClient(options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage,
                                 std::make_shared<TokenRefresher>(buildPlainClient(options), storage),
                                 [] { return MoneyExitAuthorizer(); });
    backend->on("POST", "/api/v1/wallet/send", FakeReply::json(500, "{}"));
    HttpRequest req;
    req.method = "POST";
    req.path = QStringLiteral("/api/v1/wallet/send");
    req.body = json::Object{};
    req.headers.set("X-Action-Authorization", "secret-action");
    req.headers.set("Idempotency-Key", "send-1");
    const HttpFailure failure = failureOf(client->send(req));
    // Shows first that the session did go out with the request; otherwise its absence from the
    // report would prove nothing.
    ASSERT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer secret-access");

    runTask(ClientErrorReporter::init(backend->baseUrl(), true));
    ClientErrorReporter::report(std::make_exception_ptr(failure), kStack, ClientErrorReporter::Kind::Platform);
    settle();
    ASSERT_EQ(posted().size(), 1);
    EXPECT_EQ(posted().first()["error_class"].toString(), QStringLiteral("HttpFailure"));
    for (const auto& r : backend->log()) {
        // The wallet request carries the session rightfully, so only the report posts are
        // examined.
        if (r.path != QStringLiteral("/api/v1/client-errors")) continue;
        EXPECT_FALSE(r.body.contains("secret"));
        EXPECT_FALSE(r.header("Authorization"));
        EXPECT_FALSE(r.header("X-Action-Authorization"));
    }
}

TEST(ClientErrorReporterRules, FingerprintIsFnv1aOverUtf16Units) {
    // Reference values computed independently over class + "|" + frame.
    EXPECT_EQ(ClientErrorReporter::fingerprint(QStringLiteral("a"), QString()), QStringLiteral("4f2508f0"));
    EXPECT_EQ(ClientErrorReporter::fingerprint(QStringLiteral("StateError"), QStringLiteral("app/x.cpp:1:2")),
              QStringLiteral("c568b2ba"));
    // A code unit above 0xFF is folded in whole, not byte by byte.
    EXPECT_EQ(ClientErrorReporter::fingerprint(QStringLiteral("\u0641"), QString()), QStringLiteral("49e08510"));
}

TEST(ClientErrorReporterRules, ScreenKeyMasksIds) {
    struct Case {
        const char* path;
        const char* key;
    };
    // Each path segment is judged on its own. A UUID, a plain number and a phone number with a
    // plus or dashes are masked. So is abcdefghij12345678, with 18 characters and digits among
    // them, while 20 letters without a digit stay, and so does short1, which has a digit but is
    // short. Empty segments are kept, so double slashes survive.
    const Case cases[] = {
        {"/chat/3F2504E0-4F89-11D3-9A0C-0305E82C3301?tab=x", "/chat/:id"},
        {"/trades/12345/detail", "/trades/:id/detail"},
        {"/u/+201001234567", "/u/:id"},
        {"/u/0100-123-4567", "/u/:id"},
        {"/reels/abcdefghij12345678", "/reels/:id"},
        {"/reels/abcdefghijklmnopqrst", "/reels/abcdefghijklmnopqrst"},
        {"/reels/short1", "/reels/short1"},
        {"/workspaces/ccash", "/workspaces/ccash"},
        {"//double//slash", "//double//slash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientErrorReporter::screenKey(QString::fromUtf8(c.path)), QString::fromUtf8(c.key)) << c.path;
    // The slash and 100 letters make 101 characters, cut to 80.
    EXPECT_EQ(ClientErrorReporter::screenKey(QStringLiteral("/") + QString(100, QLatin1Char('a'))).size(), 80);
}

TEST(ClientErrorReporterRules, AppFrameIsOurFirstSourceLine) {
    EXPECT_EQ(ClientErrorReporter::appFrame(QString()), QString());
    EXPECT_EQ(ClientErrorReporter::appFrame(QStringLiteral("at Foo (app/core/x.cpp:10:2) more")),
              QStringLiteral("app/core/x.cpp:10:2"));
    // Neither a system header nor a folder whose name merely ends in app counts as application
    // source.
    EXPECT_EQ(ClientErrorReporter::appFrame(QStringLiteral("/usr/include/c++/12/bits/vector.tcc:5\nmyapp/x.cpp:1")), QString());
    const QString deep = QStringLiteral("app/") + QString(200, QLatin1Char('d')) + QStringLiteral(".cpp:1:1");
    // The path has 4 + 200 + 8 = 212 characters and is cut to 160.
    EXPECT_EQ(ClientErrorReporter::appFrame(deep).size(), 160);
    // Holds only when the tests run on Linux, as does the platform check on the posted report.
    EXPECT_EQ(clientPlatformName(), QStringLiteral("linux"));
}

}  // namespace
