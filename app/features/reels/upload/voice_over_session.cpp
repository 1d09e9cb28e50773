/*
 * Drives one voice-over session through open(), startTake(), tick() and stopTake(), reporting each
 * state change through changed(). startTake() does nothing until open() has made the clip ready.
 * While a take runs its file is named by takePath_; stopTake() moves the result to recorded_, and
 * accept() empties that. Two flags guard the steps: recording_ spans the take, stopping_ the wait
 * for the recorder to finish. Callbacks hold weak references from weak_from_this(), so the session
 * has to be owned by a shared_ptr or they do nothing.
 */
#include "app/features/reels/upload/voice_over_session.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/loader/on_demand_library.h"

namespace {

QString voiceTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

}  // namespace

// The name is looked up in the media library and the function found is called at once. It returns
// a bare pointer, which the shared_ptr takes over.
std::shared_ptr<ReelVoiceRecorder> createQtVoiceRecorder() {
    return std::shared_ptr<ReelVoiceRecorder>(
        loader::onDemandFunction<ReelVoiceRecorder*()>(loader::OnDemandLibrary::media, "appMediaReelVoiceRecorder")());
}

// The stretch lasts at least one second and at most 36000: seconds 10 to 25 give a length of 15,
// and an end at or before the start gives 1.
VoiceOverSession::VoiceOverSession(std::unique_ptr<platform::NetworkVideoPlayer> clip, std::shared_ptr<ReelVoiceRecorder> recorder,
                                   std::shared_ptr<ReelTimers> timers, std::shared_ptr<platform::PrivateFiles> files,
                                   qint64 startSecond, qint64 endSecond)
    : clip_(std::move(clip)),
      recorder_(std::move(recorder)),
      timers_(std::move(timers)),
      files_(std::move(files)),
      start_(std::max<qint64>(startSecond, 0)),
      length_(std::clamp<qint64>(endSecond - startSecond, 1, 36000)) {}

VoiceOverSession::~VoiceOverSession() {
    ticker_.reset();
    QObject::disconnect(clipFailed_);
    QObject::disconnect(recorderFailed_);
    // The recorder is shared and may outlive the session, so its connections are cut here instead
    // of being left to its own destructor.
    QObject::disconnect(clipReady_);
    if (recording_ && recorder_) {
        auto t = recorder_->stop();  // the recorder lets go of the file; the take is abandoned
        Q_UNUSED(t);
    }
    // accept() has emptied recorded_ if the take was handed on, so a file that now belongs to the
    // caller is not deleted here.
    if (files_) {
        if (takePath_) files_->remove(*takePath_);
        if (recorded_) files_->remove(*recorded_);
    }
    if (clip_) clip_->pause();
}

void VoiceOverSession::changed() {
    if (onChanged) onChanged();
}

void VoiceOverSession::open() {
    if (!clip_) return;
    platform::NetworkVideoPlayer* clip = clip_.get();
    std::weak_ptr<VoiceOverSession> self = weak_from_this();
    const qint64 startMs = start_ * 1000;
    // May run twice, from the signal and from the direct call below; ready_ lets only the first
    // one seek and notify.
    const auto onReady = [self, clip, startMs] {
        auto s = self.lock();
        if (!s || s->ready_) return;
        clip->setVolume(0);
        clip->seekTo(startMs);
        s->ready_ = true;
        s->changed();
    };
    clipReady_ = QObject::connect(clip, &platform::NetworkVideoPlayer::initialized, clip, onReady);
    clipFailed_ = QObject::connect(clip, &platform::NetworkVideoPlayer::failed, clip, [self] {
        if (auto s = self.lock(); s && s->recording_)
            s->abandon(voiceTr("تعذّر تشغيل المقطع، فتوقّف التسجيل.", "The clip couldn't play, so the recording stopped."));
    });
    if (recorder_)
        recorderFailed_ = QObject::connect(recorder_.get(), &ReelVoiceRecorder::failed, recorder_.get(), [self] {
            if (auto s = self.lock(); s && s->recording_)
                s->abandon(voiceTr("تعذّر التسجيل من الميكروفون. تأكّد منه وحاول مرة أخرى.",
                                   "Couldn't record from the microphone. Check it and try again."));
        });
    clip->initialize();
    // Covers a clip that is already initialized at this point, whose signal may have come before
    // anyone could act on it.
    if (clip->isInitialized()) onReady();
}

// What started is stopped and the take is dropped, with a message.
void VoiceOverSession::abandon(const QString& message) {
    // recording_ is cleared before the recorder is stopped, so a failure signalled during that
    // stop finds it false and doesn't enter here again.
    ticker_.reset();
    const bool wasRecording = recording_;
    recording_ = false;
    if (wasRecording && recorder_) {
        auto t = recorder_->stop();
        Q_UNUSED(t);
    }
    if (clip_) {
        clip_->pause();
        clip_->seekTo(start_ * 1000);
    }
    if (takePath_ && files_) files_->remove(*takePath_);
    takePath_.reset();
    error_ = message;
    changed();
}

