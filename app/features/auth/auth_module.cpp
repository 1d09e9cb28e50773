#include "app/features/auth/auth_module.h"

#include "app/core/session/sign_in_status.h"
#include "app/features/auth/domain/user_context.h"

namespace {
class AuthModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("auth"); }
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // Core (router, shell) follows the status only, so it never sees the user record.
        out.push_back(signInStatusProvider.overrideWith(
            [](di::Ref& ref) { return ref.watch(currentAuthStateProvider).status; }));
    }
};
}  // namespace

const FeatureModule& authModule() {
    static const AuthModule module;
    return module;
}
