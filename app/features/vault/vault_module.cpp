#include "app/features/vault/vault_module.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/vault/presentation/screens/vault_folder_screen.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"

namespace {
// Builds its screen once it can see the container of the tree it was put into.
class VaultScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    VaultScopedPage(QString name, Build build) : build_(std::move(build)) {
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

void vaultAddScreen(ScreenRegistry& screens, const char* page,
                    std::function<QWidget*(di::ProviderContainer&, const PageRequest&)> build) {
    const QString name = QString::fromLatin1(page);
    screens.setScreen(name, [name, build](const PageRequest& request) -> QWidget* {
        return new VaultScopedPage(name + QStringLiteral("Page"),
                                   [build, request](di::ProviderContainer& c) { return build(c, request); });
    });
}

// A few papers so the dev vault has something to show, move and delete.
std::shared_ptr<VaultRepository> vaultDevSample() {
    auto repo = std::make_shared<MockVaultRepository>();
    const auto add = [&repo](const QString& title, const QString& type, std::optional<QString> folder, int size) {
        VaultNewPaper p;
        p.bytes = QByteArray(size, 'x');
        p.contentType = type;
        p.title = title;
        p.folderId = std::move(folder);
        p.source = QStringLiteral("FILE");
        repo->addPaper(std::move(p));
    };
    add(QStringLiteral("بطاقة الرقم القومي"), QStringLiteral("image/jpeg"), QStringLiteral("f-PERSONAL"), 182000);
    add(QStringLiteral("جواز السفر"), QStringLiteral("application/pdf"), QStringLiteral("f-PERSONAL"), 940000);
    add(QStringLiteral("عقد الإيجار"), QStringLiteral("application/pdf"), std::nullopt, 412000);
    add(QStringLiteral("فاتورة الكهرباء"), QStringLiteral("image/png"), std::nullopt, 96000);
    return repo;
}

QWidget* vaultScenePage(QWidget* content) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    applyAppTheme(page, AppThemeMode::dark);
    page->setAutoFillBackground(true);
    return page;
}

class VaultModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("vault"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        if (vaultUsesMock(config))
            out.push_back(vaultRepositoryProvider.overrideWith([](di::Ref&) { return vaultDevSample(); }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setWrapper(QStringLiteral("VaultLockGate"),
                           [](QWidget* child, const PageRequest&) -> QWidget* { return new VaultLockGate(child); });
        vaultAddScreen(screens, "VaultScreen",
                       [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new VaultScreen(c); });
        vaultAddScreen(screens, "VaultFolderScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            return new VaultFolderScreen(c, r.arg(QStringLiteral("folderId")).toString(), r.extraAs<VaultFolder>());
        });
    }

    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back({QStringLiteral("vault thumbnails"), [](di::ProviderContainer& c) -> QCoro::Task<void> {
                             c.read(vaultThumbCacheProvider)->wipe();
                             c.read(vaultUnlockedProvider.notifier)->lock();
                             co_return;
                         }});
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("vault_home"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultScreen(c));
                       }});
        out.push_back({QStringLiteral("vault_folder_list"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultFolderScreen(c, QStringLiteral("f-PERSONAL"), std::nullopt));
                       }});
        out.push_back({QStringLiteral("vault_locked"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           c.read(vaultRepositoryProvider)->setLock(true, QStringLiteral("WALLET_PIN"), std::nullopt);
                           c.read(vaultLockProvider.notifier)->reload();
                           return vaultScenePage(new VaultLockGate(c, new QWidget));
                       }});
        out.push_back({QStringLiteral("vault_trash"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultTrashScreen(c, {}));
                       }});
    }
};
}  // namespace

const FeatureModule& vaultModule() {
    static const VaultModule module;
    return module;
}
