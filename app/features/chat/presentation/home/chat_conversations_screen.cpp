/*
 * Shows the chat home: a header, a body that switches between loading, list, message block and
 * statuses, the section tabs and a floating button. Provider bindings copy the current values into
 * members, and rebuild() derives the page from those members, so a handler changes a value and
 * lets the page follow. The archived page is a local flag, not a route, and the picked deals
 * filter is local too, with a copy in a provider. Requests run in free coroutines that hold what
 * they need themselves, because the page can be destroyed while a reply is pending.
 */
#include "app/features/chat/presentation/home/chat_conversations_screen.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/window/app_window.h"
#include "app/core/window/window_buttons.h"
#include "app/core/window/window_channel.h"
#include "app/features/chat/calls/presentation/chat_call_entry.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversation_options.h"
#include "app/features/chat/presentation/home/chat_deals_filter_row.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"
#include "app/features/chat/presentation/home/chat_share_banner.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"
#include "app/features/chat/presentation/home/chat_statuses_page.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/platform/platform_providers.h"
#include "app/features/chat/presentation/home/chat_home_colours.h"

namespace {

QToolButton* chatHomeAction(QWidget* parent, const QString& key, QStringView icon, const QString& tooltip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(key);
    symbols::setGlyph(b, icon, 22);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);  // what a screen reader names the icon by
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 36);
    return b;
}

// A free function whose shared pointer is copied into the coroutine frame, so the controller lives
// until the request ends even if the page that asked is gone. The wrappers below work the same
// way.
QCoro::Task<> chatHomeRefresh(std::shared_ptr<ChatConversationsController> controller) {
    auto t = controller->refresh();
    co_await std::move(t);
}
QCoro::Task<> chatHomeLoad(std::shared_ptr<ChatConversationsController> controller) {
    auto t = controller->load();
    co_await std::move(t);
}
QCoro::Task<> chatHomeChoose(std::shared_ptr<ChatSectionController> sections, ChatSection s) {
    auto t = sections->choose(s);
    co_await std::move(t);
}
QCoro::Task<> chatHomeMerge(QPointer<QWidget> screen, std::shared_ptr<ChatSectionsMergedController> merged, bool merge) {
    if (merge) {
        auto t = merged->merge();
        co_await std::move(t);
    } else {
        auto t = merged->split();
        co_await std::move(t);
    }
    // The merge or split is finished by now whether or not the page still exists; the guard is for
    // the snack, which needs a living widget.
    if (!screen) co_return;
    showAppSnack(screen, merge ? tr2(QStringLiteral("صارت المحادثات والصفقات «الكل». اضغط عليها مطوّلًا لتفصلهما."),
                                     QStringLiteral("Chats and deals are now \"All\". Long-press it to separate them."))
                               : tr2(QStringLiteral("عادت المحادثات والصفقات منفصلتين."),
                                     QStringLiteral("Chats and deals are separate again.")));
}
QCoro::Task<> chatHomeStatusRefresh(std::shared_ptr<ChatStatusController> controller) {
    auto t = controller->refresh();
    co_await std::move(t);
}
// Consumes the share only when the vault kept it.
QCoro::Task<> chatHomeShareToVault(QPointer<QWidget> screen, ChatShareVaultSaver save, IncomingSharePayload payload,
                                   std::shared_ptr<IncomingShareController> shares) {
    // Without a saver the share simply stays waiting.
    if (!screen || !save) co_return;
    bool saved = false;
    try {
        auto t = save(screen, std::move(payload));
        saved = co_await std::move(t);
    } catch (...) {
        // A throw counts as not saved, so the share is not consumed and can be tried again from
        // the banner.
        saved = false;
    }
    if (saved && shares) shares->consume();
}
// Takes the conversation by value, because the caller's reference need not last as long as the
// sheet stays open.
QCoro::Task<> chatHomeOptions(QPointer<QWidget> screen, di::ProviderContainer* container, ChatConversation c) {
    if (!screen) co_return;
    auto t = showChatConversationOptions(screen, container, c);
    co_await std::move(t);
}
}  // namespace

namespace {
// The deals filter the user picked, for the signed-in user's run: the list made again in a new
// language (a new screen) keeps it instead of falling back to the default.
const di::Provider<std::shared_ptr<std::optional<DealsFilter>>> chatPickedDealsFilterProvider{
    "chatPickedDealsFilterProvider", [](di::Ref& ref) {
        (void)ref.watch(currentUserProvider);
        // Empty until the user picks a filter. The pointer is shared so that pickFilter can write
        // through it, and watching the user above makes a fresh, empty one for the next account.
        return std::make_shared<std::optional<DealsFilter>>();
    }};
}  // namespace

