/*
 * Keeps one-way activation flags that start false, turn true from the store or from the user, and
 * are never set back here.
 */
#include "app/core/activation/activation_flags.h"

ActivationFlagController::ActivationFlagController(std::shared_ptr<ActivationPrefsStore> store, Flag flag)
    : StateNotifier(false), store_(std::move(store)), flag_(flag) {
    auto restoring = restore();
    Q_UNUSED(restoring);
}

void ActivationFlagController::turnOn() {
    // A repeated call, or one after a restored true, writes nothing.
    if (state()) return;
    setState(true);
    auto saving = flag_ == Flag::hasSeenReels ? store_->writeHasSeenReels() : store_->writeCardDismissed();
    Q_UNUSED(saving);
}

QCoro::Task<> ActivationFlagController::restore() {
    // The controller may be gone when the read ends, so the token is taken before suspending and
    // the local store pointer keeps the store alive meanwhile.
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ActivationPrefsStore> store = store_;
    auto reading = flag_ == Flag::hasSeenReels ? store->readHasSeenReels() : store->readCardDismissed();
    const std::optional<bool> stored = co_await std::move(reading);
    // Checked before state() touches the object; an absent value leaves the flag as it is.
    if (alive.expired() || !stored) co_return;
    // Only "true" is ever written, so a flag the user set before the read ended stays set.
    if (*stored && !state()) setState(true);
}

const di::StateNotifierProvider<ReelsSeenController> reelsSeenControllerProvider{
    "reelsSeenControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ReelsSeenController>(ref.watch(activationPrefsStoreProvider)); }};

const di::StateNotifierProvider<ActivationCardDismissedController> activationCardDismissedControllerProvider{
    "activationCardDismissedControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ActivationCardDismissedController>(ref.watch(activationPrefsStoreProvider)); }};
