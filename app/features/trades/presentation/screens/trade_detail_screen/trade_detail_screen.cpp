// The deal page: its state, providers and wiring; what it shows is laid out by the layout
// and card files, what it asks by the dialogs file.
#include "app/core/widgets/app_symbols.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/trades_presentation_providers.h"
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/core/network/money_views_refresher.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/disputes/dispute_follow_up_card.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"

namespace {

// Whichever comes first: the wallet read or its time limit.
class FundingBalanceRace : public QObject {
    Q_OBJECT
public:
    // Tells a race that ended with nothing from one still running, since `value` is empty in both
    // cases.
    bool done = false;
    std::optional<WalletSnapshot> value;
    // The first call wins and later ones are ignored, so the time limit cannot wipe a balance that
    // arrived before it. An empty `v` still ends the race and leaves `value` empty.
    void settle(std::optional<WalletSnapshot> v) {
        if (done) return;
        done = true;
        if (v) {
            value = std::move(*v);
        }
        // Emitted last: whoever wakes on it reads `value`, which must be in place by then.
        Q_EMIT settled();
    }
Q_SIGNALS:
    void settled();
};

// Runs beside the time limit and is not stopped by it. A slow read can therefore finish after the
// race object is gone, which is why the race is held by a QPointer and checked before use.
QCoro::Task<void> tdsFeedBalance(QCoro::Task<WalletSnapshot> task, QPointer<FundingBalanceRace> race) {
    std::optional<WalletSnapshot> v;
    try {
        v = co_await std::move(task);
    } catch (...) {
        // A failed read settles the race as empty, just as the time limit does. The exception ends
        // here because nobody awaits this task to receive it.
        v.reset();
    }
    if (race) race->settle(std::move(v));
}

// The in-app wallet's balance for the funding confirmation: the wallet views refresh, and
// this read gives up after 4 s.
QCoro::Task<std::optional<FundingBalance>> readFundingBalance(di::ProviderContainer* container) {
    container->invalidate(walletControllerProvider);
    std::shared_ptr<WalletRepository> wallet = container->read(walletRepositoryProvider);
    auto* race = new FundingBalanceRace;
    QPointer<FundingBalanceRace> guard(race);
    // The race is the timer's context object, so deleting the race also drops a timer that has not
    // fired yet and the raw pointer in the lambda is not used afterwards.
    QTimer::singleShot(4000, race, [race] { race->settle(std::nullopt); });
    // Started without being awaited, as awaiting it here would bring back the wait that the limit
    // is meant to cut short. The coroutine keeps running after its returned task is dropped.
    tdsFeedBalance(wallet->fetchSnapshot(), guard);
    // The read may have finished inside the call above, with the signal already sent. Awaiting it
    // then would never end: the timer's later settle returns early on `done` and emits nothing.
    if (!race->done) co_await qCoro(race, &FundingBalanceRace::settled);
    const std::optional<WalletSnapshot> snapshot = race->value;
    // Deferred, not immediate, because this code may be running from within the race's own signal.
    // The result was copied out first.
    race->deleteLater();
    // A failed read and one slower than 4 s look the same to the caller: no balance.
    if (!snapshot) co_return std::nullopt;
    co_return FundingBalance{snapshot->provisioned, snapshot->spendableText, snapshot->spendableMinor};
}

}  // namespace

