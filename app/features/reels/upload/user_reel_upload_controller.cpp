/*
 * Runs one upload at a time and shows its stages as states. A clip goes through intent, file
 * transfer, an optional extra step and commit, while a custom job brings its own steps; both share
 * the busy flag and the way errors and endings are handled. The outcome is both set as the last
 * state and returned to the caller. An empty answer means another run was still going and nothing
 * was started.
 */
#include "app/features/reels/upload/user_reel_upload_controller.h"

#include <algorithm>

std::optional<QString> reelUploadFileName(const QString& path) {
    // Empty parts are skipped, so "/a/b.mp4/" still gives "b.mp4", and a path of slashes alone
    // gives nothing.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    return parts.last();
}

void UserReelUploadController::report(double progress) { setState(UserReelUploadInProgress{progress}); }

// Rethrowing lets the catch clauses sort the error by type; the pointer must therefore not be
// null.
UserReelUploadState UserReelUploadController::failureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const UserReelException& e) {
        return UserReelUploadFailed{e.code()};
    } catch (...) {
        return UserReelUploadFailed{UserReelErrorCode::unknown};
    }
}

void UserReelUploadController::finish(const UserReelUploadState& last) {
    // Cleared before the state is set, so code that reacts to the last state can already submit
    // again.
    busy_ = false;
    setState(last);
}

QCoro::Task<std::optional<UserReelUploadState>> UserReelUploadController::submit(ReelVideoSubmission s) {
    if (busy_) co_return std::nullopt;
    busy_ = true;
    setState(UserReelUploadInProgress{0.0});
    // The token expires with the controller. After a wait, members are touched only while it
    // holds; the copied repository pointer keeps the later steps usable either way.
    std::weak_ptr<void> alive = aliveToken();
    auto repo = repository_;
    UserReelUploadState last;
    try {
        const qint64 length = uploadFileLength(s.path);
        auto intentTask = repo->createUploadIntent(s.contentType, reelUploadFileName(s.path), length);
        const UserReelUploadIntent intent = co_await std::move(intentTask);
        auto* self = this;
        UploadProgress onBytes = [alive, self](qint64 sent, qint64 total) {
            // An unknown or zero total reports nothing, which also avoids dividing by zero; 250 of
            // 1000 bytes report 0.25.
            if (total > 0 && !alive.expired()) self->report(double(sent) / double(total));
        };
        auto putTask = repo->uploadVideoFile(intent.uploadUrl, s.path, s.contentType, std::move(onBytes));
        co_await std::move(putTask);
        QString key = intent.objectKey;
        if (s.postProcess) {
            if (!alive.expired()) report(1.0);
            auto stepTask = s.postProcess(key);
            // The extra step may return another key, and that is the one committed.
            key = co_await std::move(stepTask);
        }
        auto commitTask = repo->commit(key, s.fields);
        const UserReelCommitResult result = co_await std::move(commitTask);
        last = UserReelUploadDone{result.reel, result.published};
    } catch (...) {
        last = failureOf(std::current_exception());
    }
    // Without a living controller no state is set, but the caller still gets the outcome.
    if (!alive.expired()) finish(last);
    co_return last;
}

QCoro::Task<std::optional<UserReelUploadState>> UserReelUploadController::runCustom(ReelCustomJob job) {
    if (busy_) co_return std::nullopt;
    busy_ = true;
    setState(UserReelUploadInProgress{0.0});
    std::weak_ptr<void> alive = aliveToken();
    auto* self = this;
    ReelProgress onProgress = [alive, self](double v) {
        // The job's own figures are held to the range, so 1.2 is shown as 1.0.
        if (!alive.expired()) self->report(std::clamp(v, 0.0, 1.0));
    };
    UserReelUploadState last;
    try {
        auto task = job(std::move(onProgress));
        const UserReelCommitResult result = co_await std::move(task);
        last = UserReelUploadDone{result.reel, result.published};
    } catch (...) {
        last = failureOf(std::current_exception());
    }
    if (!alive.expired()) finish(last);
    co_return last;
}

const di::StateNotifierProvider<UserReelUploadController> userReelUploadControllerProvider{
    "userReelUploadControllerProvider",
    [](di::Ref& ref) { return std::make_shared<UserReelUploadController>(ref.watch(userReelPublishRepositoryProvider)); },
    true};
