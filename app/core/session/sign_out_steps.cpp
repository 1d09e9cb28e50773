/*
 * Defaults to an empty but non-null list, so sign-out has no module steps to run.
 */
#include "app/core/session/sign_out_steps.h"

const di::Provider<std::shared_ptr<const std::vector<SignOutStep>>> signOutStepsProvider{
    "signOutStepsProvider", [](di::Ref&) { return std::make_shared<const std::vector<SignOutStep>>(); }};
