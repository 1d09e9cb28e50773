/*
 * Starts a QTimer when a handle is built and stops it when the handle is destroyed, with one
 * factory behind the provider that hands out one-shot and repeating handles and reads the system
 * clock.
 */
#include "app/features/reels/domain/reel_timers.h"

#include <QTimer>

namespace {

class QtReelTimer : public ReelTimer {
public:
    QtReelTimer(int ms, bool repeat, std::function<void()> fire) : timer_(new QTimer) {
        timer_->setSingleShot(!repeat);
        timer_->setInterval(ms);
        QObject::connect(timer_, &QTimer::timeout, [fire = std::move(fire)] {
            // The callback may drop its own handle, which disconnects this lambda, so a local copy
            // keeps the callable and its captures alive until the call returns.
            const auto call = fire;
            call();
        });
        timer_->start();
    }
    // A handle may be dropped from inside its own callback, so the timer goes later.
    ~QtReelTimer() override {
        timer_->stop();
        // Cut at once, because the QTimer outlives the handle until the event loop deletes it.
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    }

private:
    QTimer* timer_;
};

class QtReelTimers : public ReelTimers {
public:
    std::unique_ptr<ReelTimer> once(int ms, std::function<void()> fire) override {
        return std::make_unique<QtReelTimer>(ms, false, std::move(fire));
    }
    std::unique_ptr<ReelTimer> every(int ms, std::function<void()> fire) override {
        return std::make_unique<QtReelTimer>(ms, true, std::move(fire));
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace

std::shared_ptr<ReelTimers> qtReelTimers() { return std::make_shared<QtReelTimers>(); }

const di::Provider<std::shared_ptr<ReelTimers>> reelTimersProvider{"reelTimersProvider",
                                                                          [](di::Ref&) { return qtReelTimers(); }};
