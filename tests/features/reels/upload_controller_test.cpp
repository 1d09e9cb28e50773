/*
 * Takes the upload controller through its jobs with a fake publish repository: intent, transfer,
 * optional post-processing and commit, ending in a done or a failed state. The fixture's listener
 * puts each new state into seen, and the tests compare that history with the calls the repository
 * counted. While the repository's gate is set, a started job waits in the transfer, so a test can
 * act in the middle of a job and then let it go on with open().
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>

#include "app/features/reels/upload/user_reel_upload_controller.h"
#include "support/run_task.h"
#include "tests/features/reels/upload_fakes.h"

using test_support::runTask;
using test_support::startTask;

namespace {

class UploadControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        clip = upload_fakes::writeFile(dir.filePath("clip.mp4"), QByteArray(1000, 'x'));
        controller = std::make_shared<UserReelUploadController>(repo);
        controller->addListener([this](const UserReelUploadState&, const UserReelUploadState& next) { seen.push_back(next); });
    }
    ReelVideoSubmission submission() {
        ReelVideoSubmission s;
        s.path = clip;
        s.fields.durationSeconds = 12;
        s.fields.title = QStringLiteral("Koshary");
        return s;
    }
    // Keeps the order of the states and skips those that are not progress, such as done and
    // failed.
    std::vector<double> progressSeen() const {
        std::vector<double> out;
        for (const auto& s : seen)
            if (auto* p = std::get_if<UserReelUploadInProgress>(&s)) out.push_back(p->progress);
        return out;
    }
    QTemporaryDir dir;
    QString clip;
    std::shared_ptr<upload_fakes::GatedPublishRepository> repo = std::make_shared<upload_fakes::GatedPublishRepository>();
    std::shared_ptr<UserReelUploadController> controller;
    std::vector<UserReelUploadState> seen;
};

}  // namespace

TEST_F(UploadControllerTest, OneJobAtATimeWithProgressAndResult) {
    // The gate has to be set before the submit, or the first job could finish before the second
    // one is tried.
    repo->gate = true;
    auto first = startTask(controller->submit(submission()));
    auto second = runTask(controller->submit(submission()));
    EXPECT_FALSE(second.has_value());  // ignored, not queued
    EXPECT_EQ(repo->intents, 1);
    // The transfer reads its reports after the gate, so they can still be set now. 250 of 1000
    // gives 0.25, and the 0.0 expected below is the job's starting state, not the {0, 0} report.
    repo->reports = {{0, 0}, {250, 1000}, {1000, 1000}};
    repo->open();
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    EXPECT_EQ(progressSeen(), (std::vector<double>{0.0, 0.25, 1.0}));  // the zero total is ignored
    ASSERT_TRUE(std::holds_alternative<UserReelUploadDone>(controller->state()));
    EXPECT_TRUE(std::get<UserReelUploadDone>(controller->state()).published);
    EXPECT_EQ(repo->committedKey, QStringLiteral("reels/user/key-1"));
    EXPECT_EQ(repo->committed.title, QStringLiteral("Koshary"));
    EXPECT_EQ(repo->uploadedFileName, QStringLiteral("clip.mp4"));
    EXPECT_FALSE(controller->busy());
}

TEST_F(UploadControllerTest, PostProcessKeyIsCommittedAndItsFailureSendsNoCommit) {
    auto s = submission();
    // Gets the key of the transferred object, and what it returns is the key that is committed.
    s.postProcess = [](QString key) -> QCoro::Task<QString> { co_return key + QStringLiteral(".mixed"); };
    runTask(controller->submit(s));
    EXPECT_EQ(repo->committedKey, QStringLiteral("reels/user/key-1.mixed"));
    EXPECT_EQ(progressSeen().back(), 1.0);

    // The first submit has already committed once, so the count starts again.
    repo->commits = 0;
    s.postProcess = [](QString) -> QCoro::Task<QString> {
        throw std::runtime_error("mix refused");
        // Never reached, but it makes the lambda a coroutine, so the exception comes out when the
        // task is awaited and not when the lambda is called.
        co_return QString();
    };
    runTask(controller->submit(s));
    EXPECT_EQ(repo->commits, 0);
    ASSERT_TRUE(std::holds_alternative<UserReelUploadFailed>(controller->state()));
    // An exception that carries no reel error code ends as unknown.
    EXPECT_EQ(std::get<UserReelUploadFailed>(controller->state()).code, UserReelErrorCode::unknown);
}

TEST_F(UploadControllerTest, FailuresKeepTheirCodeAndANewSubmitStartsANewIntent) {
    struct Case {
        std::optional<UserReelErrorCode> intent, put, commit;
        UserReelErrorCode expected;
    };
    const Case cases[] = {
        {UserReelErrorCode::kycRequired, {}, {}, UserReelErrorCode::kycRequired},
        {{}, UserReelErrorCode::uploadFailed, {}, UserReelErrorCode::uploadFailed},
        {{}, {}, UserReelErrorCode::quotaExceeded, UserReelErrorCode::quotaExceeded},
    };
    int intents = 0;
    // The same controller runs all rows. Assigning the three optionals also clears the failure of
    // the row before, and each submit has to ask for a new intent and not reuse the failed one.
    for (const Case& c : cases) {
        repo->failIntent = c.intent;
        repo->failPut = c.put;
        repo->failCommit = c.commit;
        runTask(controller->submit(submission()));
        ASSERT_TRUE(std::holds_alternative<UserReelUploadFailed>(controller->state()));
        EXPECT_EQ(std::get<UserReelUploadFailed>(controller->state()).code, c.expected);
        EXPECT_FALSE(controller->busy());
        EXPECT_EQ(repo->intents, ++intents);
    }
    // A file that went missing is an unknown failure, before anything is sent.
    repo->failIntent = repo->failPut = repo->failCommit = std::nullopt;
    auto s = submission();
    s.path = dir.filePath("gone.mp4");
    runTask(controller->submit(s));
    EXPECT_EQ(std::get<UserReelUploadFailed>(controller->state()).code, UserReelErrorCode::unknown);
    EXPECT_EQ(repo->intents, intents);
}

TEST_F(UploadControllerTest, CustomJobProgressIsClampedAndTheJobOutlivesItsController) {
    std::vector<double> reports{1.4, -0.2, 0.5};
    // A custom job reports fractions directly. 1.4 becomes 1.0, -0.2 becomes 0.0 and 0.5 stays,
    // after the 0.0 of the starting state. The capture lives in the lambda object and not in the
    // coroutine frame, so the callable has to stay alive until the job ends.
    runTask(controller->runCustom([reports](ReelProgress p) -> QCoro::Task<UserReelCommitResult> {
        for (double v : reports) p(v);
        co_return UserReelCommitResult{upload_fakes::reel(QStringLiteral("photo-1")), false};
    }));
    EXPECT_EQ(progressSeen(), (std::vector<double>{0.0, 1.0, 0.0, 0.5}));
    EXPECT_FALSE(std::get<UserReelUploadDone>(controller->state()).published);

    // The screen goes while the commit is on its way: the commit is still sent and the
    // caller still learns the result, but the gone controller is not touched.
    repo->gate = true;
    auto job = startTask(controller->submit(submission()));
    // Taken while the job waits at the gate, so a state sent to the listener after the reset would
    // show as a larger size.
    const size_t before = seen.size();
    controller.reset();
    repo->open();
    ASSERT_TRUE(test_support::spinUntil([&] { return job->done; }));
    EXPECT_EQ(repo->commits, 1);
    EXPECT_EQ(seen.size(), before);
    // Two layers are checked: the outer one is filled when the task has finished, the inner one is
    // empty for a submit that was ignored.
    ASSERT_TRUE(job->value && *job->value);
    EXPECT_TRUE(std::holds_alternative<UserReelUploadDone>(**job->value));
}
