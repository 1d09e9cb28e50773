#include "app/platform/platform_module.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/di/provider_container.h"
#include "app/platform/platform_providers.h"

namespace platform {

QCoro::Task<void> removePrivateFilesAtSignOut(di::ProviderContainer& container) {
    try {
        container.read(privateFilesProvider)->clear();
    } catch (...) {
        // Clean-up is best effort; sign-out goes on.
    }
    try {
        DesktopFileDragSource::removeCopies();
    } catch (...) {
    }
    co_return;
}

namespace {

class PlatformModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("platform"); }
    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back(SignOutStep{QStringLiteral("privateFiles"), &removePrivateFilesAtSignOut});
    }
};

}  // namespace

const FeatureModule& platformModule() {
    static const PlatformModule module;
    return module;
}

}  // namespace platform