QCoro::Task<> VoiceOverSession::startTake() {
    // stopping_ is tested apart from recording_ because abandon() can clear recording_ while
    // stopTake() is still waiting for the recorder.
    if (!ready_ || recording_ || stopping_ || !recorder_ || !clip_) co_return;
    if (!recorder_->mayRecord()) {
        error_ = voiceTr("اسمح للتطبيق باستعمال الميكروفون من الإعدادات.", "Allow the app to use the microphone in Settings.");
        changed();
        co_return;
    }
    QString path;
    try {
        // The millisecond clock gives successive takes different names, so a new recording doesn't
        // write over the kept one.
        path = files_->makeFolder(QStringLiteral("voice")) + QStringLiteral("/voice_") +
               QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".m4a");
    } catch (...) {
        error_ = voiceTr("تعذّر التسجيل من الميكروفون. تأكّد منه وحاول مرة أخرى.", "Couldn't record from the microphone. Check it and try again.");
        changed();
        co_return;
    }
    clip_->seekTo(start_ * 1000);
    if (!recorder_->start(path)) {
        files_->remove(path);
        error_ = voiceTr("تعذّر التسجيل من الميكروفون. تأكّد منه وحاول مرة أخرى.", "Couldn't record from the microphone. Check it and try again.");
        changed();
        co_return;
    }
    // From here the new take counts. Each failure above returned with recorded_ untouched, so the
    // member keeps the earlier take when a new one can't start.
    clip_->play();
    // A new take replaces the kept one.
    if (recorded_ && files_) files_->remove(*recorded_);
    recorded_.reset();
    takePath_ = path;
    recording_ = true;
    elapsed_ = 0;
    error_.reset();
    std::weak_ptr<VoiceOverSession> self = weak_from_this();
    ticker_ = timers_->every(250, [self] {
        if (auto s = self.lock()) s->tick();
    });
    changed();
}

void VoiceOverSession::tick() {
    if (!recording_ || stopping_) return;
    const double position = double(clip_->positionMs()) / 1000.0 - double(start_);
    // With start 10 and length 15, a clip at 25.1 s gives 15.1 and ends the take. A clip that
    // stopped by itself ends it too, but only past half a second, so one that hasn't begun to play
    // isn't taken for finished.
    if (position >= double(length_) || (!clip_->isPlaying() && position > 0.5)) {
        auto t = stopTake();
        Q_UNUSED(t);
        return;
    }
    // Whole seconds for display: 12.9 s with start 10 shows 2. A position still before the start,
    // such as 9.8 s, would give -1 and is held at 0.
    elapsed_ = std::clamp<qint64>(qint64(std::floor(position)), 0, length_);
    changed();
}

QCoro::Task<> VoiceOverSession::stopTake() {
    ticker_.reset();
    if (!recording_ || stopping_) co_return;
    stopping_ = true;
    // The session may be destroyed during the wait. The recorder, the files and the take's path
    // are therefore copied into the coroutine, and members are not touched again until the weak
    // reference locks.
    std::weak_ptr<VoiceOverSession> self = weak_from_this();
    auto recorder = recorder_;
    auto files = files_;
    const std::optional<QString> take = takePath_;
    auto awaited41 = recorder->stop();
    const std::optional<QString> path = co_await std::move(awaited41);
    if (!self.lock()) {
        // Nobody is left to accept the finished file, so it is removed here.
        if (path && files) files->remove(*path);
        co_return;
    }
    stopping_ = false;
    recording_ = false;
    takePath_.reset();
    clip_->pause();
    clip_->seekTo(start_ * 1000);
    recorded_ = path;
    // The recorder named no file, so there is no take to keep; whatever it left at the requested
    // path is cleared.
    if (!path && take && files) files->remove(*take);
    changed();
}

std::optional<QString> VoiceOverSession::accept() {
    std::optional<QString> out = std::move(recorded_);
    // Moving out of an optional leaves it holding an emptied string. Without the reset, recorded()
    // would still report a take and the destructor would try to remove it.
    recorded_.reset();
    return out;
}

// Supplies the factory, not a recorder, so the media library isn't asked for until somebody calls
// it.
const di::Provider<ReelVoiceRecorderFactory> reelVoiceRecorderFactoryProvider{
    "reelVoiceRecorderFactoryProvider", [](di::Ref&) -> ReelVoiceRecorderFactory { return createQtVoiceRecorder; }};
