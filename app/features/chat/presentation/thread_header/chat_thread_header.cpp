/*
 * Draws the conversation header and carries out its buttons and menu. A new thread state is stored
 * whole, and one rebuild derives the title, presence line, avatar, buttons and menu from it
 * together with the switches read at construction. Actions that wait for a server run as free
 * coroutines holding a guarded pointer to the header, because the page may close meanwhile; they
 * report the outcome as a snack message. Starting a deal also watches the router, so that the
 * thread reloads once the user is back. A separate coroutine at the end creates a conversation's
 * deal and opens it.
 */
#include "app/features/chat/presentation/thread_header/chat_thread_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/calls/presentation/chat_call_entry.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/features/trades/data/trade_repository_provider.h"

namespace {

// Picks the text for a failed action: the server's own refusal in the current language when the
// exception carries one, else the caller's fallback.
QString threadHeaderFailure(std::exception_ptr e, const QString& fallback) {
    if (auto refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode())) return *refusal;
    return fallback;
}

QToolButton* threadHeaderButton(QWidget* parent, const QString& key, QStringView icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(key);
    symbols::setGlyph(b, icon, 22);
    b->setToolTip(tip);
    // The icon alone says nothing to a screen reader: the button is known by its tip.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Arguments are taken by value, so they live in the coroutine's frame across the wait; the shared
// pointer keeps the repository alive even if the header goes. What is applied and shown is the
// server's answer, not the value asked for.
QCoro::Task<> threadHeaderMute(QPointer<ChatThreadHeader> header, std::shared_ptr<ChatConversationAdminRepository> admin,
                               QString id, bool muted, std::function<void(bool)> apply) {
    try {
        auto t = admin->setConversationMuted(id, muted);
        const bool answer = co_await std::move(t);
        if (!header) co_return;
        apply(answer);
        showAppSnack(header, thread_texts::muteResult(answer));
    } catch (...) {
        if (header) showAppSnack(header, threadHeaderFailure(std::current_exception(), thread_texts::actionFailed()));
    }
}

// Asks for confirmation first and sends nothing unless the user agrees. The header is checked
// again after each wait, since it can be destroyed while the dialog is open or the request is
// running.
QCoro::Task<> threadHeaderArchive(QPointer<ChatThreadHeader> header, std::shared_ptr<ChatConversationAdminRepository> admin,
                                  QString id) {
    AppConfirmDialogOptions o;
    o.title = thread_texts::archiveDialogTitle();
    o.message = thread_texts::archiveDialogBody();
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = thread_texts::archiveConfirm();
    auto ask = showAppConfirmDialog(header, o);
    const bool yes = co_await std::move(ask);
    if (!yes || !header) co_return;
    try {
        auto t = admin->archiveConversation(id);
        co_await std::move(t);
        if (header) showAppSnack(header, thread_texts::archived());
    } catch (...) {
        if (header) showAppSnack(header, threadHeaderFailure(std::current_exception(), thread_texts::actionFailed()));
    }
}

// The conversation knows its trade but not the trade's deal chat, so the trade is fetched to find
// it. A trade without a deal chat, or with an empty id, ends in a message instead of a page; a
// failed fetch shows the same text unless the server gave a refusal of its own.
QCoro::Task<> threadHeaderDocumented(QPointer<ChatThreadHeader> header, std::shared_ptr<TradeRepository> trades,
                                     std::shared_ptr<AppRouter> router, QString tradeId) {
    try {
        auto t = trades->fetchTrade(tradeId);
        const Trade trade = co_await std::move(t);
        if (!header) co_return;
        const QString dealChatId = trade.dealChatId.value_or(QString());
        if (dealChatId.isEmpty()) {
            showAppSnack(header, thread_texts::documentedMissing());
            co_return;
        }
        if (router) router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}});
    } catch (...) {
        if (header) showAppSnack(header, threadHeaderFailure(std::current_exception(), thread_texts::documentedMissing()));
    }
}

}  // namespace

