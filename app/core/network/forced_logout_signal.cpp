/*
 * Defines the provider, whose callback builds a signal starting at zero.
 */
#include "app/core/network/forced_logout_signal.h"

const di::StateNotifierProvider<ForcedLogoutSignal> forcedLogoutSignalProvider{
    "forcedLogoutSignalProvider", [](di::Ref&) { return std::make_shared<ForcedLogoutSignal>(); }};