// Builds in a fixed order: the dependencies, the state that takes them, the widgets, then the
// first rebuild. The container is kept by reference here and by pointer in the lambdas below, so
// it must outlive the page.
TradeDetailScreen::TradeDetailScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                                     QWidget* parent, bool loadOnShow)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("TradeDetailScreen"));
    // A deal shown as it is (a screenshot) is the page users see: without the development box.
    dev_ = loadOnShow && container.read(appConfigProvider).env() == AppEnv::dev;
    TradeDetailDeps deps;
    deps.trades = container.read(tradeRepositoryProvider);
    deps.center = container.read(tradeCenterControllerProvider.notifier);
    deps.inspection = container.read(tradeInspectionRepositoryProvider);
    deps.picker = container.read(tradeInspectionMediaPickerProvider);
    deps.files = container.read(platform::filePickerProvider);
    deps.encoder = container.read(platform::imageEncoderProvider);
    deps.walletAuth = container.read(walletAuthRepositoryProvider);
    deps.deposits = container.read(depositRepositoryProvider);
    deps.walletBalance = [c = &container]() { return readFundingBalance(c); };
    deps.dealV2 = container.read(dealV2RepositoryProvider);
    deps.settings = container.read(dealSettingsControllerProvider.notifier);
    deps.intents = container.read(moneyIntentsProvider);
    di::ProviderContainer* c = &container;
    // A function, not a stored value: each call reads the current sign-in state, so a change of
    // user while the page is open is seen. Signed out, it gives a default TradeDetailUser.
    deps.user = [c] {
        TradeDetailUser u;
        const AuthState& s = c->read(currentAuthStateProvider);
        if (s.user) {
            u.userId = s.user->userId;
            u.phoneNumber = s.user->phoneNumber;
        }
        return u;
    };
    // `tradeId`, `initial` and `deps` are moved from here and must not be read further down.
    state_ = new TradeDetailScreenState(std::move(tradeId), std::move(initial), std::move(deps), this, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(tr2(QStringLiteral("تفاصيل الصفقة"), QStringLiteral("Deal details")));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    auto* refresh = new QPushButton();
    symbols::setGlyph(refresh, u"refresh", 20);
    refresh->setObjectName(QStringLiteral("tradeDetailRefresh"));
    refresh->setToolTip(tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")));
    refresh->setFlat(true);
    connect(refresh, &QPushButton::clicked, this, [this] { state_->load(); });
    // The way back stands in the title's row, at its reading start, when a page lies below.
    back_ = titleRowBackButton(layoutDirection(), QStringLiteral("tradeDetailBack"));
    // Hidden until a rebuild finds a router that has a page to go back to.
    back_->setVisible(false);
    connect(back_, &QPushButton::clicked, this, [this] { deal_nav::back(router(), QStringLiteral("trades")); });
    bar->addWidget(back_);
    bar->addWidget(title, 1);
    bar->addWidget(refresh);
    root->addLayout(bar);

    body_ = new QStackedWidget(this);
    loadingPage_ = new QWidget;
    auto* ll = new QVBoxLayout(loadingPage_);
    auto* spinner = new QProgressBar;
    // An empty range makes Qt show a moving busy bar instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    ll->addStretch();
    ll->addWidget(spinner, 0, Qt::AlignHCenter);
    ll->addStretch();
    errorPage_ = new StateMessage(QIcon(), tr2(QStringLiteral("تعذر تحميل الصفقة. حاول مرة أخرى."),
                                               QStringLiteral("The deal could not be loaded. Try again.")),
                                  [this] { state_->load(); });
    errorPage_->setObjectName(QStringLiteral("tradeDetailError"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    contentPage_ = new QWidget;
    contentLayout_ = new QVBoxLayout(contentPage_);
    contentLayout_->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(contentPage_);
    // The order matters: loading is index 0, error 1 and the scroll area 2. `rebuild` picks the
    // content by index 2, because `contentPage_` sits inside the scroll area and is not itself a
    // page of the stack.
    body_->addWidget(loadingPage_);
    body_->addWidget(errorPage_);
    body_->addWidget(scroll);
    root->addWidget(body_, 1);

    primary_ = new QPushButton(this);
    primary_->setObjectName(QStringLiteral("tradeDetailPrimaryActionButton"));
    primary_->setMinimumHeight(44);
    styleAsGoldButton(primary_);  // the page's main action, gold as on every other page
    connect(primary_, &QPushButton::clicked, this, [this] { state_->runPrimaryAction(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(primary_);
    root->addLayout(bottom);

    // Connected once all the widgets exist, since `rebuild` touches the back button, the stack and
    // the main button. The direct call after it draws the starting state without waiting for a
    // change.
    connect(state_, &TradeDetailScreenState::changed, this, &TradeDetailScreen::rebuild);
    rebuild();
    if (!loadOnShow) return;
    // Load once the page is on screen; a page shown with a deal refreshes it.
    QPointer<TradeDetailScreenState> s = state_;
    // Zero delay puts the load on the event loop, after this constructor has returned. With the
    // state as context, a page destroyed before then loads nothing.
    QTimer::singleShot(0, state_, [s] {
        if (s) s->load();
    });
}

// Null when the container has no router provider; the existence check comes first so that `read`
// is not called in that case. The pointer is borrowed, not owned.
AppRouter* TradeDetailScreen::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

// Brings the whole page in line with the state and runs on every `changed`. A deal already held
// wins over loading and error: a refresh, or a refresh that fails, leaves its cards on screen, and
// the spinner and error pages appear just when there is no deal.
void TradeDetailScreen::rebuild() {
    if (AppRouter* r = router()) back_->setVisible(r->canPop());
    const std::optional<Trade>& trade = state_->trade();
    if (state_->loading() && !trade) body_->setCurrentWidget(loadingPage_);
    else if (state_->loadError() && !trade) body_->setCurrentWidget(errorPage_);
    else body_->setCurrentIndex(2);
    if (trade) rebuildContent(*trade);
    const std::optional<TradePrimaryActionView> action = state_->primaryAction();
    // While its step runs the main button stays where it was pressed, with the keyboard on it
    // (a second press does nothing meanwhile): then it names the next step, or hides when none
    // follows and the keyboard goes to the page's content, where the step's result shows.
    const bool running = state_->busy() && primary_->isVisible();
    // For example, with a deal, no next action and a step running from the visible button, `shown`
    // is true and the old label stays. When the step ends, `running` turns false and the button
    // hides.
    const bool shown = trade.has_value() && (action.has_value() || running);
    if (action) primary_->setText(action->label);
    // Applies when the button is about to vanish with the keyboard on it. With a modal overlay
    // open above the page, the focus is left alone.
    if (!shown && primary_->hasFocus() && !ModalOverlay::topmostOver(this)) {
        // Held by the page meanwhile: Qt would hand it to the next control, which beside a
        // conversation list is the list's.
        setFocus(Qt::OtherFocusReason);
        primary_->setVisible(false);
        // The cards are tried first; when they hold nothing that can take the keyboard, the search
        // widens to the whole page, title row included.
        if (!a11y::focusFirstControl(contentPage_)) a11y::focusFirstControl(this);
    }
    primary_->setVisible(shown);
}

// Turns the handler named by a card's button into a call. Most steps belong to the state; opening
// a dispute and opening its file are the page's own coroutines, started here and not awaited. The
// switch has no default, so a compiler that checks enum switches can point out a handler added
// without a case.
void TradeDetailScreen::runHandler(deal_page::Handler h) {
    TradeDetailScreenState* s = state_;
    using H = deal_page::Handler;
    switch (h) {
    case H::amend: s->amend(); break;
    case H::reject: s->reject(); break;
    case H::approveAmendment: s->approveAmendment(); break;
    case H::rejectAmendment: s->rejectAmendment(); break;
    case H::shareInvite: s->shareInviteLink(); break;
    case H::invite: s->inviteCounterparty(); break;
    case H::cancelUnpaid: s->cancelUnpaid(); break;
    case H::buyerCancel: s->buyerCancel(); break;
    case H::buyerReturn: s->buyerReturn(); break;
    case H::returnReceived: s->returnReceived(); break;
    case H::returnRefuse: s->returnRefuse(); break;
    case H::confirm: s->confirmProduct(); break;
    case H::openDispute: openDispute(); break;
    case H::openDisputeFile: openDisputeFile(); break;
    case H::openDealChat:
        // The chat is opened from the deal itself, so a press before one is loaded does nothing.
        if (s->trade()) s->openDealChat(*s->trade());
        break;
    case H::none: break;
    }
}

QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial,
                                bool loadOnShow) {
    // Made without a parent: the caller must place the page in a widget tree or delete it.
    return new TradeDetailScreen(container, tradeId, std::move(initial), nullptr, loadOnShow);
}

#include "trade_detail_screen.moc"
