#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/host/host_process.h"
#include "tests/support/sanitizer_build.h"

// Decrypted private copies never outlive the run: a SIGTERM quits cleanly (the clean-up
// at quit runs), and what a killed run left is removed at the next start.
namespace {

class PrivateCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cache = dir.filePath("cache/CorvelPay/OvaloBrendix");
    }
    void start(QProcess& p) {
        QProcessEnvironment env = host_test::isolatedEnv(dir);
        // Stopped while it still starts, the program ends with its start-up steps waiting (never
        // freed); under the address sanitizer that alone would make the exit code 1. What these
        // tests check is the quit and its clean-up.
        if (test_support::kAddressSanitizer)
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("TEST_BINARY_DIR") + "/ovalo_brendix");
        QByteArray seen;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            seen += p.readAllStandardOutput();
            return seen.contains("first-frame-epoch-ms=");
        }, 15000)) << seen.constData();
    }
    // A copy as the features leave them: one folder per action, the file inside.
    QString leaveCopy(const QString& area, const QString& name) {
        const QString folder = cache + "/" + area + "/left_1";
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("national id 29001011234567");
        return f.fileName();
    }

    QTemporaryDir dir;
    QString cache;
};

TEST_F(PrivateCopiesTest, AKilledRunsCopiesAreGoneAtTheNextStart) {
    QProcess first;
    start(first);
    const QString paper = leaveCopy("private", "proof.pdf");
    const QString dragged = leaveCopy("drag", "paper.png");
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(paper));  // kill -9 runs no clean-up

    QProcess second;
    start(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(paper) && !QFile::exists(dragged); }, 5000));
    second.terminate();
    second.waitForFinished(5000);
}

TEST_F(PrivateCopiesTest, SigtermQuitsCleanlyAndEmptiesThePrivateFolder) {
    QProcess run;
    start(run);
    const QString paper = leaveCopy("private", "paper.pdf");
    run.terminate();  // SIGTERM
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(paper));
}

}  // namespace