// The order matters: the widgets come first, then the look, then the bindings. A binding may call
// rebuild() while it is being set up, and rebuild() uses the title, list, tabs and button without
// checking that they exist.
ChatConversationsScreen::ChatConversationsScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ChatConversationsScreen"));
    pickedFilter_ = *container.read(chatPickedDealsFilterProvider);
    router_ = container.read(goRouterProvider);
    const auto flags = container.read(featureFlagsProvider);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("chatHomeAppBar"));
    header_->setFixedHeight(56);
    auto* hl = new QHBoxLayout(header_);
    hl->setContentsMargins(12, 0, 8, 0);
    backButton_ = chatHomeAction(header_, QStringLiteral("chatArchivedBack"), symbols::backName(QApplication::layoutDirection()),
                                  tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    backButton_->hide();
    connect(backButton_, &QToolButton::clicked, this, [this] { closeArchived(); });
    hl->addWidget(backButton_);
    titleLabel_ = new QLabel(header_);
    titleLabel_->setObjectName(QStringLiteral("chatHomeTitle"));
    hl->addWidget(titleLabel_, 1);
    const AppWindow window = container.read(appWindowProvider);
    auto* openMain = new OpenCorvelButton(window, std::nullopt, header_);
    auto* addIcon = new AddWindowIconButton(AppWindow::chat, AddWindowIconButton::Form::compact, {}, QStringLiteral("chatAddIcon"), header_);
    hl->addWidget(openMain);
    hl->addWidget(addIcon);
    auto* vault = chatHomeAction(header_, QStringLiteral("chatVaultButton"), u"folder_special",
                                 tr2(QStringLiteral("الحافظة"), QStringLiteral("Vault")));
    connect(vault, &QToolButton::clicked, this, [this] { router_->push(QStringLiteral("/chat/vault")); });
    auto* calls = chatHomeAction(header_, QStringLiteral("chatCallsButton"), u"call",
                                 tr2(QStringLiteral("المكالمات"), QStringLiteral("Calls")));
    connect(calls, &QToolButton::clicked, this, [this] {
        // The entry point is looked up at the click and may be empty, in which case the button
        // does nothing.
        if (const auto open = container_.read(chatCallEntryPointsProvider).openCallLog) open(this);
    });
    // The buttons gathered here are the ones rebuild() hides on the archived page. The two window
    // buttons above are left out, so they stay visible there.
    actions_ << vault << calls;
    hl->addWidget(vault);
    hl->addWidget(calls);
    if (flags->canShowChatTools()) {
        auto* search = chatHomeAction(header_, QStringLiteral("chatSearchButton"), u"search",
                                      tr2(QStringLiteral("بحث"), QStringLiteral("Search")));
        connect(search, &QToolButton::clicked, this, [this] { router_->pushNamed(QStringLiteral("chat-search")); });
        actions_ << search;
        hl->addWidget(search);
    }
    // Flags are read while the page is being built, so a later change to a flag does not add or
    // remove these entries on a page that already exists.
    const bool showSettings = flags->canShowChatTools() || flags->canShowChatTempId();
    const bool showClubs = flags->isEnabled(QStringLiteral("chat.clubs"));
    // The menu button is made when it has at least one entry, so an empty menu cannot open.
    if (showSettings || showClubs) {
        auto* more = chatHomeAction(header_, QStringLiteral("chatMoreMenu"), u"more_vert",
                                    tr2(QStringLiteral("المزيد"), QStringLiteral("More")));
        auto* menu = new QMenu(more);
        if (showSettings) {
            QAction* a = menu->addAction(tr2(QStringLiteral("إعدادات الدردشة"), QStringLiteral("Chat settings")));
            a->setObjectName(QStringLiteral("chatSettingsHubButton"));
            connect(a, &QAction::triggered, this, [this] { router_->pushNamed(QStringLiteral("chat-settings-hub")); });
        }
        if (showClubs) {
            QAction* a = menu->addAction(tr2(QStringLiteral("الأندية"), QStringLiteral("Clubs")));
            a->setObjectName(QStringLiteral("chatClubsMenuItem"));
            connect(a, &QAction::triggered, this, [this] { router_->pushNamed(QStringLiteral("chat-clubs")); });
        }
        more->setMenu(menu);
        more->setPopupMode(QToolButton::InstantPopup);
        actions_ << more;
        hl->addWidget(more);
    }
    layout->addWidget(header_);
    layout->addWidget(new ChatRealtimeOffNote(container.read(chatRealtimeServiceProvider), this));

    // The order of insertion is relied on: rebuild() switches by number, with 0 for the loading
    // page and 1 for the list page. The statuses page is appended later and shown by pointer.
    body_ = new QStackedWidget(this);
    loadingPage_ = new QLabel(QStringLiteral("…"), body_);
    static_cast<QLabel*>(loadingPage_)->setAlignment(Qt::AlignCenter);
    loadingPage_->setObjectName(QStringLiteral("chatHomeLoading"));
    body_->addWidget(loadingPage_);

    auto* listPage = new QWidget(body_);
    auto* lp = new QVBoxLayout(listPage);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(0);
    // The shared-content banner is made when a share first waits (rebuild), not for every start.
    listLayout_ = lp;
    model_ = new ChatConversationListModel(this);
    list_ = new ChatConversationListView(model_, listPage);
    lp->addWidget(list_, 1);
    // The deals' filter is a row of the list, after the archived row: it scrolls with the rows.
    filterRow_ = new ChatDealsFilterRow(listPage);
    filterRow_->hide();
    list_->setDealsFilterBar(filterRow_);
    // The block shares a page with the list instead of being a page of its own, so an empty
    // message can stand under the archived row and the filter row.
    blockPage_ = new QWidget(listPage);
    blockLayout_ = new QVBoxLayout(blockPage_);
    blockLayout_->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(blockPage_, 1);
    body_->addWidget(listPage);
    layout->addWidget(body_, 1);

    connect(list_, &ChatConversationListView::conversationOpened, this, [this](const ChatConversation& c) { openThread(c); });
    connect(list_, &ChatConversationListView::conversationOptions, this, [this](const ChatConversation& c) { openOptions(c); });
    connect(list_, &ChatConversationListView::statusOpened, this, [this](const ChatConversation& c) { openStatuses(c); });
    connect(list_, &ChatConversationListView::archivedOpened, this, [this] { openArchived(); });
    connect(filterRow_, &ChatDealsFilterRow::filterPicked, this, [this](DealsFilter f) { pickFilter(f); });

    bar_ = new ChatSectionsBar(this);
    bar_->setObjectName(QStringLiteral("chatSectionsBar"));
    connect(bar_, &ChatSectionsBar::tabChosen, this, [this](int i) { chooseTab(i); });
    connect(bar_, &ChatSectionsBar::mergeRequested, this, [this] {
        auto t = chatHomeMerge(QPointer<QWidget>(this), container_.read(chatSectionsMergedProvider.notifier), true);
        Q_UNUSED(t);
    });
    connect(bar_, &ChatSectionsBar::splitRequested, this, [this] {
        auto t = chatHomeMerge(QPointer<QWidget>(this), container_.read(chatSectionsMergedProvider.notifier), false);
        Q_UNUSED(t);
    });
    layout->addWidget(bar_);

    fab_ = new QPushButton(this);
    fab_->setProperty(kKeepsClearOfMessages, true);
    fab_->setCursor(Qt::PointingHandCursor);
    // One button serves two sections. rebuild() sets its object name together with its text, and
    // that name decides here what a click does, so renaming one place without the other breaks the
    // button.
    connect(fab_, &QPushButton::clicked, this, [this] {
        if (fab_->objectName() == QStringLiteral("chatNewConversationFab")) router_->pushNamed(QStringLiteral("chat-new"));
        else showChatStatusAddSheet(this, container_);
    });

    if (router_) routerConnection_ = connect(router_.get(), &AppRouter::changed, this, [this] { onRouterChanged(); });
    // The window badge gets the unread total whenever the window is hidden.
    if (auto lifecycle = container.read(platform::appLifecycleProvider)) {
        // The total is kept current by the conversations binding below, so the badge needs no
        // request at the moment the window disappears.
        connect(lifecycle.get(), &platform::AppLifecycle::stateChanged, this, [this](platform::AppLifecycleState s) {
            if (s == platform::AppLifecycleState::hidden || s == platform::AppLifecycleState::paused) {
                auto t = setWindowBadge(unreadTotal_);
                Q_UNUSED(t);
            }
        });
    }

    // Styled before the bindings below first rebuild the page, so the floating button and the
    // title are measured in their own fonts, not in the page's first.
    followChatLook(this, [this] { restyle(); });
    // Each of these handlers stores its value before it rebuilds. Early rebuilds therefore run
    // with the members' starting values for what is bound further down, and rebuild() has to cope
    // with that.
    di::bindTo<ChatSection>(bindings_, container, chatSectionProvider, [this](const ChatSection& s) {
        selected_ = s;
        rebuild();
    });
    di::bindTo<bool>(bindings_, container, chatSectionsMergedProvider, [this](const bool& m) {
        merged_ = m;
        rebuild();
    });
    di::bindTo<ChatConversationsState>(bindings_, container, chatConversationsControllerProvider,
                                       [this](const ChatConversationsState& s) {
                                           // The state is copied, so later rebuilds for a tab, a
                                           // filter or a share can use it without asking the
                                           // provider.
                                           state_ = s;
                                           unreadTotal_ = chat_home::unreadTotal(s.conversations);
                                           rebuild();
                                           // A fresh list (first visit, another user) loads after
                                           // the next frame.
                                           if (s.status == ChatConversationsStatus::initial) scheduleLoad();
                                       });
    di::bindTo<std::optional<ChatStatusTray>>(bindings_, container, chatStatusControllerProvider,
                                              [this](const std::optional<ChatStatusTray>& tray) {
                                                  // While the archived page is open the model is not
                                                  // given the tray, as its rows are set without
                                                  // statuses; rebuild() passes the stored tray along
                                                  // on the way back.
                                                  tray_ = tray;
                                                  // The list keeps its rows; only rings and the tab's dot change.
                                                  if (!archived_) model_->setStatuses(tray_ ? &*tray_ : nullptr);
                                                  restatusBar();
                                              });
    di::bindTo<std::optional<IncomingSharePayload>>(bindings_, container, incomingShareProvider,
                                                    [this](const std::optional<IncomingSharePayload>& share) {
                                                        share_ = share;
                                                        rebuild();
                                                    });
    // The statuses tray is asked for right after the start.
    QPointer<ChatConversationsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->refreshStatuses();
    });
}

