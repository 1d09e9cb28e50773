#include "app/core/bootstrap/scene_page.h"

#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"

namespace {
// A scene shows the language it was built in; a controller reading the stored choice (or
// still loading, which reads as Arabic) would switch the whole process under later scenes.
std::function<std::vector<di::Override>()>& scenePageSharedMaker() {
    static std::function<std::vector<di::Override>()> make;
    return make;
}

std::function<std::vector<di::Override>()>& scenePageDevWorld() {
    static std::function<std::vector<di::Override>()> make;
    return make;
}

std::vector<di::Override> withFixedLocale(std::vector<di::Override> overrides) {
    for (di::Override& o : fixedLocaleOverrides(RuntimeLocalizations::localeCode())) overrides.push_back(std::move(o));
    for (di::Override& o : ScenePage::sharedOverrides()) overrides.push_back(std::move(o));
    return overrides;
}
}  // namespace

void ScenePage::setSharedOverrides(std::function<std::vector<di::Override>()> make) { scenePageSharedMaker() = std::move(make); }

std::vector<di::Override> ScenePage::sharedOverrides() {
    const auto& make = scenePageSharedMaker();
    return make ? make() : std::vector<di::Override>{};
}

void ScenePage::setDevWorld(std::function<std::vector<di::Override>()> make) { scenePageDevWorld() = std::move(make); }

ScenePage* ScenePage::inDevWorld(std::vector<di::Override> overrides, const std::function<QWidget*(di::ProviderContainer&)>& build) {
    const auto& make = scenePageDevWorld();
    std::vector<di::Override> all = make ? make() : std::vector<di::Override>{};
    for (di::Override& o : overrides) all.push_back(std::move(o));
    return new ScenePage(std::move(all), build);
}

ScenePage::ScenePage(std::vector<di::Override> overrides, const std::function<QWidget*(di::ProviderContainer&)>& build,
                     QWidget* parent)
    : QWidget(parent), container_(std::make_unique<di::ProviderContainer>(withFixedLocale(std::move(overrides)))) {
    di::ProviderScope::attach(this, container_.get());
    // The root gives every page the application's look; a scene stands in for the root.
    applyAppTheme(this, AppThemeMode::dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* page = build(*container_);
    layout->addWidget(page);
}

ScenePage::~ScenePage() {
    // Pages hold subscriptions into the container: they go first.
    const auto kids = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(kids);
}

namespace {
// The page a scene's sheet opens over: as tall as the sheet while the sheet stands on it.
class SheetGround : public QWidget {
public:
    QSize sizeHint() const override {
        const auto* panel = findChild<AppSheetPanel*>();
        return panel ? panel->sizeHint() : QWidget::sizeHint();
    }
};
}  // namespace

QWidget* sceneSheetOverPage(QWidget* content, const QColor& background) {
    auto* ground = new SheetGround;
    openAppBottomSheet(ground, [content](ModalOverlay*) { return content; }, background, std::nullopt);
    return ground;
}
