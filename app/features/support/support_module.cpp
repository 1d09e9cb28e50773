#include "app/features/support/support_module.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/features/support/presentation/support_screens.h"

namespace {

class SupportScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    SupportScopedPage(QString name, Build build) : build_(std::move(build)) {
        setObjectName(std::move(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* e) override {
        if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
            if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
                built_ = true;
                layout()->addWidget(build_(*c));
            }
        }
        return QWidget::event(e);
    }

private:
    Build build_;
    bool built_ = false;
};

class SupportModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("support"); }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("ComplaintsScreen"), [](const PageRequest&) -> QWidget* {
            return new SupportScopedPage(QStringLiteral("ComplaintsPage"), [](di::ProviderContainer& c) { return new ComplaintsScreen(c); });
        });
        screens.setScreen(QStringLiteral("RegionStatusScreen"), [](const PageRequest&) -> QWidget* {
            return new SupportScopedPage(QStringLiteral("RegionStatusPage"), [](di::ProviderContainer& c) { return new RegionStatusScreen(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        const auto scene = [](const char* name, std::function<QWidget*(di::ProviderContainer&)> build) {
            return ScreenScene{QString::fromLatin1(name), 420, 720, [build](di::ProviderContainer&) -> QWidget* {
                return new ScenePage({}, build);
            }};
        };
        out.push_back(scene("complaints", [](di::ProviderContainer& c) { return new ComplaintsScreen(c); }));
        out.push_back(scene("fees", [](di::ProviderContainer& c) { return new FeesScreen(c); }));
        out.push_back(scene("region_status", [](di::ProviderContainer& c) { return new RegionStatusScreen(c); }));
    }
};

}  // namespace

const FeatureModule& supportModule() {
    static const SupportModule module;
    return module;
}