void ChatConversationsScreen::restatusBar() {
    const ChatSection inForce = sectionInForce();
    // Merged, there are two tabs: 0 for everything and 1 for statuses. Separate, the section's
    // numeric value is the tab index, so the enum's order must match the 0 chats, 1 deals, 2
    // statuses mapping in chooseTab.
    const int selectedTab = merged_ ? (inForce == ChatSection::statuses ? 1 : 0) : int(inForce);
    bar_->setContent(merged_, selectedTab, chat_home::chatsBadgeCount(state_.conversations),
                     chat_home::dealsBadgeCount(state_.conversations), tray_ && tray_->anyUnseen());
    bar_->setVisible(!archived_);
}

void ChatConversationsScreen::refreshStatuses() {
    auto t = chatHomeStatusRefresh(container_.read(chatStatusControllerProvider.notifier));
    Q_UNUSED(t);
}

void ChatConversationsScreen::openStatuses(const ChatConversation& c) {
    // Statuses are found by public account, so a conversation without an account id, or a tap
    // before the tray has loaded, opens nothing.
    if (!tray_ || !c.publicAccountId) return;
    openChatStatusGroup(this, container_, *tray_, tray_->indexOf(c.publicAccountId->trimmed()));
}

// Hides nothing itself: the banner follows the binding on the share provider, which rebuilds the
// page when the share changes.
void ChatConversationsScreen::discardShare() { container_.read(incomingShareProvider.notifier)->consume(); }

