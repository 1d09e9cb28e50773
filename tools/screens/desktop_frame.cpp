#include "tools/screens/desktop_frame.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/router/app_router.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
const char kScenePage[] = "desktopScenePage";
}

DesktopFrames::DesktopFrames(di::ProviderContainer& container, std::shared_ptr<di::ProviderContainer> listContainer)
    : container_(container),
      listContainer_(std::move(listContainer)),
      // A location of no route: the shell shows the page, not its "pick a conversation" placeholder.
      router_(std::make_unique<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})), AppRouter::Redirect{},
                                          QStringLiteral("/scene"))) {
    // The list beside every page shows the conversations, whatever section a scene or an earlier
    // run left chosen in the stored settings.
    auto chosen = listContainer_->read(chatSectionProvider.notifier)->choose(ChatSection::chats);
    Q_UNUSED(chosen);
}

DesktopFrames::~DesktopFrames() { delete list_.data(); }

QWidget* DesktopFrames::frame(QWidget* page, bool signedIn) {
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("desktopWindow"));
    applyAppTheme(window, AppThemeMode::dark);
    di::ProviderScope::attach(window, &container_);
    window->setFixedSize(windowSize);
    window->setProperty(kScenePage, QVariant::fromValue(static_cast<QObject*>(page)));

    auto* sheet = qobject_cast<AppSheetPanel*>(page);
    QWidget* child = page;
    if (sheet) {
        child = new QWidget;
        child->setObjectName(QStringLiteral("desktopSheetGround"));
    }
    const std::shared_ptr<ScreenRegistry> screens = container_.read(screenRegistryProvider);
    OvaloDesktopShell::Parts parts = OvaloDesktopShell::partsFrom(screens);
    const auto build = parts.listPage;
    parts.listPage = [this, build] {
        if (!list_) {
            list_ = new QWidget;
            list_->setObjectName(QStringLiteral("desktopListPane"));
            di::ProviderScope::attach(list_, listContainer_.get());
            auto* layout = new QVBoxLayout(list_);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(build());
        }
        return list_.data();
    };
    auto* shell = new OvaloDesktopShell(router_.get(), child, parts, window);
    shell->setSignedIn(signedIn);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    layout->activate();
    // A dialog the scene opened over its own page opens over the window, as one opened from a
    // page shown in the window does: the list beside it is under its barrier too.
    for (ModalOverlay* overlay : page->findChildren<ModalOverlay*>()) {
        if (overlay->isFinished() || overlay->isHidden() || overlay->parentWidget() == window) continue;
        overlay->setParent(window);
        overlay->open();
    }
    if (sheet) {
        // Opened from the page's pane, as a page opens its sheets.
        auto* overlay = new ModalOverlay(child, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
        overlay->setPanel(sheet, overlay->maxHeightFraction());
        // Opened once the window shows, as in a shown window: the keyboard goes to the first
        // control of the panel as laid out, not of one not laid out yet.
        QMetaObject::invokeMethod(overlay, &ModalOverlay::open, Qt::QueuedConnection);
    }
    return window;
}

QWidget* DesktopFrames::pageOf(QWidget* window) {
    return qobject_cast<QWidget*>(window->property(kScenePage).value<QObject*>());
}

void DesktopFrames::release(QWidget* window) {
    if (list_) {
        // The next window is a new start: the keyboard is not left in the list it shares.
        if (QWidget* focus = QApplication::focusWidget(); focus && list_->isAncestorOf(focus)) focus->clearFocus();
        if (auto* pane = qobject_cast<QStackedWidget*>(list_->parentWidget())) pane->removeWidget(list_);
        list_->hide();
        list_->setParent(nullptr);
    }
    delete window;
}
