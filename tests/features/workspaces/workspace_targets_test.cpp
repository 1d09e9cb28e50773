/*
 * Checks the way from a workspace entry's key to something on screen: the target table, the home
 * gate, the scaffold with its navigation and top strip, the switcher, and the fields of a
 * workspace sheet. A target opens when its page is in the screen registry, or for the reel upload
 * when an opener is provided, so the tests steer what appears by what they register. TargetsWorld
 * ties the fakes, router, registry and container together. Widget tests let the event loop run
 * before they measure, because layout, sliding and deferred deletion finish there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/router/route_table.h"
#include "app/core/router/router_provider.h"
#include "app/features/workspaces/data/workspace_repository.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_home_gate.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "tests/features/workspaces/workspaces_test_support.h"
#include "tests/support/stray_windows.h"

namespace {

// With everyPage false the registry stays empty, and then no target can open. With it true, a
// placeholder stands in for the page behind each table row that has one.
std::shared_ptr<ScreenRegistry> targetsRegistry(bool everyPage) {
    auto registry = std::make_shared<ScreenRegistry>();
    if (everyPage)
        for (const WorkspaceTargetRow& row : WorkspaceTargets::table()) {
            const QString page = WorkspaceTargets::pageOf(QString::fromLatin1(row.key));
            // Rows without a page, such as one opened through a callback, give an empty name and
            // must not be registered. Rows that share a page just set the same placeholder again.
            if (!page.isEmpty()) registry->setScreen(page, [](const PageRequest& r) { return makePlaceholderPage(r); });
        }
    return registry;
}

// The redirect callback answers with no target, so no location is diverted, and the stack starts
// with /home as its one page. Tests below rely on that size of 1.
std::shared_ptr<AppRouter> targetsRouter() {
    return std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                       [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/home"));
}

// The container is declared last and so is destroyed first, before the router, registry and fakes
// it was given. The router and registry are shared with the providers, so a test can look at the
// very stack that an opened target changes.
struct TargetsWorld {
    WorkspacesFixture f;
    std::shared_ptr<AppRouter> router = targetsRouter();
    std::shared_ptr<ScreenRegistry> registry;
    std::vector<QWidget*> uploads;
    std::unique_ptr<di::ProviderContainer> c;
    TargetsWorld(bool everyPage, bool reels) : registry(targetsRegistry(everyPage)) {
        std::vector<di::Override> o;
        o.push_back(goRouterProvider.overrideWithValue(router));
        o.push_back(screenRegistryProvider.overrideWithValue(registry));
        // The callback captures this, so a TargetsWorld has to stay where it was built. Without
        // the override the reel upload has nothing to open it and counts as not openable.
        if (reels) o.push_back(reelUploadOpenerProvider.overrideWithValue([this](QWidget* w) { uploads.push_back(w); }));
        c = std::make_unique<di::ProviderContainer>(f.overrides(std::move(o)));
    }
};

TEST(WorkspaceTargets, TheWholeTableOpensOnlyWhenItsScreensExist) {
    // A fixed count makes an added or removed row show up here, so the table cannot change size
    // unnoticed.
    ASSERT_EQ(WorkspaceTargets::table().size(), 59u);
    // The two worlds are the extremes: one with neither pages nor upload opener, one with both.
    // Each key must be refused by the first and accepted by the second, and canOpen() and open()
    // must agree on the refusal.
    TargetsWorld none(false, false);
    TargetsWorld all(true, true);
    for (const WorkspaceTargetRow& row : WorkspaceTargets::table()) {
        const QString key = QString::fromLatin1(row.key);
        EXPECT_FALSE(WorkspaceTargets::canOpen(*none.c, key)) << row.key;
        EXPECT_FALSE(WorkspaceTargets::open(*none.c, nullptr, key)) << row.key;
        EXPECT_TRUE(WorkspaceTargets::canOpen(*all.c, key)) << row.key;
        // A row without a route name is opened by other means. For the rest, an empty page name
        // would mean that the route table does not know the name.
        if (row.routeName) {
            EXPECT_FALSE(WorkspaceTargets::pageOf(key).isEmpty()) << row.key << " names a route the table lacks";
        }
    }
    EXPECT_EQ(none.router->stack().size(), 1u) << "nothing was pushed";
}

TEST(WorkspaceTargets, OpenPushesTheRowsRoute) {
    TargetsWorld w(true, true);
    struct Case {
        const char* key;
        const char* location;
    };
    // Two keys may lead to one location, as merchant.showroom and merchant.products do, and a
    // location may carry a query: creator.sales is the /dravel page with its sales tab chosen.
    const Case cases[] = {
        {"merchant.showroom", "/workspaces/merchant/products"},
        {"merchant.products", "/workspaces/merchant/products"},
        {"merchant.showroom.public", "/workspaces/merchant/showroom"},
        {"ccash.qr", "/workspaces/ccash/point"},
        {"creator.market", "/dravel"},
        {"creator.sales", "/dravel?tab=sales"},
        {"account", "/profile"},
        {"inspections", "/inspections"},
        {"trades.create", "/trades/create"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(WorkspaceTargets::open(*w.c, nullptr, QString::fromLatin1(k.key))) << k.key;
        EXPECT_EQ(w.router->currentLocation(), QString::fromLatin1(k.location)) << k.key;
        EXPECT_TRUE(w.router->canPop()) << "pushed, so back returns";
        // Back to /home before the next key, so each case starts from the same stack and canPop()
        // speaks for its own push.
        w.router->pop();
    }
    QWidget context;
    // This target goes to the upload opener with the caller's widget instead of pushing a route,
    // which is why it needs a real context while the routes above manage with null.
    EXPECT_TRUE(WorkspaceTargets::open(*w.c, &context, QStringLiteral("reels.upload")));
    ASSERT_EQ(w.uploads.size(), 1u);
    EXPECT_EQ(w.uploads[0], &context);
    // Keys match exactly: case, surrounding spaces and the separator count, and a bare prefix such
    // as "merchant" is no key.
    for (const char* key : {"Wallet", " wallet", "wallet ", "merchant-ledger", "", "merchant"}) {
        EXPECT_FALSE(WorkspaceTargets::canOpen(*w.c, QString::fromLatin1(key))) << key;
        EXPECT_FALSE(WorkspaceTargets::open(*w.c, nullptr, QString::fromLatin1(key))) << key;
    }
}

TEST(WorkspaceTargets, IconsAndHomeKeys) {
    EXPECT_EQ(WorkspaceTargets::icon(QStringLiteral("package")), WorkspaceTargets::icon(QStringLiteral("inventory")));
    EXPECT_EQ(WorkspaceTargets::icon(QStringLiteral("cash")), QStringLiteral("point_of_sale"));
    // The glyph for "workspace" is the same one an unknown name falls back to, so a result of
    // "category" does not tell the two apart.
    EXPECT_EQ(WorkspaceTargets::icon(QStringLiteral("workspace")), QStringLiteral("category"));
    EXPECT_EQ(WorkspaceTargets::icon(QStringLiteral("no-such")), QStringLiteral("category"));
    // A glyph of the icon set named by its own name is drawn as itself.
    EXPECT_EQ(WorkspaceTargets::icon(QStringLiteral("history")), QStringLiteral("history"));
    EXPECT_EQ(WorkspaceTargets::homeScreen(QStringLiteral("merchant.home")), std::optional<QString>(QStringLiteral("MerchantHomeScreen")));
    EXPECT_EQ(WorkspaceTargets::homeScreen(QStringLiteral("creator.market")), std::optional<QString>(QStringLiteral("CreatorShell")));
    // A known target is not necessarily a home: merchant.ledger opens a page but has no home
    // screen, and a missing key has none either.
    EXPECT_FALSE(WorkspaceTargets::homeScreen(QStringLiteral("merchant.ledger")).has_value());
    EXPECT_FALSE(WorkspaceTargets::homeScreen(std::nullopt).has_value());
}

TEST(WorkspaceTargets, EverySampleItemOpensAndHasItsOwnIcon) {
    TargetsWorld all(true, true);
    const std::vector<DomainWorkspace> sample = MockWorkspaceRepository::sample();
    bool carrier = false;
    for (const DomainWorkspace& w : sample) {
        if (w.domainType == QStringLiteral("DELIVERY_REP")) {
            // Remembered so that a sample without this workspace fails after the loop; otherwise
            // the check of its keys would simply be skipped.
            carrier = true;
            std::vector<QString> keys;
            for (const DomainWorkspaceItem& it : w.nav) keys.push_back(it.targetKey);
            // The order counts here as well as the keys.
            EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("shipping.board"), QStringLiteral("shipping.myshipments"),
                                                  QStringLiteral("shipping.myoffers"), QStringLiteral("wallet")}));
        }
        // The four item lists of a workspace are checked alike, so an entry added to one of them
        // needs both a target and a glyph.
        for (const auto* list : {&w.nav, &w.quickActions, &w.showroom, &w.topBar})
            for (const DomainWorkspaceItem& it : *list) {
                EXPECT_TRUE(WorkspaceTargets::canOpen(*all.c, it.targetKey)) << w.domainType.toStdString() << " " << it.targetKey.toStdString();
                if (!it.icon.isEmpty()) {
                    // Since "category" is the fallback, getting it for a named icon means the name
                    // has no glyph of its own. Items without an icon name are left out of this
                    // check.
                    EXPECT_NE(WorkspaceTargets::icon(it.icon), QStringLiteral("category")) << it.icon.toStdString() << " has no glyph";
                }
            }
    }
    EXPECT_TRUE(carrier) << "the sample carries a carrier workspace";
    const auto merchant = std::find_if(sample.begin(), sample.end(), [](const DomainWorkspace& w) { return w.domainType == QStringLiteral("MERCHANT"); });
    ASSERT_NE(merchant, sample.end());
    // The icon an entry shows, or "" when the list lacks it.
    auto iconOf = [](const std::vector<DomainWorkspaceItem>& list, const char* key) {
        for (const DomainWorkspaceItem& it : list)
            if (it.targetKey == QString::fromLatin1(key)) return WorkspaceTargets::icon(it.icon);
        return QString();
    };
    // The showroom management entry and the public showroom in the top bar are told apart by their
    // icons, so each is compared with the glyph of the name it should use.
    EXPECT_EQ(iconOf(merchant->nav, "merchant.showroom"), WorkspaceTargets::icon(QStringLiteral("inventory")));
    EXPECT_EQ(iconOf(merchant->topBar, "merchant.showroom.public"), WorkspaceTargets::icon(QStringLiteral("public_view")));
    EXPECT_EQ(iconOf(merchant->topBar, "merchant.notifications"), QStringLiteral("notifications_none"));
}

TEST(WorkspaceHomeGate, FollowsTheActiveWorkspace) {
    TargetsWorld w(false, false);
    // The cash home is the one registered screen. The merchant home is left out on purpose of the
    // two paths: the gate still shows it, as a workspaceScaffold.
    w.registry->setScreen(QStringLiteral("CcashHomeScreen"), [](const PageRequest& r) { return makePlaceholderPage(r); });
    w.f.repo->replies.push_back({{wsSample("MERCHANT", {wsItem("merchant.home")}), wsSample("CORVEL_CASH", {wsItem("ccash.home")}),
                                  wsSample("COMPANY", {wsItem("merchant.ledger")}), wsSample("EXPERT")},
                                 nullptr});
    int personalBuilt = 0;
    // The factory counts its calls, so the end of the test can tell a kept page from one built
    // again.
    WorkspaceHomeGate gate(*w.c, [&] {
        ++personalBuilt;
        return new QWidget;
    });
    EXPECT_EQ(gate.showing(), QStringLiteral("personal"));
    auto& controller = *w.c->read(workspaceControllerProvider.notifier);
    struct Case {
        std::optional<QString> type;
        const char* showing;
        const char* widget;
    };
    // A page is named as type/screen. COMPANY starts with merchant.ledger, which has no home
    // screen, and EXPERT has no entries, so for both the gate shows the personal page although a
    // workspace is active.
    const Case cases[] = {
        {QStringLiteral("CORVEL_CASH"), "CORVEL_CASH/CcashHomeScreen", "placeholder_CcashHomeScreen"},
        {QStringLiteral("MERCHANT"), "MERCHANT/MerchantHomeScreen", "workspaceScaffold"},
        {QStringLiteral("COMPANY"), "personal", nullptr},
        {QStringLiteral("EXPERT"), "personal", nullptr},
        {std::nullopt, "personal", nullptr},
    };
    for (const Case& k : cases) {
        test_support::runTask(controller.switchTo(k.type));
        EXPECT_EQ(gate.showing(), QString::fromLatin1(k.showing));
        if (k.widget) { EXPECT_NE(gate.findChild<QWidget*>(QString::fromLatin1(k.widget)), nullptr) << k.widget; }
    }
    // The last case left the personal page up with no type active, so a refresh changes nothing
    // about the choice and must not call the factory again.
    const int built = personalBuilt;
    test_support::runTask(controller.refresh());
    EXPECT_EQ(personalBuilt, built) << "the same choice keeps its page";
}

TEST(WorkspaceFrame, StripRuleAsAScrollSequence) {
    TopStripCollapseRule rule;
    struct Step {
        qreal offset;
        bool visible;
    };
    // Small moves add up: from 3 to 14 the strip stays, and a further 2 to 16 hides it. Going back
    // from 16 to 8 is not yet enough to show it, but 4 is. The same offset can therefore have
    // either result, depending on where the scrolling came from, so the steps must run in this
    // order on one rule.
    const Step steps[] = {{30, false}, {25, false}, {10, true}, {40, false}, {3, true}, {14, true}, {16, false}, {8, false}, {4, true}, {15, true}, {17, false}};
    for (const Step& s : steps) {
        rule.onVerticalScroll(s.offset);
        EXPECT_EQ(rule.visible(), s.visible) << s.offset;
    }
    EXPECT_EQ(rule.lastOffset(), 17);
}

// Zero gives no text at all, so there is no badge to draw; counts are written out up to 99, and
// from 100 on the text is "99+".
TEST(WorkspaceFrame, BadgeText) {
    EXPECT_FALSE(workspaceBadgeText(0).has_value());
    EXPECT_EQ(workspaceBadgeText(1), std::optional<QString>(QStringLiteral("1")));
    EXPECT_EQ(workspaceBadgeText(99), std::optional<QString>(QStringLiteral("99")));
    EXPECT_EQ(workspaceBadgeText(100), std::optional<QString>(QStringLiteral("99+")));
}

TEST(WorkspaceFrame, NavigationStripAndHomeEntry) {
    TargetsWorld w(false, false);
    // Three screens are registered, for the wallet, the merchant home and the moments entry; the
    // other entries given to the workspace below have none and must not get a button.
    w.registry->setScreen(QStringLiteral("WalletHomeScreen"), [](const PageRequest& r) { return makePlaceholderPage(r); });
    w.registry->setScreen(QStringLiteral("MerchantHomeScreen"), [](const PageRequest& r) { return makePlaceholderPage(r); });
    w.registry->setScreen(QStringLiteral("ReelFeedScreen"), [](const PageRequest& r) { return makePlaceholderPage(r); });
    DomainWorkspace store = wsSample("MERCHANT", {wsItem("merchant.home"), wsItem("merchant.ledger"), wsItem("wallet"), wsItem("company.audit")});
    store.topBar = {wsItem("moments"), wsItem("ccash.book")};
    w.f.repo->replies.push_back({{store, wsSample("CORVEL_CASH", {wsItem("ccash.home")})}, nullptr});
    (void)w.c->read(workspaceControllerProvider);
    // The read before this starts the fetch that brings the list; switchTo() ignores a type the
    // list does not hold, so it has to come second.
    test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->switchTo(QStringLiteral("MERCHANT")));

    WorkspaceScaffoldOptions o;
    o.title = QStringLiteral("Store");
    o.currentKey = QStringLiteral("wallet");
    // The frame's parts are made before they have a holder: none opens as a window of its own,
    // not even for a moment.
    test_support::StrayWindows windows;
    auto* frame = new WorkspaceScaffold(*w.c, std::move(o));
    // The frame is created without a parent, so this pointer owns it and deletes it when the test
    // ends early on a failed assertion too.
    std::unique_ptr<QWidget> keep(frame);
    EXPECT_TRUE(windows.shown.isEmpty()) << windows.shown.join(u' ').toStdString();
    QStringList nav;
    for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QStringLiteral("ws_nav_"))) nav << b->objectName();
    // Sorted because the check is about which buttons exist, not about the order in which the
    // widget tree returns them.
    nav.sort();
    EXPECT_EQ(nav, (QStringList{QStringLiteral("ws_nav_merchant.home"), QStringLiteral("ws_nav_wallet")}));
    EXPECT_EQ(frame->accent(), QColor(0x4D, 0xD2, 0xB5));
    ASSERT_NE(frame->findChild<QAbstractButton*>(QStringLiteral("wsTop_moments")), nullptr);
    EXPECT_EQ(frame->findChild<QAbstractButton*>(QStringLiteral("wsTop_ccash.book")), nullptr);

    // The current entry does nothing; the home entry returns to the first page.
    frame->findChild<QAbstractButton*>(QStringLiteral("ws_nav_wallet"))->click();
    // The wallet is the frame's currentKey, so its button must not push the page a second time.
    EXPECT_EQ(w.router->stack().size(), 1u);
    // Two pages on top of /home make a stack of three, which the home entry must take down to one
    // in a single click rather than adding a page.
    w.router->push(QStringLiteral("/wallet"));
    w.router->push(QStringLiteral("/trades"));
    frame->findChild<QAbstractButton*>(QStringLiteral("ws_nav_merchant.home"))->click();
    EXPECT_EQ(w.router->stack().size(), 1u);
    frame->findChild<QAbstractButton*>(QStringLiteral("wsTop_moments"))->click();
    EXPECT_EQ(w.router->currentLocation(), QStringLiteral("/zenvar-studio?m=1"));

    // The strip hides on a downward scroll of the body's vertical scroll area.
    frame->onBodyScrolled(40);
    EXPECT_FALSE(frame->stripVisible());

    // Leaving the workspace restyles the open frame: no strip, no bottom bar, the gold accent.
    test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->switchTo(std::nullopt));
    QApplication::processEvents();
    EXPECT_EQ(frame->accent(), QColor::fromRgba(0xFFAF8B3A));
    // processEvents() does not promise to deliver deferred deletions, so widgets given to
    // deleteLater() could still be found as children. Sending these events by hand removes them
    // before the two lookups.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("workspaceBottomNav")), nullptr);
    EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("workspaceTopStrip")), nullptr);
}

// The store's strip at the desktop size and at the window's least width, in both languages:
// every entry shows its whole name, and one the pane has no room for is scrolled to when the
// keyboard reaches it, with arrows at the strip's ends for the mouse.
TEST(WorkspaceFrame, TheStripShowsWholeNamesAndScrollsToEachEntry) {
    for (const char* lang : {"ar", "en"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        // The language and the layout direction are separate process-wide settings, and both have
        // to be in place before the scaffold is built.
        QApplication::setLayoutDirection(QString::fromLatin1(lang) == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        TargetsWorld w(true, true);
        std::vector<DomainWorkspace> sample = MockWorkspaceRepository::sample();
        const auto store = std::find_if(sample.begin(), sample.end(), [](const DomainWorkspace& d) { return d.domainType == QStringLiteral("MERCHANT"); });
        ASSERT_NE(store, sample.end());
        w.f.repo->replies.push_back({{*store}, nullptr});
        (void)w.c->read(workspaceControllerProvider);
        test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->switchTo(QStringLiteral("MERCHANT")));
        WorkspaceScaffoldOptions o;
        o.title = QStringLiteral("Store");
        QWidget window;
        window.setLayoutDirection(QApplication::layoutDirection());
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new WorkspaceScaffold(*w.c, std::move(o)));
        // Narrowed from a width where the row fits to one where it barely does not, as a
        // window's page pane is laid out when it first opens.
        for (const int width : {1600, 400, 1180, 799}) {
            window.resize(width, 1000);
            window.show();
            window.activateWindow();
            // Keyboard focus goes to the active window, so without this wait the setFocus() calls
            // below might not reach the buttons.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            // Handling the resize can post further layout events, and the second round gives those
            // a chance to run before anything is measured.
            QApplication::processEvents();
            QApplication::processEvents();
            std::vector<IconLabelButton*> entries;
            for (IconLabelButton* b : window.findChildren<IconLabelButton*>())
                if (b->objectName().startsWith(QStringLiteral("wsTop_"))) entries.push_back(b);
            // The strip must hold one button for each top bar entry that can be opened. The
            // minimum of 8 below keeps the row long enough to overflow at 400.
            ASSERT_EQ(entries.size(), openableEntries(*w.c, store->topBar).size()) << lang;
            ASSERT_GE(entries.size(), 8u) << lang;
            auto* forward = window.findChild<QWidget*>(QStringLiteral("workspaceTopStripForward"));
            auto* area = window.findChild<QScrollArea*>(QStringLiteral("workspaceTopStripScroll"));
            ASSERT_TRUE(forward && area);
            // At 799 the English row is a little too wide, the Arabic one fits.
            EXPECT_EQ(forward->isVisible(), width == 400 || (width == 799 && QString::fromLatin1(lang) == QStringLiteral("en"))) << lang << " at " << width;
            auto* strip = window.findChild<QWidget*>(QStringLiteral("workspaceTopStrip"));
            for (const char* arrow : {"workspaceTopStripBack", "workspaceTopStripForward"}) {
                auto* a = window.findChild<QWidget*>(QString::fromLatin1(arrow));
                if (a->isVisible()) {
                    // A widget's geometry is in its parent's coordinates, so this compares
                    // directly with the strip's own rectangle. A hidden arrow may keep an outdated
                    // place and is skipped.
                    EXPECT_TRUE(strip->rect().contains(a->geometry())) << lang << " at " << width << ": " << arrow << " outside the strip";
                }
            }
            for (IconLabelButton* b : entries) {
                // The size hint includes the full label, so a narrower button would have to cut
                // its name. Overflow must be met by scrolling, not by squeezing.
                EXPECT_GE(b->width(), b->sizeHint().width()) << lang << " at " << width << ": " << b->text().toStdString() << " is cut";
                // The reason says the focus came by the Tab key, which is the case in which the
                // strip has to scroll the entry into sight.
                b->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                // Mapped into the viewport, the button's rectangle reflects the current scroll
                // position, and asking for the whole of it rejects entries that are half visible,
                // in either reading direction.
                const QRect inView(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(area->viewport()->rect().contains(inView)) << lang << " at " << width << ": " << b->text().toStdString()
                                                                       << " out of sight when reached";
            }
        }
    }
    // Both settings outlive the test, so they are put back for the ones that run after it.
    RuntimeLocalizations::use(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// Scrolled to the foot of a page a little taller than its view, the strip slides away once: the
// taller view pulls the page back by itself, which is no scroll up, so the strip does not slide
// in again (and out, and in) with the page moving under the pointer.
TEST(WorkspaceFrame, TheStripStaysAwayAtTheFootOfAPage) {
    TargetsWorld w(true, true);
    std::vector<DomainWorkspace> sample = MockWorkspaceRepository::sample();
    const auto store = std::find_if(sample.begin(), sample.end(), [](const DomainWorkspace& d) { return d.domainType == QStringLiteral("MERCHANT"); });
    ASSERT_NE(store, sample.end());
    w.f.repo->replies.push_back({{*store}, nullptr});
    (void)w.c->read(workspaceControllerProvider);
    test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->switchTo(QStringLiteral("MERCHANT")));
    auto* body = new QScrollArea;
    body->setWidgetResizable(true);
    auto* page = new QWidget;
    body->setWidget(page);
    WorkspaceScaffoldOptions o;
    o.title = QStringLiteral("Store");
    // The page's scroll area is the scaffold's body, so hiding the strip makes this same area
    // taller. That feedback is what the test is about.
    o.body = body;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new WorkspaceScaffold(*w.c, std::move(o));
    column->addWidget(frame);
    window.resize(800, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* holder = window.findChild<QWidget*>(QStringLiteral("workspaceTopStripHolder"));
    ASSERT_TRUE(holder && holder->height() > 20);
    // Taller than the view by more than the strip, by less than twice its height.
    page->setMinimumHeight(body->viewport()->height() + holder->height() + 30);
    QApplication::processEvents();
    QScrollBar* bar = body->verticalScrollBar();
    int shows = 0;
    bool wasVisible = frame->stripVisible();
    // Only a change from hidden to visible is counted, so repeated values with the strip in the
    // same state add nothing.
    QObject::connect(bar, &QScrollBar::valueChanged, &window, [&] {
        if (frame->stripVisible() && !wasVisible) ++shows;
        wasVisible = frame->stripVisible();
    });
    // Jumps to the foot in one step. The strip counts as hidden at once, while its holder loses
    // its height over time, hence the separate wait.
    bar->setValue(bar->maximum());
    EXPECT_FALSE(frame->stripVisible());
    // until the strip has slid away and the view has taken its room
    EXPECT_TRUE(test_support::spinUntil([&] { return holder->height() == 0 && bar->maximum() == bar->value(); }, 3000))
        << "the strip is " << holder->height() << " high, the page at " << bar->value() << " of " << bar->maximum();
    EXPECT_FALSE(frame->stripVisible());
    EXPECT_EQ(shows, 0) << "the strip slid in again without a scroll up";
    // A scroll up still brings it back.
    bar->setValue(bar->value() - 40);
    EXPECT_TRUE(frame->stripVisible());
}

}  // namespace

namespace {

TEST(WorkspaceSwitcher, ChipFormsAndThePick) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    TargetsWorld w(false, false);
    // An empty list for the controller's first fetch; the refresh further down brings two
    // workspaces to the same chip.
    w.f.repo->replies.push_back({{}, nullptr});
    // In a header, as it always is: shown on its own it would be a window.
    QWidget header;
    // The header owns the chip, so the reference stays good for the whole test, and the later
    // checks on it show that one chip follows the state by itself.
    auto& none = *new WorkspaceSwitcherChip(*w.c, false, true, &header);
    EXPECT_TRUE(none.isHidden()) << "no workspace, no chip";

    w.f.repo->replies.push_back({{wsSample("MERCHANT"), wsSample("CORVEL_CASH")}, nullptr});
    test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->refresh());
    // The chip came back without being rebuilt. No type has been chosen yet, so it stands for the
    // personal side in its own gold.
    EXPECT_FALSE(none.isHidden());
    EXPECT_EQ(none.look().label, QStringLiteral("Personal"));
    EXPECT_EQ(none.look().color, QColor::fromRgba(kSwitcherPersonalGold));
    EXPECT_NE(none.findChild<QWidget*>(QStringLiteral("workspaceChipBadge")), nullptr);
    // Created just before the compact chip, so that what it records comes from building that chip
    // and not from the header.
    test_support::StrayWindows windows;
    WorkspaceSwitcherChip compact(*w.c, true, true);
    EXPECT_TRUE(windows.shown.isEmpty()) << "a chip without a holder opens no window";
    EXPECT_FALSE(compact.isProminent());
    for (AppText* t : compact.findChildren<AppText*>()) EXPECT_TRUE(t->text().isEmpty()) << "a compact chip has no label";

    // Picking a row switches, closes the sheet, goes home and says where the user is.
    QWidget window;
    window.resize(420, 600);
    window.show();
    // One page above /home, so that going home is visible as a stack shrinking from two to one.
    w.router->push(QStringLiteral("/wallet"));
    auto* sheet = new WorkspaceSheet(*w.c, &window);
    int closed = 0;
    sheet->setOnClose([&] { ++closed; });
    // The first argument is the type to switch to; the run waits for the whole pick, so the
    // effects checked below are complete when it returns.
    test_support::runTask(sheet->pick(QStringLiteral("CORVEL_CASH"), QStringLiteral("CORVEL_CASH")));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.router->stack().size(), 1u);
    EXPECT_EQ(w.router->currentLocation(), QStringLiteral("/home"));
    // The message is looked up from the window the sheet was given, not from the sheet, which has
    // been asked to close by then.
    EXPECT_EQ(AppSnackHost::of(&window)->current()->message(), QStringLiteral("You are now in CORVEL_CASH"));
    EXPECT_EQ(none.look().label, QStringLiteral("CORVEL_CASH"));
    EXPECT_EQ(w.f.store->value, std::optional<QString>(QStringLiteral("CORVEL_CASH")));
    // The language is process-wide and was set to English for the texts compared above.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

namespace {

TEST(WorkspaceFrame, OnlyVerticalScrollingOfTheBodyMovesTheStrip) {
    TargetsWorld w(true, false);
    DomainWorkspace cash = wsSample("CORVEL_CASH", {wsItem("ccash.home")});
    // A top bar with an openable entry is needed for there to be a strip at all; with an empty one
    // the checks on visibility would say little.
    cash.topBar = {wsItem("ccash.shifts")};
    w.f.repo->replies.push_back({{cash}, nullptr});
    (void)w.c->read(workspaceControllerProvider);
    test_support::runTask(w.c->read(workspaceControllerProvider.notifier)->switchTo(QStringLiteral("CORVEL_CASH")));

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    auto* wide = new QScrollArea;
    auto* wideContent = new QWidget;
    // Far wider than the 420 frame but only 40 high, so this area scrolls sideways.
    wideContent->setMinimumSize(3000, 40);
    wide->setWidget(wideContent);
    col->addWidget(wide);
    WorkspaceScaffoldOptions o;
    o.title = QStringLiteral("Cash point");
    o.body = body;
    WorkspaceScaffold frame(*w.c, std::move(o));
    frame.resize(420, 700);
    frame.show();
    QApplication::processEvents();
    // A move of 400 would be plenty to hide the strip if the rule were fed from this bar.
    wide->horizontalScrollBar()->setValue(400);
    EXPECT_TRUE(frame.stripVisible()) << "a horizontal list never hides the strip";

    // A scroll area the body gains later feeds the rule too.
    auto* tall = new QScrollArea;
    auto* tallContent = new QWidget;
    tallContent->setMinimumSize(100, 4000);
    tall->setWidget(tallContent);
    col->addWidget(tall);
    // Lets the new area be noticed and laid out. Until then its bar may have no range, and
    // setValue(200) would be clamped and move nothing.
    QApplication::processEvents();
    tall->verticalScrollBar()->setValue(200);
    EXPECT_FALSE(frame.stripVisible());
    // Back near the top, where the strip must show again; the late area therefore counts in both
    // directions.
    tall->verticalScrollBar()->setValue(2);
    EXPECT_TRUE(frame.stripVisible());
}

}  // namespace

namespace {

// How far in from the field's own edge on the reading start the typed text begins.
int workspaceFieldTextInset(QLineEdit* edit) {
    // Position 0 is the reading start in both directions: the left end of Latin text, the right
    // end of Arabic text.
    edit->setCursorPosition(0);
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Mirrors the distance for right-to-left fields: in one 300 wide with the cursor centred at
    // 290, the inset is 300 - 1 - 290 = 9, to be compared with 9 from the left edge otherwise.
    return edit->isRightToLeft() ? edit->width() - 1 - cursor.center().x() : cursor.center().x();
}

}  // namespace

// A workspace sheet's field keeps its text as far from its edge as the app's other fields do
// (a border and 8 of padding), on the reading start, in either direction.
TEST(WorkspaceSheet, FieldTextStandsInFromTheEdgeAsOtherFieldsInBothDirections) {
    struct Case {
        Qt::LayoutDirection direction;
        const char16_t* typed;
    };
    // The text runs the same way as the layout in each case, so the cursor at position 0 stands on
    // the side the inset is measured from.
    for (const Case& c : {Case{Qt::LeftToRight, u"Ahmed Salah"}, Case{Qt::RightToLeft, u"أحمد صلاح"}}) {
        const char* side = c.direction == Qt::RightToLeft ? "rtl" : "ltr";
        QWidget page;
        page.setLayoutDirection(c.direction);
        QVBoxLayout* column = nullptr;
        // sheetBody() hands back its inner layout through the pointer, and field() adds to that
        // layout, so the body has to be made first.
        auto* body = workspace_ui::sheetBody(&column);
        auto* edit = workspace_ui::field(column, QStringLiteral("Name"), QStringLiteral("workerName"));
        auto* other = new QLineEdit;
        // The yardstick is a plain field with 1 of border and 8 of padding, placed in the same
        // column so that both fields get the same width and direction.
        other->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #3A3640;border-radius:10px;padding:8px;}"));
        column->addWidget(other);
        (new QVBoxLayout(&page))->addWidget(body);
        page.resize(360, 260);
        page.show();
        for (QLineEdit* e : {edit, other}) e->setText(QString::fromUtf16(c.typed));
        // The fields must be laid out and styled before they are measured, since the inset on the
        // right depends on the final width.
        QApplication::processEvents();
        const int inset = workspaceFieldTextInset(edit), reference = workspaceFieldTextInset(other);
        // One pixel of difference is allowed, as the inset is taken from the centre of the
        // cursor's rectangle and rounding can shift it.
        EXPECT_LE(std::abs(inset - reference), 1) << side << ": " << inset << " against " << reference;
    }
}
