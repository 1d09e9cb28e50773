#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"

// A controller whose state a scene or a test sets directly.
class SeededAuthController : public AuthController {
public:
    explicit SeededAuthController(AuthState state, std::shared_ptr<AuthRepository> repository = nullptr)
        : AuthController(std::move(repository), nullptr, nullptr, nullptr, nullptr) {
        setState(std::move(state));
    }
    void seed(AuthState state) { setState(std::move(state)); }
};

// The sign-in pages as the screenshot tool shows them: entry, login, registration, code,
// PIN, and the splash page with its retry, over the overrides of `module` (the sign-in module).
void addAuthScenes(const FeatureModule& module, std::vector<ScreenScene>& out);