void ChatConversationsScreen::saveShareToVault() {
    if (!sharePending()) return;
    // The payload is copied into the coroutine, so a change of share_ during the save does not
    // affect what is being saved.
    auto t = chatHomeShareToVault(QPointer<QWidget>(this), container_.read(chatShareVaultSaverProvider), *share_,
                                  container_.read(incomingShareProvider.notifier));
    Q_UNUSED(t);
}

void ChatConversationsScreen::scheduleLoad() {
    // Several initial states in a row lead to a single load.
    if (loadScheduled_) return;
    loadScheduled_ = true;
    QPointer<ChatConversationsScreen> self(this);
    // Deferred because load() publishes the loading state at once; called straight from the
    // binding, it would re-enter the handler that is still running.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->loadScheduled_ = false;
        // Looked at again, since something else may have started a load between the scheduling and
        // this turn of the event loop.
        if (self->state_.status != ChatConversationsStatus::initial) return;
        auto t = chatHomeLoad(self->container_.read(chatConversationsControllerProvider.notifier));
        Q_UNUSED(t);
    });
}

ChatConversationsScreen::~ChatConversationsScreen() {
    // QObject would drop the connection too, but only after this class's members are destroyed,
    // and onRouterChanged reads them.
    if (routerConnection_) disconnect(routerConnection_);
}

