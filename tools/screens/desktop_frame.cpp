#include "tools/screens/desktop_frame.h"

#include <QApplication>
#include <QQueue>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_frames.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/app_router.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/window/app_window.h"
#include "app/core/window/window_brand_mark.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
const char kScenePage[] = "desktopScenePage";
const char kScenePlace[] = "desktopScenePlace";
const char kPoppedAtRelease[] = "desktopPopsRouter";

// While a scene is made again as a pushed page.
bool makingPushed = false;

bool holds(const QWidget* page, const char* className) {
    if (page->inherits(className)) return true;
    for (const QWidget* w : page->findChildren<QWidget*>())
        if (w->inherits(className)) return true;
    return false;
}

// The widget a scene's wrappers (a scene page, a look frame, a plain holder) come down to.
QWidget* coreOf(QWidget* page) {
    QWidget* w = page;
    for (int depth = 0; depth < 8; ++depth) {
        QWidget* only = nullptr;
        int shown = 0;
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c->isWindow() || c->isHidden()) continue;
            ++shown;
            only = c;
        }
        if (shown != 1 || w->inherits("AppSheetPanel")) break;
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (w != page && cls != QLatin1String("QWidget") && cls != QLatin1String("ScenePage") && !w->inherits("ChatLookFrame")) break;
        w = only;
    }
    return w;
}

// Keeps a widget as large as the parent it watches.
class FillsItsParent : public QObject {
public:
    explicit FillsItsParent(QWidget* child) : QObject(child), child_(child) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == child_->parentWidget()) child_->setGeometry(child_->parentWidget()->rect());
        return false;
    }

private:
    QWidget* child_;
};

bool namedAs(const QWidget* w, QLatin1String end) {
    return QString::fromLatin1(w->metaObject()->className()).endsWith(end) || w->objectName().endsWith(end, Qt::CaseInsensitive);
}

// A page's own cards with nothing of a page around them: no app bar, no list, no field.
bool isComponent(QWidget* core) {
    if (namedAs(core, QLatin1String("Card")) || namedAs(core, QLatin1String("Rail")) || namedAs(core, QLatin1String("SnackBar"))) return true;
    int cards = 0, others = 0;
    for (QWidget* c : core->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || c->isHidden()) continue;
        (namedAs(c, QLatin1String("Card")) ? cards : others)++;
    }
    return cards > 0 && others == 0;
}
}  // namespace

DesktopFrames::DesktopFrames(di::ProviderContainer& container, std::shared_ptr<di::ProviderContainer> listContainer)
    : container_(container),
      listContainer_(std::move(listContainer)),
      router_(std::make_unique<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})), AppRouter::Redirect{},
                                          QStringLiteral("/scene"))),
      chatRouter_(std::make_unique<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})), AppRouter::Redirect{},
                                              QStringLiteral("/chat"))) {
    // The list beside every page shows the conversations, whatever section a scene or an earlier
    // run left chosen in the stored settings.
    auto chosen = listContainer_->read(chatSectionProvider.notifier)->choose(ChatSection::chats);
    Q_UNUSED(chosen);
    // A page is opened over another when its route lies under another route's path ("/account"
    // under "/account/complaints"), unless the same page also stands at the bottom somewhere.
    const std::vector<AppRoute> routes = appRouteList(RouteGroups{});
    QSet<QString> paths, bottom;
    for (const AppRoute& r : routes) paths.insert(r.path.toLower());
    for (const AppRoute& r : routes) {
        if (r.page.isEmpty()) continue;
        pages_.insert(r.page);
        QString parent = r.path.toLower();
        bool over = false;
        while (!over && parent.lastIndexOf(QLatin1Char('/')) > 0) {
            parent = parent.left(parent.lastIndexOf(QLatin1Char('/')));
            over = paths.contains(parent);
        }
        (over ? pushed_ : bottom).insert(r.page);
    }
    pushed_.subtract(bottom);
    // The account page stands alone in the table but is only ever opened over the home (from
    // its picture), as the window shows it: with the way back.
    pushed_.insert(QStringLiteral("AccountProfileScreen"));
}

DesktopFrames::~DesktopFrames() { delete list_.data(); }

di::Override DesktopFrames::pushedRouters() {
    return di::Override{&goRouterProvider, false, [](di::Ref& ref, const di::ProviderBase& provider) {
                            std::shared_ptr<void> made = provider.create(ref);
                            const auto& router = *static_cast<std::shared_ptr<AppRouter>*>(made.get());
                            // The same location again: the scene's page stays the one shown.
                            if (makingPushed && router && !router->canPop()) router->push(router->current().state.location);
                            return made;
                        }};
}

QWidget* DesktopFrames::groundPage() {
    for (const Maker& make : grounds_) {
        QWidget* ground = make();
        if (!ground) continue;
        bool open = false;
        for (ModalOverlay* overlay : ground->findChildren<ModalOverlay*>()) open = open || !overlay->isFinished();
        const Place place = placeFor(ground);
        // A page opened over another stands in the pane in the frame the window gives it.
        if (!open && place == Place::pushed) {
            // Made again with a page below it in its router, so it shows its own way back.
            delete ground;
            makingPushed = true;
            ground = make();
            makingPushed = false;
            return new PushedPageFrame(ground, [] {});
        }
        if (!open && place == Place::page) return ground;
        delete ground;
    }
    return nullptr;
}

