#include "app/core/storage/qt_keychain_secret_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <chrono>

#include "tests/support/run_task.h"

using namespace std::chrono_literals;

namespace {

// The job never reaches the secret service: the test finishes it itself (as QtKeychain does,
// by a queued call, or at once), in time or after the request's limit.
struct KeychainLateRow {
    const char* name;
    bool write;
    bool inTime;
    bool queued;
};

TEST(QtKeychainLateJob, AJobFinishedAfterTheLimitTimesOutTouchesNothingAndIsDeleted) {
    const KeychainLateRow rows[] = {
        {"read answered in time", false, true, true},
        {"write answered in time", true, true, true},
        {"read answered late, queued", false, false, true},
        {"read answered late, direct", false, false, false},
        {"write answered late, queued", true, false, true},
        {"write answered late, direct", true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<QKeychain::Job> job;
        auto finish = [&job] {
            if (job) job->emitFinishedWithError(QKeychain::EntryNotFound, QStringLiteral("no such entry"));
        };
        QtKeychainSecretService secrets(20ms, [&](QKeychain::Job* j) {
            job = j;
            if (row.inTime) QTimer::singleShot(0, j, finish);
        });
        const SecretReply reply = row.write ? test_support::runTask(secrets.write(QStringLiteral("late-test"),
                                                                                  QStringLiteral("key"), QStringLiteral("s")))
                                            : test_support::runTask(secrets.read(QStringLiteral("late-test"), QStringLiteral("key")));
        EXPECT_EQ(QtKeychainSecretService::pendingRequests(), 0);
        if (row.inTime) {
            EXPECT_EQ(reply.kind, SecretReply::NotFound);
        } else {
            // Unfinished, the job waits for its answer.
            ASSERT_FALSE(job.isNull());
            EXPECT_EQ(reply.kind, SecretReply::Failed);
            EXPECT_EQ(reply.message, QStringLiteral("no answer within 20 ms"));
            if (row.queued) QTimer::singleShot(0, job, finish);
            else finish();
        }
        // Either way the job goes once it has finished (a delete asked for outside the event
        // loop waits for a pass of deferred deletes, as a running program makes).
        EXPECT_TRUE(test_support::spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return job.isNull();
        }, 5000));
    }
}

}  // namespace
