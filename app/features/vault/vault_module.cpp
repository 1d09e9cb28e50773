#include "app/features/vault/vault_module.h"

#include "app/features/vault/data/vault_providers.h"

namespace {
class VaultModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("vault"); }
};
}  // namespace

const FeatureModule& vaultModule() {
    static const VaultModule module;
    return module;
}