ChatThreadHeader::ChatThreadHeader(di::ProviderContainer& container, QString conversationId, std::function<void()> onBack,
                                   QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)), onBack_(std::move(onBack)) {
    setObjectName(QStringLiteral("chatThreadHeader"));
    setFixedHeight(60);
    // The switches are read once here and kept; rebuild() works from these copies and does not ask
    // the container again.
    const auto flags = container.read(featureFlagsProvider);
    toolsOn_ = flags->canShowChatTools();
    callsSwitchOn_ = flags->canShowChatCalls();
    callsEnabled_ = container.read(appConfigProvider).chatCallsEnabled();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    back_ = threadHeaderButton(this, QStringLiteral("chatThreadBack"), symbols::backName(layoutDirection()),
                               tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    connect(back_, &QToolButton::clicked, this, [this] {
        if (onBack_) onBack_();
    });
    avatar_ = new QLabel(this);
    avatar_->setFixedSize(38, 38);
    avatar_->setAlignment(Qt::AlignCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("chatThreadTitle"));
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("chatThreadPresence"));
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    video_ = threadHeaderButton(this, QStringLiteral("chatThreadVideoCallButton"), u"videocam",
                                tr2(QStringLiteral("مكالمة فيديو"), QStringLiteral("Video call")));
    voice_ = threadHeaderButton(this, QStringLiteral("chatThreadAudioCallButton"), u"call",
                                tr2(QStringLiteral("مكالمة صوتية"), QStringLiteral("Voice call")));
    ledger_ = threadHeaderButton(this, QStringLiteral("chatThreadLedgerButton"), u"menu_book",
                                 tr2(QStringLiteral("الحسابات"), QStringLiteral("Accounts")));
    menuButton_ = threadHeaderButton(this, QStringLiteral("chatThreadMenuButton"), u"more_vert",
                                     tr2(QStringLiteral("المزيد"), QStringLiteral("More")));
    menu_ = new QMenu(menuButton_);
    menuButton_->setMenu(menu_);
    // The button has no action of its own, so a press opens the menu at once.
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    connect(video_, &QToolButton::clicked, this, [this] { startCall(true); });
    connect(voice_, &QToolButton::clicked, this, [this] { startCall(false); });
    connect(ledger_, &QToolButton::clicked, this, [this] {
        // A callback given by the page takes precedence; without one the button goes to the
        // notebook route of this conversation.
        if (openNotebook_) return openNotebook_();
        if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::chatLedgerPath(conversationId_));
    });
    row->addWidget(back_);
    row->addWidget(avatar_);
    row->addLayout(texts, 1);
    row->addWidget(video_);
    row->addWidget(voice_);
    row->addWidget(ledger_);
    row->addWidget(menuButton_);
    // A QLabel has no clicked signal, so taps on the title are caught in eventFilter().
    title_->installEventFilter(this);
    // rebuild() reads the colours afresh on each run, so the same method can serve as the look's
    // callback.
    followChatLook(this, [this] { rebuild(); });
}

QString ChatThreadHeader::titleText() const { return title_->text(); }
// rebuild() hides the label without clearing it, so the visibility test keeps an old text from
// being returned. isVisible() is also false while a parent is hidden, and the result is then
// empty.
QString ChatThreadHeader::subtitleText() const { return subtitle_->isVisible() ? subtitle_->text() : QString(); }

// Replaces the state as a whole instead of merging it: a field the caller leaves at its default
// loses its earlier value.
void ChatThreadHeader::setThread(const ChatThreadHeaderState& state) {
    state_ = state;
    rebuild();
}

