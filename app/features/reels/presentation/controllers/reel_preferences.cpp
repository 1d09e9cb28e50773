/*
 * Holds one persisted yes/no choice per controller; the Which tag given at construction selects
 * the store calls for both the first read and later writes.
 */
#include "app/features/reels/presentation/controllers/reel_preferences.h"

ReelPreferenceController::ReelPreferenceController(std::shared_ptr<ReelPreferencesStore> store, Which which)
    : di::StateNotifier<bool>(false), store_(std::move(store)), which_(which) {
    restore(aliveToken(), this, store_, which_);
}

// Static, with its own copy of the store, so nothing in the suspended read depends on the
// controller; self is touched only after the alive token passes. An empty answer keeps the initial
// false.
QCoro::Task<> ReelPreferenceController::restore(std::weak_ptr<void> alive, ReelPreferenceController* self,
                                                std::shared_ptr<ReelPreferencesStore> store, Which which) {
    auto read = which == Which::muted ? store->readMuted() : store->readAutoPlayNext();
    const std::optional<bool> stored = co_await std::move(read);
    if (alive.expired() || !stored) co_return;
    self->setState(*stored);
}

void ReelPreferenceController::set(bool value) {
    // An unchanged value is neither announced nor written: set(false) on a state of false does
    // nothing.
    if (value == state()) return;
    setState(value);
    if (which_ == Which::muted) store_->writeMuted(value);
    else store_->writeAutoPlayNext(value);
}

const di::StateNotifierProvider<ReelAudioController> reelAudioControllerProvider{
    "reelAudioControllerProvider", [](di::Ref& ref) { return std::make_shared<ReelAudioController>(ref.watch(reelPreferencesStoreProvider)); }};

const di::StateNotifierProvider<ReelAutoPlayController> reelAutoPlayControllerProvider{
    "reelAutoPlayControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ReelAutoPlayController>(ref.watch(reelPreferencesStoreProvider)); }};
