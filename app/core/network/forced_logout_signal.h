#pragma once

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"

// A counter the HTTP layer raises when the session cannot be refreshed; the sign-in
// controller signs out on every change. Its value means nothing beyond "changed".
class ForcedLogoutSignal : public di::StateNotifier<int> {
public:
    ForcedLogoutSignal() : di::StateNotifier<int>(0) {}
    int trigger() {
        setState(state() + 1);
        return state();
    }
};

extern const di::StateNotifierProvider<ForcedLogoutSignal> forcedLogoutSignalProvider;