// The section on screen can differ from the chosen one, because merging and a waiting share count
// as well. Code that decides what to show should ask here and not read selected_.
ChatSection ChatConversationsScreen::sectionInForce() const {
    return chat_home::sectionInForce(selected_, merged_, sharePending());
}
ChatListMode ChatConversationsScreen::listMode() const { return chat_home::listModeFor(sectionInForce(), merged_); }
DealsFilter ChatConversationsScreen::dealsFilter() const {
    // pickedFilter_ may be empty, so the filter to show is worked out from it and the current
    // conversations together.
    return chat_home::dealsFilterInForce(pickedFilter_, state_.conversations);
}

QString ChatConversationsScreen::title() const {
    // Comes before the sections, because the archived page covers whichever section it was opened
    // from.
    if (archived_) return tr2(QStringLiteral("المؤرشفة"), QStringLiteral("Archived"));
    switch (sectionInForce()) {
    case ChatSection::chats:
        return merged_ ? tr2(QStringLiteral("الكل"), QStringLiteral("All")) : tr2(QStringLiteral("المحادثات"), QStringLiteral("Chats"));
    case ChatSection::deals: return tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals"));
    case ChatSection::statuses: return tr2(QStringLiteral("الحالات"), QStringLiteral("Statuses"));
    }
    return QString();
}

// Colours are written into the style sheets as fixed names, so they do not follow a change of
// look; the whole set is built again when followChatLook calls this.
void ChatConversationsScreen::restyle() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ChatAppColors::background());
    setPalette(pal);
    header_->setStyleSheet(QStringLiteral("QWidget#chatHomeAppBar{background:%1}QLabel{color:%2;font-size:20px;font-weight:bold}"
                                          "QToolButton{color:%3;border:none}")
                               .arg(ChatAppColors::background().name(), ChatAppColors::textPrimary().name(),
                                    ChatAppColors::accentSoft().name()));
    fab_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:24px;padding:0 20px;"
                                       "font-weight:bold;font-size:14px}")
                            .arg(QColor::fromRgba(kHomeGold).name(), QColor::fromRgba(kHomeOnGold).name()));
    loadingPage_->setStyleSheet(QStringLiteral("color:%1;font-size:28px").arg(ChatAppColors::accentSoft().name()));
    // The tab bar gets no style sheet from here, just a repaint.
    bar_->update();
}

// The widget comes back without a parent. The caller must add it to blockLayout_, which hands it
// to the block page, and the next rebuild() removes it from there.
QWidget* ChatConversationsScreen::emptyBlock(ChatListMode mode, bool) {
    if (archived_)
        return new ChatEmptyState(tr2(QStringLiteral("لا توجد محادثات مؤرشفة."), QStringLiteral("No archived chats.")), QString(),
                                  chat_glyph::archive);
    if (mode == ChatListMode::deals) {
        // Tells two cases apart: no unarchived deal exists, which earns the longer explanation, or
        // deals exist but the filter in force matches none, which gets the short text below.
        if (!chat_home::hasUnarchivedDeal(state_.conversations)) {
            auto* b = new ChatEmptyState(tr2(QStringLiteral("لا صفقات هنا"), QStringLiteral("No deals here")),
                                         tr2(QStringLiteral("كلّ صفقة تبدؤها أو تُدعى إليها تظهر هنا مع محادثتها"),
                                             QStringLiteral("Every deal you start or are invited to shows up here with its chat")),
                                         chat_glyph::handshake);
            b->setObjectName(QStringLiteral("chatDealsEmpty"));
            return b;
        }
        return new ChatEmptyState(tr2(QStringLiteral("لا توجد عناصر هنا"), QStringLiteral("Nothing here")), QString(),
                                  chat_glyph::handshake);
    }
    return new ChatEmptyState(tr2(QStringLiteral("لا توجد محادثات بعد"), QStringLiteral("No conversations yet")),
                              tr2(QStringLiteral("ستظهر محادثاتك هنا."), QStringLiteral("Your conversations will appear here.")),
                              chat_glyph::forum);
}

