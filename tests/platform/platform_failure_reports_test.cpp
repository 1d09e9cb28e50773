/*
 * Follows a platform failure from the place it happens to the report that arrives at a fake HTTP
 * backend. The fixture points the static reporter at that backend and installs a local messenger
 * as the host; each test then causes a failure and reads the reports through posted(). Tests check
 * the kind, the error class and the source frame, and also that private details such as the
 * message or path are absent from the body.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/core/json/json_value.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/window/window_channel.h"
#include "app/platform/exclusive_file.h"
#include "app/core/host/host_channel.h"
#include "app/platform/platform_error.h"
#include "engine/method_codec.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

namespace {

// Failed platform services and failed host calls reach the backend as "PLATFORM"; a
// missing handler (the usual answer of this host) is no failure.
class PlatformFailureReports : public ::testing::Test {
protected:
    // The order matters: the reporter's static state is cleared first, and the backend has its
    // reply ready before init() receives its address. The messenger comes last, once reports have
    // somewhere to go.
    void SetUp() override {
        ClientErrorReporter::resetForTests();
        backend = test_support::startFakeBackend();
        backend->on("POST", "/api/v1/client-errors", FakeReply::json(201, R"({"success":true,"data":{}})"));
        test_support::runTask(ClientErrorReporter::init(backend->baseUrl(), true));
        host_channel::setChannelMessenger(&messenger);
    }
    // Takes the messenger out of the channel while the member still exists, so no pointer to it
    // outlives the fixture.
    void TearDown() override {
        host_channel::setChannelMessenger(nullptr);
        ClientErrorReporter::resetForTests();
    }
    QList<json::Value> posted() {
        // The condition is never true, so this runs the event loop for the full 150 ms. Reports
        // arrive asynchronously, and an empty list means something only after such a wait.
        test_support::spinUntil([] { return false; }, 150);
        QList<json::Value> out;
        // The log covers the whole test and is not emptied between calls, so a second posted()
        // also returns earlier reports.
        for (const auto& r : backend->log())
            if (r.path == QStringLiteral("/api/v1/client-errors")) out << json::parse(r.body).value;
        return out;
    }
    std::unique_ptr<FakeBackend> backend;
    engine::BinaryMessenger messenger;
};

TEST_F(PlatformFailureReports, AHostErrorIsReportedAndAMissingHandlerIsNot) {
    test_support::runTask(setWindowBadge(3));  // nobody serves the window channel
    EXPECT_TRUE(posted().isEmpty());

    messenger.setMessageHandler(QString::fromLatin1(kWindowChannel), [](const QByteArray&, engine::BinaryMessenger::Reply reply) {
        reply(engine::codec::encodeErrorEnvelope(QStringLiteral("badge_failed"), QStringLiteral("no dock"), {}));
    });
    test_support::runTask(setWindowBadge(3));  // the caller still ignores it
    const QList<json::Value> reports = posted();
    // Exactly one report in the whole log: the first badge call, with no handler, added none.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]["kind"].toString(), QStringLiteral("PLATFORM"));
    EXPECT_EQ(reports[0]["error_class"].toString(), QStringLiteral("host_channel::HostChannelError"));
    EXPECT_TRUE(reports[0]["frame"].toString().startsWith(QStringLiteral("app/core/host/host_channel.cpp:")));
    // The host's message text, "no dock", must not travel with the report.
    EXPECT_FALSE(backend->log().first().body.contains("no dock"));
}

TEST_F(PlatformFailureReports, AFailedServiceIsReportedAndStillThrown) {
    QTemporaryDir dir;
    // The parent folder "gone" was never created, so the write can't succeed.
    const QString missing = dir.filePath(QStringLiteral("gone/deeper"));
    EXPECT_THROW(platform::writeExclusiveFile(missing, QStringLiteral("a.txt"), "x", 0600), platform::PlatformError);
    const QList<json::Value> reports = posted();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]["kind"].toString(), QStringLiteral("PLATFORM"));
    EXPECT_EQ(reports[0]["error_class"].toString(), QStringLiteral("platform::PlatformError"));
    EXPECT_TRUE(reports[0]["frame"].toString().startsWith(QStringLiteral("app/platform/exclusive_file.cpp:")));
    EXPECT_FALSE(backend->log().first().body.contains(missing.toUtf8()));  // the path stays on the device
}

}  // namespace
