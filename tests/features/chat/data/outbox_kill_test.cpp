#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/core/json/json_value.h"
#include "support/fake_backend.h"

namespace {

// The backend stores a text once per key, as the real one does; every attempt is logged.
struct IdempotentMessages {
    QMap<QByteArray, QByteArray> bodyByKey;  // key -> body of the first attempt
    QMap<QByteArray, QByteArray> idByKey;
    int attempts = 0;
    int withoutKey = 0;

    FakeReply handle(const FakeRequest& r) {
        ++attempts;
        const std::optional<QByteArray> key = r.header("Idempotency-Key");
        if (!key) ++withoutKey;
        const QByteArray k = key.value_or(QByteArray::number(attempts) + "-nokey");
        const QByteArray body = json::parse(r.body).value["body"].toString().toUtf8();
        if (!idByKey.contains(k)) {
            idByKey.insert(k, "srv_" + QByteArray::number(idByKey.size() + 1));
            bodyByKey.insert(k, body);
        }
        const QByteArray reply = R"({"success":true,"data":{"message":{"id":")" + idByKey.value(k) +
                                 R"(","conversation_id":"c1","seq":)" + QByteArray::number(idByKey.size()) + "}}}";
        // Replies come late, so kills also land after the server stored a text but before
        // the program heard so.
        return FakeReply::json(201, reply).after(int(QRandomGenerator::global()->bounded(2, 15)));
    }
};

TEST(OutboxUnderSigkill, EveryTextReachesTheServerExactlyOnce) {
    constexpr int kTexts = 200;
    constexpr int kKills = 8;
    auto backend = test_support::startFakeBackend();
    IdempotentMessages server;
    backend->on("POST", "/api/v1/chat/conversations/c1/messages",
                [&server](const FakeRequest& r) { return server.handle(r); });
    QTemporaryDir dir;
    const QString program = qEnvironmentVariable("TEST_BINARY_DIR") + QStringLiteral("/chat_outbox_child");
    const QStringList args{"--db",       dir.filePath("chat.db"), "--base", backend->baseUrl(), "--progress",
                           dir.filePath("progress"), "--total", QString::number(kTexts)};
    QRandomGenerator rng(20240611);  // fixed rounds, fixed kill points

    for (int round = 0; round < kKills; ++round) {
        QProcess child;
        child.start(program, args);
        ASSERT_TRUE(child.waitForStarted(5000)) << program.toStdString();
        const int killAfterMs = int(rng.bounded(40, 250));
        QDeadlineTimer deadline(killAfterMs);
        while (!deadline.hasExpired() && child.state() == QProcess::Running)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        child.kill();  // SIGKILL
        child.waitForFinished(5000);
    }

    // A last run that is left to drain.
    QProcess child;
    child.start(program, args);
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(test_support::spinUntil([&] { return child.state() == QProcess::NotRunning; }, 60000))
        << "the outbox did not drain";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    EXPECT_EQ(server.withoutKey, 0);
    // Exactly one key per text, and every text there.
    QMap<QByteArray, int> keysPerBody;
    for (const QByteArray& body : server.bodyByKey) ++keysPerBody[body];
    EXPECT_EQ(server.bodyByKey.size(), kTexts);
    for (int i = 1; i <= kTexts; ++i) {
        const QByteArray body = "msg-" + QByteArray::number(i);
        EXPECT_EQ(keysPerBody.value(body), 1) << body.constData();
    }
    RecordProperty("attempts", server.attempts);
}

}  // namespace