QWidget* DesktopFrames::frameBuilt(const Maker& build, bool signedIn, int width, const std::vector<Maker>& grounds) {
    grounds_ = grounds;
    const auto forget = qScopeGuard([this] { grounds_.clear(); });
    QWidget* page = build();
    if (placeFor(page) != Place::pushed) return frame(page, signedIn, width);
    delete page;
    // The tool's own container lends its router to the pages it makes directly.
    const std::shared_ptr<AppRouter> shared = container_.read(goRouterProvider);
    const bool pushedShared = shared && !shared->canPop();
    if (pushedShared) shared->push(shared->current().state.location);
    makingPushed = true;
    page = build();
    makingPushed = false;
    const bool ownBack = PushedPageFrame::pageShowsBack(page);
    QWidget* window = frame(page, signedIn, width);
    window->setProperty(kPoppedAtRelease, pushedShared);
    window->setProperty("desktopPageOwnBack", ownBack);
    return window;
}

DesktopFrames::Place DesktopFrames::placeFor(QWidget* page) const {
    if (holds(page, "TermsScreen") || holds(page, "ForcedUpdateScreen")) return Place::gate;
    if (holds(page, "ChatConversationsScreen")) return Place::listPane;
    for (ModalOverlay* overlay : page->findChildren<ModalOverlay*>())
        if (!overlay->isFinished() && !overlay->isHidden()) return Place::page;
    QWidget* core = coreOf(page);
    if (page->property(kPushedScenePage).toBool() || core->property(kPushedScenePage).toBool()) return Place::pushed;
    // An overlay of its own over the whole window (a message's pockets), over the shell.
    if (namedAs(core, QLatin1String("Overlay"))) return Place::overlay;
    if (core->inherits("AppSheetPanel") || namedAs(core, QLatin1String("Sheet")) || namedAs(core, QLatin1String("SheetView")))
        return Place::sheet;
    if (namedAs(core, QLatin1String("Dialog"))) return Place::dialog;
    // The outermost routed page the scene holds decides whether it was pushed.
    QQueue<QWidget*> next;
    next.enqueue(page);
    while (!next.isEmpty()) {
        QWidget* w = next.dequeue();
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (pages_.contains(cls) || pages_.contains(w->objectName()))
            return pushed_.contains(cls) || pushed_.contains(w->objectName()) ? Place::pushed : Place::page;
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) next.enqueue(c);
    }
    if (isComponent(core)) return Place::component;
    return Place::page;
}

QWidget* DesktopFrames::shellWindow(QWidget* page, QWidget* child, bool signedIn, bool listIsPage) {
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("desktopWindow"));
    applyAppTheme(window, AppThemeMode::dark);
    di::ProviderScope::attach(window, &container_);
    window->setFixedSize(windowSize);
    window->setProperty(kScenePage, QVariant::fromValue(static_cast<QObject*>(page)));
    const std::shared_ptr<ScreenRegistry> screens = container_.read(screenRegistryProvider);
    // The placeholder shows the window's mark, as the program's root gives it.
    const AppWindow mark = container_.read(appWindowProvider);
    OvaloDesktopShell::Parts parts =
        OvaloDesktopShell::partsFrom(screens, [mark] { return static_cast<QWidget*>(new WindowBrandMark(mark, 72)); });
    if (listIsPage) {
        // The scene is the list itself: the list pane holds it, and nothing else is a list.
        parts.listPage = [page] { return page; };
    } else {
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
    }
    auto* shell = new OvaloDesktopShell(listIsPage ? chatRouter_.get() : router_.get(), child, parts, window);
    shell->setSignedIn(signedIn);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    layout->activate();
    return window;
}

