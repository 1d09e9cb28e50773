#pragma once

// Turns the keystrokes of the reel search field into searches: a 350 ms debounce, at
// least two characters, pages of 10, and answers applied only while their query is still
// the one typed.

#include <QSet>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/reel_discovery_repository.h"
#include "app/features/reels/domain/reel_list_state.h"
#include "app/features/reels/domain/reel_timers.h"

class ReelSearchController : public di::StateNotifier<di::AsyncValue<ReelListState>> {
public:
    static constexpr int kDebounceMs = 350;

    ReelSearchController(std::shared_ptr<ReelDiscoveryRepository> repository, std::shared_ptr<ReelTimers> timers);

    void onQueryChanged(const QString& text);
    QCoro::Task<> search();
    QCoro::Task<> loadMore();

    const QString& query() const { return query_; }

private:
    static QCoro::Task<> runSearch(std::weak_ptr<void> alive, ReelSearchController* self);
    static QCoro::Task<> runMore(std::weak_ptr<void> alive, ReelSearchController* self);

    std::shared_ptr<ReelDiscoveryRepository> repository_;
    std::shared_ptr<ReelTimers> timers_;
    std::unique_ptr<ReelTimer> debounce_;
    QString query_;
    int offset_ = 0;
    bool busy_ = false;
    QSet<QString> seen_;
};

extern const di::StateNotifierProvider<ReelSearchController> reelSearchControllerProvider;
