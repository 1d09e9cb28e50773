#pragma once

// Runs one publication at a time: the upload intent, the file streamed to storage with
// progress, an optional server-side step on the stored key (the sound mix), and the commit.
// A photo post is a task the screen hands in and that shares the same progress and result.

#include <functional>
#include <memory>
#include <variant>

#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/upload/reel_publish_repository.h"

struct UserReelUploadIdle {};
struct UserReelUploadInProgress {
    double progress = 0.0;
};
struct UserReelUploadDone {
    MyUserReel reel;
    bool published = false;
};
struct UserReelUploadFailed {
    UserReelErrorCode code = UserReelErrorCode::unknown;
};
using UserReelUploadState = std::variant<UserReelUploadIdle, UserReelUploadInProgress, UserReelUploadDone, UserReelUploadFailed>;

// The stored key in, the key to commit out.
using ReelPostProcess = std::function<QCoro::Task<QString>(QString objectKey)>;
using ReelProgress = std::function<void(double)>;
using ReelCustomJob = std::function<QCoro::Task<UserReelCommitResult>(ReelProgress progress)>;

struct ReelVideoSubmission {
    QString path;
    QString contentType = QStringLiteral("video/mp4");
    ReelCommitFields fields;  // durationSeconds included
    ReelPostProcess postProcess;
};

class UserReelUploadController : public di::StateNotifier<UserReelUploadState> {
public:
    // `initial` other than idle is for the screenshot scenes.
    explicit UserReelUploadController(std::shared_ptr<UserReelPublishRepository> repository,
                                      UserReelUploadState initial = UserReelUploadIdle{})
        : StateNotifier(std::move(initial)), repository_(std::move(repository)) {}

    bool busy() const { return busy_; }
    // Never fails. Answers the job's last state (also when this controller went meanwhile),
    // or nothing when a job was already running and this call was ignored.
    QCoro::Task<std::optional<UserReelUploadState>> submit(ReelVideoSubmission submission);
    QCoro::Task<std::optional<UserReelUploadState>> runCustom(ReelCustomJob job);

private:
    void report(double progress);
    void finish(const UserReelUploadState& last);
    static UserReelUploadState failureOf(std::exception_ptr error);
    std::shared_ptr<UserReelPublishRepository> repository_;
    bool busy_ = false;
};

// The last segment of a file path, or nothing when it has none.
std::optional<QString> reelUploadFileName(const QString& path);

extern const di::StateNotifierProvider<UserReelUploadController> userReelUploadControllerProvider;