QWidget* DesktopFrames::frame(QWidget* page, bool signedIn, int width) {
    const Place place = placeFor(page);
    QWidget* window = nullptr;
    switch (place) {
    case Place::component: {
        // Alone, at the width the scene gives it and its own height.
        window = new QWidget;
        window->setObjectName(QStringLiteral("desktopComponent"));
        applyAppTheme(window, AppThemeMode::dark);
        window->setAutoFillBackground(true);
        di::ProviderScope::attach(window, &container_);
        window->setProperty(kScenePage, QVariant::fromValue(static_cast<QObject*>(page)));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        // As tall as its text needs at that width, as a page alone is drawn.
        const int height = page->hasHeightForWidth() ? qMax(page->sizeHint().height(), page->heightForWidth(width)) : page->sizeHint().height();
        window->setFixedSize(width, qMax(height, page->minimumSizeHint().height()));
        break;
    }
    case Place::gate: {
        // The gate stands in place of the whole window; the shell waits under it.
        window = new QWidget;
        window->setObjectName(QStringLiteral("desktopWindow"));
        applyAppTheme(window, AppThemeMode::dark);
        di::ProviderScope::attach(window, &container_);
        window->setFixedSize(windowSize);
        window->setProperty(kScenePage, QVariant::fromValue(static_cast<QObject*>(page)));
        auto* gate = new QStackedWidget(window);
        gate->setObjectName(QStringLiteral("desktopGate"));
        gate->addWidget(page);
        gate->setCurrentWidget(page);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(gate);
        break;
    }
    case Place::listPane:
        window = shellWindow(page, nullptr, signedIn, true);
        break;
    case Place::sheet:
    case Place::dialog: {
        // Opened from its page in the page pane, as a page opens its sheets and dialogs.
        QWidget* ground = groundPage();
        if (ground) {
            ground->setProperty("desktopSheetGroundPage", true);
        } else {
            ground = new QWidget;
            ground->setObjectName(QStringLiteral("desktopSheetGround"));
        }
        window = shellWindow(page, ground, signedIn, false);
        QWidget* core = coreOf(page);
        auto* overlay = new ModalOverlay(ground, place == Place::sheet ? ModalOverlay::Placement::bottom : ModalOverlay::Placement::center,
                                         QColor::fromRgba(kDefaultBarrierColor));
        // The scene's own container stays the one its sheet reads, and the scene's holder (page)
        // stays alive hidden inside the ground, keeping that container.
        if (auto* container = di::ProviderScope::of(core)) di::ProviderScope::attach(overlay, container);
        page->setParent(ground);
        page->hide();
        // A sheet in the chat look keeps the look frame around it.
        QWidget* lifted = core;
        for (QWidget* w = core; w && w != page->parentWidget(); w = w->parentWidget())
            if (w->inherits("ChatLookFrame")) lifted = w;
        QWidget* panel = lifted;
        if (place == Place::sheet && !lifted->inherits("AppSheetPanel")) {
            const AppTheme theme = AppTheme::of(core);
            panel = new AppSheetPanel(lifted, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
        }
        overlay->setPanel(panel, overlay->maxHeightFraction());
        lifted->show();
        QMetaObject::invokeMethod(overlay, &ModalOverlay::open, Qt::QueuedConnection);
        break;
    }
    case Place::pushed: {
        auto* pushed = new PushedPageFrame(page, [] {});
        window = shellWindow(page, pushed, signedIn, false);
        break;
    }
    case Place::page:
        window = shellWindow(page, page, signedIn, false);
        break;
    case Place::overlay: {
        // Over the page it opens from, in the page pane: the list beside it stays as it is.
        QWidget* ground = groundPage();
        if (!ground) {
            ground = new QWidget;
            ground->setObjectName(QStringLiteral("desktopSheetGround"));
        }
        window = shellWindow(page, ground, signedIn, false);
        QWidget* core = coreOf(page);
        if (auto* container = di::ProviderScope::of(core)) di::ProviderScope::attach(core, container);
        page->setParent(ground);
        page->hide();
        core->setParent(ground);
        core->setProperty("desktopOverlay", true);  // what lies under it is dimmed on purpose
        ground->installEventFilter(new FillsItsParent(core));
        core->setGeometry(ground->rect());
        core->show();
        core->raise();
        break;
    }
    }
    window->setProperty(kScenePlace, static_cast<int>(place));
    // A lone surface over an empty page: its scene names no page it opens from, or names one
    // that is no page of its own.
    if ((place == Place::sheet || place == Place::dialog) && window->findChild<QWidget*>(QStringLiteral("desktopSheetGround")))
        window->setProperty("desktopGroundMissed", true);
    // A surface the scene opened over its own page is laid out once the window shows, in the
    // pane it was opened from, as one opened from a page shown in the window is.
    for (ModalOverlay* overlay : page->findChildren<ModalOverlay*>()) {
        if (overlay->isFinished() || overlay->isHidden() || overlay->parentWidget() == window) continue;
        overlay->setParent(window);
        QMetaObject::invokeMethod(overlay, &ModalOverlay::open, Qt::QueuedConnection);
    }
    return window;
}

QWidget* DesktopFrames::pageOf(QWidget* window) {
    return qobject_cast<QWidget*>(window->property(kScenePage).value<QObject*>());
}

DesktopFrames::Place DesktopFrames::placeOf(const QWidget* window) {
    return static_cast<Place>(window->property(kScenePlace).toInt());
}

void DesktopFrames::release(QWidget* window) {
    const bool pop = window->property(kPoppedAtRelease).toBool();
    // A sheet lifted out of its scene reads the scene's container: it goes before the scene.
    qDeleteAll(window->findChildren<ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly));
    if (list_) {
        // The next window is a new start: the keyboard is not left in the list it shares.
        if (QWidget* focus = QApplication::focusWidget(); focus && list_->isAncestorOf(focus)) focus->clearFocus();
        if (auto* pane = qobject_cast<QStackedWidget*>(list_->parentWidget())) pane->removeWidget(list_);
        list_->hide();
        list_->setParent(nullptr);
    }
    delete window;
    if (pop)
        if (const std::shared_ptr<AppRouter> shared = container_.read(goRouterProvider)) shared->pop();
}