// Derives the whole page from the members and is safe to repeat, which it must be: a successful
// poll publishes a new state and leads here. Long-lived widgets are updated in place, and only the
// message block is made anew. The order is header, tabs, floating button, old block, banner, then
// the body by section and status.
void ChatConversationsScreen::rebuild() {
    if (!body_) return;
    const ChatSection inForce = sectionInForce();
    const ChatListMode mode = listMode();
    titleLabel_->setText(title());
    backButton_->setVisible(archived_);
    for (QToolButton* a : actions_) a->setVisible(!archived_);

    // Tabs.
    restatusBar();

    // The floating button.
    const bool chatsFab = inForce == ChatSection::chats && !archived_ &&
                          (state_.status == ChatConversationsStatus::loaded || state_.status == ChatConversationsStatus::error);
    // Does not depend on the list's status, so a status can be added while the conversations are
    // loading or have failed. The chats button above, in contrast, waits for a loaded or failed
    // list.
    const bool statusFab = inForce == ChatSection::statuses && !archived_;
    fab_->setVisible(chatsFab || statusFab);
    if (chatsFab) {
        fab_->setObjectName(QStringLiteral("chatNewConversationFab"));
        fab_->setText(tr2(QStringLiteral("محادثة جديدة"), QStringLiteral("New conversation")));
        symbols::setButtonIcon(fab_, u"edit");
    } else if (statusFab) {
        fab_->setObjectName(QStringLiteral("chatStatusAddFab"));
        fab_->setText(tr2(QStringLiteral("أضف حالة"), QStringLiteral("Add a status")));
        symbols::setButtonIcon(fab_, u"photo_camera");
    }
    // Must follow both the visibility and the text: a hidden button is skipped, and the size comes
    // from the text.
    placeFab();

    // Body.
    while (QLayoutItem* item = blockLayout_->takeAt(0)) {
        // Deleted later, because this may run inside the block's own click: retry on the error
        // block starts a load, which publishes the loading state and rebuilds the page before the
        // click handler has returned. The layout item is no widget and can go at once.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // The shared-content banner heads the chats (or all) list while a share waits.
    const bool banner = sharePending() && !archived_ && mode != ChatListMode::deals &&
                        state_.status == ChatConversationsStatus::loaded;
    if (banner && !shareBanner_) {
        shareBanner_ = new ChatIncomingShareBanner([this] { discardShare(); }, [this] { saveShareToVault(); }, listLayout_->parentWidget());
        listLayout_->insertWidget(0, shareBanner_);
        // Its keys come before the list's, where it stands, not after the whole page's.
        QWidget::setTabOrder(list_->previousInFocusChain(), shareBanner_);
    }
    // Handed over at each rebuild while the banner shows, as a newer share may have replaced the
    // one the banner was made for.
    if (banner) shareBanner_->setPayload(*share_);
    if (shareBanner_) shareBanner_->setVisible(banner);
    // Hidden only where it goes: hidden and shown again, it would pass the keyboard on.
    const auto showBlock = [this](QWidget* block) {
        // The model is emptied too, so no old rows remain behind the message.
        model_->setContent(std::nullopt, {}, {});
        list_->hide();
        blockLayout_->addWidget(block);
        blockPage_->show();
        body_->setCurrentIndex(1);
    };
    if (inForce == ChatSection::statuses && !archived_) {
        // Made at the first visit: the restored home's first frame needs none of it.
        if (!statuses_) {
            statuses_ = new ChatStatusesPage(container_, body_);
            body_->addWidget(statuses_);
            // Tab reaches it where the conversation list stands, before the tabs under it.
            QWidget::setTabOrder(list_, statuses_->listView());
        }
        // Returns before the conversation status is looked at, so this section works even when the
        // list failed to load. The list page keeps its last rows until a later rebuild.
        body_->setCurrentWidget(statuses_);
        return;
    }
    switch (state_.status) {
    case ChatConversationsStatus::initial:
    case ChatConversationsStatus::loading:
        body_->setCurrentIndex(0);
        return;
    case ChatConversationsStatus::error: {
        QPointer<ChatConversationsScreen> self(this);
        showBlock(new ChatErrorState(tr2(QStringLiteral("تعذّر تحميل المحادثات. حاول مرة أخرى."),
                                         QStringLiteral("Couldn't load your conversations. Please try again.")),
                                     [self] {
                                         if (!self) return;
                                         // Uses load and not refresh, so the loading page replaces
                                         // the error while the retry runs.
                                         auto t = chatHomeLoad(self->container_.read(chatConversationsControllerProvider.notifier));
                                         Q_UNUSED(t);
                                     }));
        return;
    }
    case ChatConversationsStatus::unavailable:
        showBlock(new ChatEmptyState(tr2(QStringLiteral("المحادثات غير متاحة حالياً."), QStringLiteral("Chat isn't available right now.")),
                                     QString(), chat_glyph::forum));
        return;
    case ChatConversationsStatus::loaded: break;
    }

    const std::vector<ChatConversation>& all = state_.conversations;
    const DealsFilter filter = dealsFilter();
    if (archived_) {
        std::vector<ChatConversation> rows = chat_home::archivedRowsFor(mode, all);
        // Read before the rows are moved into the model, after which the vector's content can no
        // longer be relied on. The same goes for the main list below.
        const bool none = rows.empty();
        // The archived page has no archived row, typing marks, statuses or filter, so those
        // arguments stay empty.
        model_->setContent(std::nullopt, std::move(rows), {});
        list_->setObjectName(QStringLiteral("chatArchivedList"));
        if (none) showBlock(emptyBlock(mode, false));
        else {
            list_->show();
            blockPage_->hide();
            body_->setCurrentIndex(1);
        }
        return;
    }
    std::vector<ChatConversation> rows = chat_home::rowsFor(mode, all, filter);
    const bool none = rows.empty();
    const std::vector<ChatConversation> archivedRows = chat_home::archivedRowsFor(mode, all);
    std::optional<chat_home::ArchivedCount> archivedRow;
    // Left unset when nothing is archived, so the list shows no archived row with a zero in it.
    if (!archivedRows.empty()) archivedRow = chat_home::archivedCount(archivedRows);
    // The filter row stays when the filter hides every deal, as long as an unarchived deal exists.
    // Without it the user could not switch back to another filter.
    const bool bar = mode == ChatListMode::deals && (!none || chat_home::hasUnarchivedDeal(all));
    // Has to run before the model is filled, because the words the row shows are read back from it
    // for the model.
    if (bar) filterRow_->setContent(filter, chat_home::needsYouCount(all));
    model_->setContent(archivedRow, std::move(rows), state_.typingConversationIds, tray_ ? &*tray_ : nullptr,
                       bar ? std::optional<QString>(filterRow_->shownWords()) : std::nullopt);
    list_->setObjectName(mode == ChatListMode::all     ? QStringLiteral("chatAllList")
                         : mode == ChatListMode::deals ? QStringLiteral("chatDealsList")
                                                       : QStringLiteral("chatChatsList"));
    body_->setCurrentIndex(1);
    list_->show();
    if (none) {
        // Counts the rows that stand above the conversations: with both the archived row and the
        // filter row it is 2, and the list is kept just tall enough for them so that the message
        // can follow underneath. With 0 the list is hidden and the message has the page to itself.
        const int headers = (archivedRow ? 1 : 0) + (bar ? 1 : 0);
        list_->setVisible(headers > 0);
        // The room kept under the last row counts too, or the archived row would have none left.
        list_->setFixedHeight(headers * ChatConversationDelegate::kHeaderHeight + 4 + ChatConversationListView::kRoomBelowRows);
        blockLayout_->addWidget(emptyBlock(mode, false));
        blockPage_->show();
    } else {
        // Undoes the fixed height of the empty case. setFixedHeight pins the minimum and the
        // maximum, so both are released, or the rows would stay squeezed into the height of the
        // headers.
        list_->setMinimumHeight(0);
        list_->setMaximumHeight(QWIDGETSIZE_MAX);
        blockPage_->hide();
    }
}

void ChatConversationsScreen::openThread(const ChatConversation& c) {
    if (!router_) return;
    // Beside the routed page (the wide shell's side list), a conversation takes the place of
    // the one open there instead of piling up on it.
    bool besidePage = false;
    for (const QWidget* p = parentWidget(); p && !besidePage; p = p->parentWidget())
        besidePage = p->objectName() == QLatin1String("shellListPane");
    if (besidePage && router_->canPop()) {
        const RouterEntry& top = router_->current();
        if (top.route && top.route->name == QLatin1String("chat-thread")) {
            // The conversation is already open beside the list, so a tap on its row changes
            // nothing.
            if (top.state.pathParameter(QStringLiteral("conversationId")) == c.id) return;
            // With thread A open and B tapped, A is popped before B is pushed, so going back from
            // B does not lead to A. Other kinds of pages are left in place under the new thread.
            router_->pop();
        }
    }
    router_->pushNamed(QStringLiteral("chat-thread"), {{QStringLiteral("conversationId"), c.id}}, {}, c);
    // Noted after the push, so that onRouterChanged compares against the thread's own path and can
    // tell when the user leaves it.
    openedThreadPath_ = router_->currentPath();
}

void ChatConversationsScreen::onRouterChanged() {
    if (!openedThreadPath_ || !router_) return;
    // A router change that leaves the path as it was is not a departure. Any other path counts as
    // one, even that of a page opened on top of the thread.
    if (router_->currentPath() == *openedThreadPath_) return;
    // The thread it opened was closed (or left): the list catches up once.
    openedThreadPath_.reset();
    auto t = chatHomeRefresh(container_.read(chatConversationsControllerProvider.notifier));
    Q_UNUSED(t);
}

void ChatConversationsScreen::openOptions(const ChatConversation& c) {
    auto t = chatHomeOptions(QPointer<QWidget>(this), &container_, c);
    Q_UNUSED(t);
}

// Only a flag changes, so no route is added and the router's back does not close this page; the
// header's back button and Escape do.
void ChatConversationsScreen::openArchived() {
    archived_ = true;
    rebuild();
}

void ChatConversationsScreen::closeArchived() {
    archived_ = false;
    rebuild();
}

// Stored twice: the member feeds this page's rebuild, and the provider's copy is what the
// constructor of a later page reads.
void ChatConversationsScreen::pickFilter(DealsFilter f) {
    pickedFilter_ = f;
    *container_.read(chatPickedDealsFilterProvider) = f;
    rebuild();
}

void ChatConversationsScreen::chooseTab(int index) {
    ChatSection s = ChatSection::chats;
    // The reverse of the mapping in restatusBar. Index 1 means statuses when merged but deals when
    // separate, so the merged state has to be checked first.
    if (merged_) s = index == 0 ? ChatSection::chats : ChatSection::statuses;
    else s = index == 0 ? ChatSection::chats : index == 1 ? ChatSection::deals : ChatSection::statuses;
    auto t = chatHomeChoose(container_.read(chatSectionProvider.notifier), s);
    Q_UNUSED(t);
    // Choosing this tab asks for the statuses again, even when it is already the current one. The
    // page itself switches through the section binding, not from here.
    if (s == ChatSection::statuses) refreshStatuses();
}

void ChatConversationsScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The button floats outside the layout, so nothing else moves it when the page changes size.
    placeFab();
}

