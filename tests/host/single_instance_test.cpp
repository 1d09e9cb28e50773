/*
 * Starts the same program twice as real child processes, with environments built from one
 * temporary directory. The second must exit by itself with code 0, while the first reports a show
 * request and keeps running. TEST_BINARY_DIR has to name the folder of the program.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/host/host_process.h"

namespace {

using host_test::isolatedEnv;

bool waitForLine(QProcess& p, const QByteArray& text, QByteArray& seen, int ms) {
    return QTest::qWaitFor([&] {
        // Each read drains the process's buffer, so the output is gathered in the caller's array
        // and a line split over two reads is still found.
        seen += p.readAllStandardOutput();
        return seen.contains(text);
    }, ms);
}

}  // namespace

TEST(SingleInstance, SecondStartShowsTheFirstAndExitsZero) {
    QTemporaryDir dir;
    const QString program = qEnvironmentVariable("TEST_BINARY_DIR") + "/ovalo_brendix";

    QProcess first;
    first.setProcessEnvironment(isolatedEnv(dir));
    first.start(program, {"one"});
    QByteArray out;
    // The second start has to wait until the first is up, or the two would race.
    ASSERT_TRUE(waitForLine(first, "first-frame-epoch-ms=", out, 10000)) << out.constData();

    QProcess second;
    second.setProcessEnvironment(isolatedEnv(dir));
    second.start(program, {"window=dravel", "extra"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("first-frame")) << "the second never opened a window";

    EXPECT_TRUE(waitForLine(first, "show-requested", out, 5000)) << out.constData();
    EXPECT_FALSE(out.contains("extra")) << "the second start's arguments are not passed on";
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
}
