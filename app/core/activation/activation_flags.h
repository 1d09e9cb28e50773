#pragma once

// The flags that steer the home activation card, each a notifier of one boolean (false
// until the stored "true" is read or the user acts). They live for the whole run.

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/activation/activation_prefs_store.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"

// One flag that only ever turns on: the user's act sets it at once and saves it without
// waiting; the restore from the store never turns off a flag the user set meanwhile.
class ActivationFlagController : public di::StateNotifier<bool> {
protected:
    enum class Flag { hasSeenReels, cardDismissed };
    ActivationFlagController(std::shared_ptr<ActivationPrefsStore> store, Flag flag);
    void turnOn();

private:
    QCoro::Task<> restore();
    std::shared_ptr<ActivationPrefsStore> store_;
    Flag flag_;
};

// Whether the user has watched a reel; the reels feature reports every reel view.
class ReelsSeenController : public ActivationFlagController {
public:
    explicit ReelsSeenController(std::shared_ptr<ActivationPrefsStore> store)
        : ActivationFlagController(std::move(store), Flag::hasSeenReels) {}
    void markSeen() { turnOn(); }
};

// Whether the user closed the full home activation card.
class ActivationCardDismissedController : public ActivationFlagController {
public:
    explicit ActivationCardDismissedController(std::shared_ptr<ActivationPrefsStore> store)
        : ActivationFlagController(std::move(store), Flag::cardDismissed) {}
    void dismiss() { turnOn(); }
};

extern const di::StateNotifierProvider<ReelsSeenController> reelsSeenControllerProvider;

extern const di::StateNotifierProvider<ActivationCardDismissedController> activationCardDismissedControllerProvider;