// Redraws everything from state_, the kept switches and muted_, so it can run at any time and
// repeatedly. `c` is null until a conversation is loaded, and each use below has to allow for
// that.
void ChatThreadHeader::rebuild() {
    const ChatConversation* c = state_.conversation ? &*state_.conversation : nullptr;
    setStyleSheet(QStringLiteral("QWidget#chatThreadHeader{background:%1}QToolButton{color:%2;border:none}")
                      .arg(ChatAppColors::background().name(), ChatAppColors::accentSoft().name()));
    setAttribute(Qt::WA_StyledBackground);
    const QString title = chatConversationTitle(c);
    title_->setText(title);
    title_->setStyleSheet(QStringLiteral("color:%1;font-size:16px;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
    title_->setCursor(toolsOn_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const std::optional<ThreadSubtitle> sub =
        threadLiveSubtitle(ThreadPresenceInput{c, state_.peerIsTyping, state_.peerOnline, state_.peerLastSeenAt});
    subtitle_->setVisible(sub.has_value());
    if (sub) {
        subtitle_->setText(sub->text);
        subtitle_->setStyleSheet(QStringLiteral("color:%1;font-size:12px").arg(sub->color.name()));
    }
    // A letter is preferred; without one an icon stands for the kind of conversation. A
    // conversation not loaded yet has no letter and falls through to the person icon.
    const QString letter = c ? threadHeaderAvatarLetter(*c, title) : QString();
    if (letter.isEmpty())
        symbols::setGlyph(avatar_, c && c->type == ChatConversationType::normalGroup ? u"groups"
                                   : c && c->type == ChatConversationType::dealChat  ? u"handshake"
                                                                                     : u"person",
                          20);
    else {
        // The label may have held a symbol on an earlier run, so the header's own font is put back
        // before the letter is set.
        avatar_->setFont(font());
        avatar_->setText(letter);
    }
    // The label is fixed at 38 by 38 pixels, so a radius of 19 makes it a circle.
    avatar_->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:19px;font-size:16px;font-weight:bold")
                               .arg(ChatAppColors::surfaceMuted().name(), ChatAppColors::accentSoft().name()));

    const ThreadHeaderActions actions = threadHeaderActions(c, callsEnabled_, callsSwitchOn_);
    video_->setVisible(actions.calls);
    voice_->setVisible(actions.calls);
    ledger_->setVisible(actions.accounts);
    // The icon, and beside it the number of lines waiting (in the text font).
    ledger_->setFont(font());
    ledger_->setIcon(symbols::icon(u"menu_book", ChatAppColors::accentSoft()));
    ledger_->setIconSize(QSize(22, 22));
    // With 3 lines waiting the button shows the icon and "3"; with 0 the text is emptied and the
    // icon stands alone, so no old count remains.
    ledger_->setToolButtonStyle(state_.ledgerWaiting > 0 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    ledger_->setText(state_.ledgerWaiting > 0 ? QString::number(state_.ledgerWaiting) : QString());
    // The number of lines waiting is heard with the button it stands on ("Accounts, 1"); a name
    // set again unchanged would still be told to a reader.
    const QString accounts = tr2(QStringLiteral("الحسابات"), QStringLiteral("Accounts"));
    const QString heard = state_.ledgerWaiting > 0
                              ? accounts + tr2(QStringLiteral("، "), QStringLiteral(", ")) + QString::number(state_.ledgerWaiting)
                              : accounts;
    if (ledger_->accessibleName() != heard) ledger_->setAccessibleName(heard);

    // The menu owns the actions it created from text, so clearing deletes them along with their
    // connections. Rebuilding therefore does not pile up entries or make one choice run twice.
    menu_->clear();
    const bool archived = c && c->isArchived;
    const std::vector<ThreadMenuEntry> entries = threadMenuEntries(c, toolsOn_, archived, muted_);
    // An empty menu would open to nothing, so its button goes away with the entries.
    menuButton_->setVisible(!entries.empty());
    for (const ThreadMenuEntry& e : entries) {
        QAction* a = menu_->addAction(e.text);
        if (!e.key.isEmpty()) a->setObjectName(e.key);
        a->setData(e.value);
        // Copied for the handler below: `entries` is local and gone by the time the user chooses.
        const QString value = e.value;
        connect(a, &QAction::triggered, this, [this, value] {
            // These words must match the values threadMenuEntries() puts in its entries; a value
            // not listed here does nothing. Mute asks for the opposite of muted_ as it stands when
            // the entry is chosen.
            if (value == QStringLiteral("deal")) startDeal();
            else if (value == QStringLiteral("documented")) openDocumented();
            else if (value == QStringLiteral("details")) openSettings();
            else if (value == QStringLiteral("mute")) setMuted(!muted_);
            else if (value == QStringLiteral("archive")) archive();
        });
    }
}

bool ChatThreadHeader::eventFilter(QObject* watched, QEvent* event) {
    // With chat tools on, the title opens the details like the menu entry does.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease && toolsOn_) {
        // Returning true ends the handling of this release here. With chat tools off the event
        // goes on to the label as usual.
        openSettings();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the page for a new trade, passing on this conversation and, when one is loaded with a
// title that is not blank, that title as the other party. It then waits for the page to close.
void ChatThreadHeader::startDeal() {
    auto router = container_.read(goRouterProvider);
    if (!router) return;
    QList<QPair<QString, QString>> query{{QStringLiteral("fromConversation"), conversationId_}};
    const QString title = chatConversationTitle(state_.conversation ? &*state_.conversation : nullptr).trimmed();
    if (state_.conversation && !title.isEmpty()) query.append({QStringLiteral("with"), title});
    // Taken before the push, as the mark of being back. From a depth of 2 the push leads to 3;
    // changes above 2 are ignored, and the first one at 2 or below counts as the return.
    const std::size_t depth = router->stack().size();
    if (!router->pushNamed(QStringLiteral("trade-create"), {}, query)) return;
    // When the deal page closes, the thread reloads.
    QPointer<ChatThreadHeader> self(this);
    // The handler has to disconnect itself, but its connection exists only once connect() has
    // returned. The shared holder is captured first and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(router.get(), &AppRouter::changed, this, [self, router, depth, connection] {
        if (!self || router->stack().size() > depth) return;
        // Disconnected before the reload, so later router changes, including any the reload
        // causes, do not trigger it again.
        disconnect(*connection);
        if (self->reloadThread_) self->reloadThread_();
    });
}

void ChatThreadHeader::openDocumented() {
    if (!state_.conversation || !state_.conversation->tradeId) return;
    auto t = threadHeaderDocumented(QPointer<ChatThreadHeader>(this), container_.read(tradeRepositoryProvider),
                                    container_.read(goRouterProvider), *state_.conversation->tradeId);
    // The task is not awaited: the coroutine reports its own result and failures, and nothing here
    // depends on when it ends.
    Q_UNUSED(t);
}

void ChatThreadHeader::openSettings() {
    auto router = container_.read(goRouterProvider);
    if (!router) return;
    // The loaded conversation travels with the route; before it is loaded, the page gets the id
    // alone.
    std::any extra;
    if (state_.conversation) extra = *state_.conversation;
    router->pushNamed(QStringLiteral("chat-settings"), {{QStringLiteral("conversationId"), conversationId_}}, {}, extra);
}

// muted_ changes only when the server has answered, so until then the menu keeps its old entry,
// and after a failure it stays as it was. The rebuild is what swaps the entry, since its text
// depends on muted_.
void ChatThreadHeader::setMuted(bool muted) {
    QPointer<ChatThreadHeader> self(this);
    auto t = threadHeaderMute(self, container_.read(chatConversationAdminRepositoryProvider), conversationId_, muted,
                              [self](bool answer) {
                                  if (!self) return;
                                  self->muted_ = answer;
                                  self->rebuild();
                              });
    Q_UNUSED(t);
}

void ChatThreadHeader::archive() {
    auto t = threadHeaderArchive(QPointer<ChatThreadHeader>(this), container_.read(chatConversationAdminRepositoryProvider),
                                 conversationId_);
    Q_UNUSED(t);
}

void ChatThreadHeader::startCall(bool video) {
    const ChatConversation* c = state_.conversation ? &*state_.conversation : nullptr;
    const ChatCallEntryPoints calls = container_.read(chatCallEntryPointsProvider);
    // The entry point may be unset, and the button then does nothing. The call gets the title as
    // shown, and no avatar while no conversation is loaded.
    if (calls.startCall) calls.startCall(this, conversationId_, video, titleText(), c ? c->avatarUrl : std::nullopt);
}

// The header belongs to `parent` as a Qt child; without a parent, the caller has to delete it.
QWidget* buildChatThreadHeader(di::ProviderContainer& container, const QString& conversationId, std::function<void()> onBack,
                               QWidget* parent) {
    return new ChatThreadHeader(container, conversationId, std::move(onBack), parent);
}

// Creates the conversation's deal through its controller and opens the deal page, unless the
// screen closed during the wait. `container` is a plain pointer that is used again after the wait,
// so it must outlive the coroutine; the null check covers just the start.
QCoro::Task<> openOrCreateConversationDeal(QPointer<QWidget> screen, di::ProviderContainer* container, QString conversationId) {
    if (!container) co_return;
    auto controller = container->read(conversationDealControllerProvider(conversationId));
    try {
        auto t = controller->createDeal();
        const DealChat deal = co_await std::move(t);
        if (!screen) co_return;
        // The deal goes along with the route as well as its id, so the page can be given the
        // object just received.
        if (auto router = container->read(goRouterProvider))
            router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), deal.id}}, {}, deal);
    } catch (const ChatDealException& e) {
        // Deal errors carry a code with its own text, so they are caught ahead of the general
        // handler, which knows only server refusals and the fallback.
        if (screen) showAppSnack(screen, dealErrorMessage(e.code()));
    } catch (...) {
        if (screen) showAppSnack(screen, threadHeaderFailure(std::current_exception(), thread_texts::createDealFailed()));
    }
}
