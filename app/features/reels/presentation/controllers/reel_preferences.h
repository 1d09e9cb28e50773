#pragma once

// The muted and auto-play-next choices: false at first, the stored value once read, then
// every change (stored without waiting).

#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/reel_preferences_store.h"

class ReelPreferenceController : public di::StateNotifier<bool> {
public:
    enum class Which { muted, autoPlayNext };
    ReelPreferenceController(std::shared_ptr<ReelPreferencesStore> store, Which which);
    void set(bool value);

private:
    static QCoro::Task<> restore(std::weak_ptr<void> alive, ReelPreferenceController* self,
                                 std::shared_ptr<ReelPreferencesStore> store, Which which);
    std::shared_ptr<ReelPreferencesStore> store_;
    Which which_;
};

// true = muted.
class ReelAudioController : public ReelPreferenceController {
public:
    explicit ReelAudioController(std::shared_ptr<ReelPreferencesStore> store) : ReelPreferenceController(std::move(store), Which::muted) {}
    void setMuted(bool muted) { set(muted); }
};

// true = move on to the next reel when one ends.
class ReelAutoPlayController : public ReelPreferenceController {
public:
    explicit ReelAutoPlayController(std::shared_ptr<ReelPreferencesStore> store)
        : ReelPreferenceController(std::move(store), Which::autoPlayNext) {}
    void setEnabled(bool enabled) { set(enabled); }
};

extern const di::StateNotifierProvider<ReelAudioController> reelAudioControllerProvider;
extern const di::StateNotifierProvider<ReelAutoPlayController> reelAutoPlayControllerProvider;
