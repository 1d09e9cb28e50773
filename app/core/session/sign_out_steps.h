#pragma once

#include <memory>
#include <vector>

#include "app/core/bootstrap/feature_module.h"

// The user-scoped clean-up steps of every module, in module order; the sign-in
// controller runs them one after another at sign-out.
extern const di::Provider<std::shared_ptr<const std::vector<SignOutStep>>> signOutStepsProvider;
