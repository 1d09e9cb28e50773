#pragma once

// Decides when a reel's view counts (2 s as the active page, once per reel for the run)
// and keeps the views the server counted during the run, which screens add to a reel's
// own counter.

#include <QSet>

#include <functional>
#include <map>
#include <memory>

#include "app/core/activation/activation_flags.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/reel_view_reporter.h"
#include "app/features/reels/domain/reel_timers.h"

using ReelViewCounts = std::map<QString, qint64>;

class ReelViewController : public di::StateNotifier<ReelViewCounts> {
public:
    static constexpr int kDwellMs = 2000;

    // `onSent` runs each time a reel's view is sent for the first time.
    ReelViewController(std::shared_ptr<ReelViewReporter> reporter, std::shared_ptr<ReelTimers> timers,
                       std::function<void()> onSent, int dwellMs = kDwellMs);
    ~ReelViewController() override;

    void reportView(const QString& reelId);
    void reportCompletion(const QString& reelId);
    void cancelAllPending();

    bool isPending(const QString& reelId) const { return pending_.count(reelId) > 0; }
    qint64 countFor(const QString& reelId) const;

private:
    void send(const QString& reelId);
    static QCoro::Task<> sendView(std::weak_ptr<void> alive, ReelViewController* self, std::shared_ptr<ReelViewReporter> reporter,
                                  QString reelId);

    std::shared_ptr<ReelViewReporter> reporter_;
    std::shared_ptr<ReelTimers> timers_;
    std::function<void()> onSent_;
    int dwellMs_;
    QSet<QString> sent_;
    std::map<QString, std::unique_ptr<ReelTimer>> pending_;
    QSet<QString> completed_;
};

extern const di::StateNotifierProvider<ReelViewController> reelViewControllerProvider;