void ChatConversationsScreen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        // A refresh keeps the rows on screen while it runs, and if it fails with a loaded list,
        // the list stays.
        auto t = chatHomeRefresh(container_.read(chatConversationsControllerProvider.notifier));
        Q_UNUSED(t);
        return;
    }
    // Taken only on the archived page; elsewhere Escape goes to the base class, so a parent may
    // still handle it.
    if (e->key() == Qt::Key_Escape && archived_) {
        closeArchived();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ChatConversationsScreen::placeFab() {
    // A hidden button is placed when it is shown (rebuild): sizing it would open a font
    // engine for its text on the restored home's first frame, where it waits for the list.
    if (!fab_ || !bar_ || fab_->isHidden()) return;
    fab_->adjustSize();
    // The style's padding and bold text need room beyond the plain hint: a hint of 130 gives 154
    // by 48. The minimum of 48 keeps a very short text from making the button narrower than it is
    // high.
    const QSize s(std::max(fab_->sizeHint().width() + 24, 48), 48);
    fab_->resize(s);
    // Leaves 16 pixels between the button and the tab bar, which is subtracted while it is
    // visible.
    const int y = height() - (archived_ ? 0 : ChatSectionsBar::kHeight) - s.height() - 16;
    // The button sits at the trailing edge. In a page 400 wide, a button of 154 starts at 400 -
    // 154 - 16 = 230 from left to right, and at 16 from right to left.
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - s.width() - 16;
    fab_->move(x, y);
    // It overlaps the body, a sibling widget, and would be covered if it were lower in the
    // stacking order.
    fab_->raise();
}

// Made without a parent, so the caller has to take ownership. The page goes on reading from the
// container, which must therefore outlive it.
QWidget* buildChatConversationsScreen(di::ProviderContainer& container) { return new ChatConversationsScreen(container); }
