#include "app/features/identity/identity_module.h"

namespace {
class IdentityModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("identity"); }
};
}  // namespace

const FeatureModule& identityModule() {
    static const IdentityModule module;
    return module;
}
