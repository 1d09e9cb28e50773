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
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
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

// Resolves when the page pushed as `entryId` is no longer on the stack.
class PageLeftWatcher : public QObject {
    Q_OBJECT
public:
    PageLeftWatcher(AppRouter* router, quint64 entryId) : router_(router), entryId_(entryId) {
        connect(router, &AppRouter::changed, this, &PageLeftWatcher::check);
        connect(router, &QObject::destroyed, this, &PageLeftWatcher::left);
    }
Q_SIGNALS:
    void left();

private:
    void check() {
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        Q_EMIT left();
    }
    QPointer<AppRouter> router_;
    quint64 entryId_;
};

// Whichever comes first: the wallet read or its time limit.
class FundingBalanceRace : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<WalletSnapshot> value;
    void settle(std::optional<WalletSnapshot> v) {
        if (done) return;
        done = true;
        value = std::move(v);
        Q_EMIT settled();
    }
Q_SIGNALS:
    void settled();
};

QCoro::Task<void> tdsFeedBalance(QCoro::Task<WalletSnapshot> task, QPointer<FundingBalanceRace> race) {
    std::optional<WalletSnapshot> v;
    try {
        v = co_await std::move(task);
    } catch (...) {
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
    QTimer::singleShot(4000, race, [race] { race->settle(std::nullopt); });
    tdsFeedBalance(wallet->fetchSnapshot(), guard);
    if (!race->done) co_await qCoro(race, &FundingBalanceRace::settled);
    const std::optional<WalletSnapshot> snapshot = race->value;
    race->deleteLater();
    if (!snapshot) co_return std::nullopt;
    co_return FundingBalance{snapshot->provisioned, snapshot->spendableText, snapshot->spendableMinor};
}

}  // namespace

TradeDetailScreen::TradeDetailScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                                     QWidget* parent, bool loadOnShow)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("TradeDetailScreen"));
    dev_ = container.read(appConfigProvider).env() == AppEnv::dev;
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
    di::ProviderContainer* c = &container;
    deps.user = [c] {
        TradeDetailUser u;
        const AuthState& s = c->read(currentAuthStateProvider);
        if (s.user) {
            u.userId = s.user->userId;
            u.phoneNumber = s.user->phoneNumber;
        }
        return u;
    };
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
    auto* refresh = new QPushButton(QStringLiteral("⟳"));
    refresh->setObjectName(QStringLiteral("tradeDetailRefresh"));
    refresh->setToolTip(tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")));
    refresh->setFlat(true);
    connect(refresh, &QPushButton::clicked, this, [this] { state_->load(); });
    bar->addWidget(title, 1);
    bar->addWidget(refresh);
    root->addLayout(bar);

    body_ = new QStackedWidget(this);
    loadingPage_ = new QWidget;
    auto* ll = new QVBoxLayout(loadingPage_);
    auto* spinner = new QProgressBar;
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
    body_->addWidget(loadingPage_);
    body_->addWidget(errorPage_);
    body_->addWidget(scroll);
    root->addWidget(body_, 1);

    primary_ = new QPushButton(this);
    primary_->setObjectName(QStringLiteral("tradeDetailPrimaryActionButton"));
    primary_->setMinimumHeight(44);
    connect(primary_, &QPushButton::clicked, this, [this] { state_->runPrimaryAction(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(primary_);
    root->addLayout(bottom);

    connect(state_, &TradeDetailScreenState::changed, this, &TradeDetailScreen::rebuild);
    rebuild();
    if (!loadOnShow) return;
    // Load once the page is on screen; a page shown with a deal refreshes it.
    QPointer<TradeDetailScreenState> s = state_;
    QTimer::singleShot(0, state_, [s] {
        if (s) s->load();
    });
}

AppRouter* TradeDetailScreen::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

void TradeDetailScreen::rebuild() {
    const std::optional<Trade>& trade = state_->trade();
    if (state_->loading() && !trade) body_->setCurrentWidget(loadingPage_);
    else if (state_->loadError() && !trade) body_->setCurrentWidget(errorPage_);
    else body_->setCurrentIndex(2);
    if (trade) rebuildContent(*trade);
    const std::optional<TradePrimaryActionView> action = state_->primaryAction();
    primary_->setVisible(trade.has_value() && action.has_value());
    if (action) primary_->setText(action->label);
}

namespace {

QLabel* tdsLabel(const QString& text, QWidget* parent = nullptr, bool bold = false) { return deal_cards::text(text, parent, bold); }

// The five steps with the current one marked; nothing for statuses without a bar.
QWidget* tdsStageBar(const Trade& t) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("tradeDetailStageBar"));
    const std::optional<int> current = deal_page::currentStage(t.status);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 4);
    if (!current) {
        bar->setFixedHeight(0);
        return bar;
    }
    const bool allDone = t.status == TradeStatus::completed;
    const QString accent = deal_page::toneColor(deal_page::Tone::accent).name();
    const QString muted = deal_page::toneColor(deal_page::Tone::muted).name();
    for (int i = 0; i < deal_page::kStageCount; ++i) {
        if (i > 0) {
            auto* line = new QFrame(bar);
            line->setFixedHeight(2);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(i <= *current ? accent : muted));
            row->addWidget(line, 1, Qt::AlignVCenter);
        }
        const bool done = allDone || i < *current;
        const bool now = !done && i == *current;
        auto* step = new QLabel((done ? QStringLiteral("✓ ") : QString()) + deal_page::stageLabel(i), bar);
        step->setObjectName(QStringLiteral("tradeDetailStage") + QString::number(i));
        step->setProperty("stageState", done ? "done" : now ? "current" : "later");
        step->setStyleSheet(done  ? QStringLiteral("color: %1;").arg(accent)
                            : now ? QStringLiteral("color: %1; font-weight: 700; border: 2px solid %1; border-radius: 8px; padding: 2px 6px;").arg(accent)
                                  : QStringLiteral("color: %1;").arg(muted));
        row->addWidget(step);
    }
    return bar;
}

}  // namespace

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
        if (s->trade()) s->openDealChat(*s->trade());
        break;
    case H::none: break;
    }
}

void TradeDetailScreen::addStatusHeader(const Trade& t) {
    const bool creator = state_->isCreator();
    auto* head = deal_cards::card(QStringLiteral("tradeDetailHeader"), deal_page::Tone::accent);
    const deal_page::HeaderView h = deal_page::header(t);
    QLabel* title = tdsLabel(h.title, head, true);
    title->setObjectName(QStringLiteral("tradeDetailTitle"));
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    head->layout()->addWidget(title);
    QLabel* status = deal_cards::text(deal_page::statusLabelFor(t, creator), head, true, deal_page::statusTone(t.status));
    status->setObjectName(QStringLiteral("tradeDetailStatus"));
    head->layout()->addWidget(status);
    if (h.amount) {
        QLabel* amount = deal_cards::text(*h.amount, head, true, deal_page::Tone::accent);
        amount->setObjectName(QStringLiteral("tradeDetailAmount"));
        amount->setLayoutDirection(Qt::LeftToRight);
        QFont f = amount->font();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        amount->setFont(f);
        head->layout()->addWidget(amount);
    }
    if (h.description) {
        QLabel* d = tdsLabel(*h.description, head);
        d->setObjectName(QStringLiteral("tradeDetailDescription"));
        head->layout()->addWidget(d);
    }
    if (h.dealNumber) {
        QLabel* n = deal_cards::text(*h.dealNumber, head, false, deal_page::Tone::secondary);
        n->setObjectName(QStringLiteral("tradeDetailNumber"));
        head->layout()->addWidget(n);
    }
    contentLayout_->addWidget(head);
}

void TradeDetailScreen::addActionSection(const Trade& t) {
    deal_page::ActionInputs in;
    in.busy = state_->busy();
    in.inspectionStarted = state_->inspectionStarted();
    in.creator = state_->isCreator();
    in.amendmentRequestedByMe = state_->amendmentProposedByMe();
    const deal_page::ActionSectionView v = deal_page::actionSection(t, in);
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("tradeDetailActionSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 8, 0, 0);
    if (v.shape == deal_page::ActionSectionView::Shape::amendment) {
        const deal_page::AmendmentBannerView b = deal_page::amendmentBanner(t, in.amendmentRequestedByMe);
        auto* banner = deal_cards::card(QStringLiteral("tradeDetailAmendmentBanner"), deal_page::Tone::accent, section);
        QLabel* title = deal_cards::text(b.title, banner, true, deal_page::Tone::lightAccent);
        title->setObjectName(QStringLiteral("amendmentBannerTitle"));
        banner->layout()->addWidget(title);
        for (const QString& line : b.lines) banner->layout()->addWidget(tdsLabel(line, banner));
        if (b.answerable) {
            deal_page::Control approve;
            approve.key = QStringLiteral("tradeDetailApproveAmendmentButton");
            approve.label = tr2(QStringLiteral("اعتماد التعديل"), QStringLiteral("Approve the amendment"));
            approve.style = deal_page::Control::Style::filled;
            approve.tone = deal_page::Tone::accent;
            approve.handler = deal_page::Handler::approveAmendment;
            approve.enabled = !in.busy;
            deal_page::Control reject = approve;
            reject.key = QStringLiteral("tradeDetailRejectAmendmentButton");
            reject.label = tr2(QStringLiteral("رفض التعديل"), QStringLiteral("Reject the amendment"));
            reject.style = deal_page::Control::Style::outlined;
            reject.tone = deal_page::Tone::danger;
            reject.handler = deal_page::Handler::rejectAmendment;
            for (const deal_page::Control& c : {approve, reject}) {
                QPushButton* btn = deal_cards::button(c, banner);
                const deal_page::Handler h = c.handler;
                connect(btn, &QPushButton::clicked, this, [this, h] { runHandler(h); });
                banner->layout()->addWidget(btn);
            }
        }
        col->addWidget(banner);
    } else if (v.shape == deal_page::ActionSectionView::Shape::disputeOpen) {
        DisputeFollowUpCard::Actions a;
        QPointer<TradeDetailScreen> self(this);
        a.openFile = [self] {
            if (self) self->openDisputeFile();
        };
        a.addEvidence = [self] {
            if (self) self->addDisputeEvidence();
        };
        a.openChat = [self] {
            if (self) self->runHandler(deal_page::Handler::openDealChat);
        };
        col->addWidget(new DisputeFollowUpCard(t, std::move(a), QDateTime::currentDateTime(), section));
    }
    for (const deal_page::Control& c : v.controls) {
        QPushButton* btn = deal_cards::button(c, section);
        const deal_page::Handler h = c.handler;
        connect(btn, &QPushButton::clicked, this, [this, h] { runHandler(h); });
        col->addWidget(btn);
        if (!c.note.isEmpty()) col->addWidget(deal_cards::text(c.note, section, false, deal_page::Tone::muted));
    }
    contentLayout_->addWidget(section);
}

void TradeDetailScreen::addInspectionSection(const Trade& t) {
    const bool started = state_->inspectionStarted();
    const bool ib = state_->inspectionBusy();
    auto* card = deal_cards::card(QStringLiteral("tradeDetailInspectionSection"), deal_page::Tone::accent);
    card->layout()->addWidget(tdsLabel(tr2(QStringLiteral("فحص المنتج"), QStringLiteral("Product inspection")), card, true));
    TradeDetailScreenState* s = state_;
    const auto add = [&](const char* key, const QString& label, deal_page::Control::Style style, bool enabled, std::function<void()> run) {
        deal_page::Control c;
        c.key = QString::fromLatin1(key);
        c.label = label;
        c.style = style;
        c.tone = deal_page::Tone::accent;
        c.enabled = enabled;
        c.spinner = ib && c.key == u"tradeDetailInspectionStartButton";
        QPushButton* b = deal_cards::button(c, card);
        connect(b, &QPushButton::clicked, this, std::move(run));
        card->layout()->addWidget(b);
    };
    using S = deal_page::Control::Style;
    add("tradeDetailInspectionStartButton",
        started ? tr2(QStringLiteral("الفحص بدأ"), QStringLiteral("Inspection under way")) : tr2(QStringLiteral("ابدأ الفحص"), QStringLiteral("Start inspection")),
        S::filled, !started && !ib, [s] { s->startInspection(); });
    const bool media = started && !ib;
    add("tradeDetailInspectionPackagePhotoButton", tr2(QStringLiteral("تصوير فتح الطرد"), QStringLiteral("Photograph opening the package")), S::outlined,
        media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::packageOpening, TradeInspectionMediaType::photo); });
    add("tradeDetailInspectionProductPhotoButton", tr2(QStringLiteral("تصوير المنتج صورة"), QStringLiteral("Photograph the product")), S::outlined,
        media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::photo); });
    add("tradeDetailInspectionProductVideoButton", tr2(QStringLiteral("تصوير المنتج فيديو"), QStringLiteral("Record the product on video")),
        S::outlined, media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::video); });
    add("tradeDetailInspectionSkipButton", tr2(QStringLiteral("تخطي التصوير"), QStringLiteral("Skip recording")), S::text, media,
        [s] { s->skipInspectionMedia(); });
    const QString id = t.tradeId;
    add("tradeDetailHireExpertButton", tr2(QStringLiteral("اطلب فحص الصفقة من خبير محايد"), QStringLiteral("Have a neutral expert inspect this deal")),
        S::outlined, true, [this, id] {
            if (AppRouter* r = router()) r->pushNamed(QStringLiteral("buyer-inspection"), {}, {{QStringLiteral("tradeId"), id}});
        });
    card->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("خبير مستقلّ يفحص الصفقة ويكتب تقريرًا، وأجره محجوزٌ في CorvelPay حتى يخرج تقريره."),
                                                   QStringLiteral("An independent expert inspects the deal and writes a report. Their fee is "
                                                                  "held by CorvelPay until the report is delivered.")),
                                               card, false, deal_page::Tone::muted));
    contentLayout_->addWidget(card);
}

void TradeDetailScreen::addClosingCard(const Trade& t) {
    const std::optional<deal_page::ClosingOutcome> o = deal_page::closingOutcome(t);
    if (!o) return;
    auto* card = deal_cards::card(QStringLiteral("tradeDetailClosingCard"), o->tone);
    QLabel* title = deal_cards::text(o->title, card, true, o->tone);
    title->setObjectName(QStringLiteral("closingTitle"));
    card->layout()->addWidget(title);
    QLabel* body = tdsLabel(o->body, card);
    body->setObjectName(QStringLiteral("closingBody"));
    card->layout()->addWidget(body);
    const auto rows = deal_page::closingMoneyRows(t);
    if (!rows.empty()) {
        auto* box = new QFrame(card);
        box->setObjectName(QStringLiteral("closingMoneySummary"));
        auto* grid = new QVBoxLayout(box);
        for (const auto& [label, value] : rows) {
            auto* row = new QHBoxLayout;
            row->addWidget(deal_cards::text(label, box, false, deal_page::Tone::muted), 1);
            row->addWidget(deal_cards::text(value, box, true));
            grid->addLayout(row);
        }
        card->layout()->addWidget(box);
    }
    if (deal_page::sellerWalletShortcut(t)) {
        deal_page::Control c;
        c.key = QStringLiteral("closingOpenMyWallet");
        c.label = tr2(QStringLiteral("افتح محفظتي"), QStringLiteral("Open my wallet"));
        QPushButton* b = deal_cards::button(c, card);
        connect(b, &QPushButton::clicked, this, [this] { pushLocation(QStringLiteral("/wallet")); });
        card->layout()->addWidget(b);
    }
    contentLayout_->addWidget(card);
}

void TradeDetailScreen::addFacts(const Trade& t) {
    auto* card = deal_cards::card(QStringLiteral("tradeDetailFacts"), deal_page::Tone::muted);
    for (const deal_page::FactRow& r : deal_page::facts(t)) {
        auto* row = new QHBoxLayout;
        QLabel* label = deal_cards::text(r.label, card, false, deal_page::Tone::muted);
        label->setFixedWidth(130);
        row->addWidget(label);
        QLabel* value = deal_cards::text(r.value + (r.verified ? QStringLiteral("  ✔") : QString()), card, true);
        row->addWidget(value, 1);
        qobject_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    }
    contentLayout_->addWidget(card);
    if (deal_page::identityNotice(t)) {
        auto* notice = deal_cards::card(QStringLiteral("verifyIdentityCard"), deal_page::Tone::accent);
        notice->layout()->addWidget(tdsLabel(tr2(QStringLiteral("ثمن هذه الصفقة لا يخرج إلى حسابك قبل أن توثّق هويّتك."),
                                                 QStringLiteral("This deal's price does not leave to your account before you verify your identity.")),
                                             notice));
        deal_page::Control c;
        c.key = QStringLiteral("verifyIdentityAction");
        c.label = tr2(QStringLiteral("وثّق هويّتك"), QStringLiteral("Verify your identity"));
        c.style = deal_page::Control::Style::filled;
        c.tone = deal_page::Tone::accent;
        QPushButton* b = deal_cards::button(c, notice);
        connect(b, &QPushButton::clicked, this, [this] { showComingSoonNotice(this); });
        notice->layout()->addWidget(b);
        contentLayout_->addWidget(notice);
    }
}

void TradeDetailScreen::addCard(deal_page::Card card, const Trade& t) {
    using C = deal_page::Card;
    TradeDetailScreenState* s = state_;
    std::shared_ptr<DealV2Repository> v2 = container_.read(dealV2RepositoryProvider);
    switch (card) {
    case C::trustPreview: contentLayout_->addWidget(buildNeighbourCard(QStringLiteral("counterpartyTrustPreviewCard"))); break;
    case C::stageBar: {
        contentLayout_->addWidget(tdsStageBar(t));
        auto* turn = new QLabel;
        turn->setObjectName(QStringLiteral("tradeDetailTurnLine"));
        turn->setWordWrap(true);
        if (const std::optional<QString> line = deal_page::turnLine(t, state_->isCreator(), state_->inspectionStarted())) {
            turn->setText(*line);
            turn->setStyleSheet(QStringLiteral("color: %1; background: rgba(175,139,58,28); border-radius: 10px; padding: 8px;")
                                    .arg(deal_page::toneColor(deal_page::Tone::lightAccent).name()));
        } else {
            turn->setFixedHeight(0);
        }
        contentLayout_->addWidget(turn);
        break;
    }
    case C::header: addStatusHeader(t); break;
    case C::countdown:
        if (const auto deadline = deal_page::DealDeadline::of(t, QDateTime::currentDateTime()))
            contentLayout_->addWidget(new DealCountdownCard(*deadline));
        break;
    case C::followUp: {
        AppRouter* r = router();
        const deal_page::FollowUpView v = deal_page::followUp(t, state_->busy(), [r](const QString& location) {
            return r && r->table().isInAppLocation(location);
        });
        if (v.empty()) break;
        DealFollowUpCard::Actions a;
        a.remind = [s] { s->remindCounterparty(); };
        a.extend = [s](int hours) { s->extendExpiry(hours); };
        a.renew = [s] { s->renewTrade(); };
        a.reorder = [s] { s->reorderTrade(); };
        a.openDeal = [this](const QString& id) { pushLocation(AppRoutes::tradeDetailPath(id)); };
        a.openPath = [this](const QString& location) { pushLocation(location); };
        contentLayout_->addWidget(new DealFollowUpCard(v, std::move(a)));
        break;
    }
    case C::shipmentProof:
        if (const auto proof = deal_page::shipmentProof(t)) {
            auto* c = deal_cards::card(QStringLiteral("tradeDetailShipmentProof"), deal_page::Tone::information);
            c->layout()->addWidget(deal_cards::text((proof->shipping ? QString() : QString()) + proof->caption, c, true));
            QLabel* text = tdsLabel(proof->proof, c);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            text->setObjectName(QStringLiteral("tradeDetailShipmentProofText"));
            c->layout()->addWidget(text);
            contentLayout_->addWidget(c);
        }
        break;
    case C::expertDispatch:
        addKept(QStringLiteral("dispatch|") + t.tradeId, [&] { return new ExpertDispatchCard(container_, t.tradeId, [s] { s->load(); }); });
        break;
    case C::shipments: contentLayout_->addWidget(buildNeighbourCard(QStringLiteral("tradeShipmentsCard"))); break;
    case C::inspectionReturn:
        contentLayout_->addWidget(new TradeInspectionReturnCard(*t.inspectionReturn, state_->busy(), [s] { s->inspectionReturnReceived(); }));
        break;
    case C::mercy:
        if (const auto m = deal_page::mercy(t, deal_page::isBuyer(t), QDateTime::currentDateTime())) {
            auto* c = deal_cards::card(QStringLiteral("tradeDetailMercyCard"), deal_page::Tone::warning);
            c->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("انقضى موعد التسليم — القرار لك"),
                                                                               QStringLiteral("The delivery date has passed — the decision is yours")),
                                                    c, true, deal_page::Tone::warning));
            QLabel* body = tdsLabel(m->body, c);
            body->setObjectName(QStringLiteral("tradeDetailMercyBody"));
            c->layout()->addWidget(body);
            deal_page::Control extend;
            extend.key = QStringLiteral("tradeDetailMercyExtendButton");
            extend.label = tr2(QStringLiteral("أمهل البائع وقتًا"), QStringLiteral("Give the seller more time"));
            extend.style = deal_page::Control::Style::filled;
            extend.tone = deal_page::Tone::accent;
            QPushButton* eb = deal_cards::button(extend, c);
            connect(eb, &QPushButton::clicked, this, [s] { s->extendDelivery(); });
            c->layout()->addWidget(eb);
            deal_page::Control refund;
            refund.key = QStringLiteral("tradeDetailMercyRefundButton");
            refund.label = m->refundLabel;
            refund.tone = deal_page::Tone::danger;
            refund.enabled = m->graceOver;
            QPushButton* rb = deal_cards::button(refund, c);
            connect(rb, &QPushButton::clicked, this, [s] { s->refundOverdue(); });
            c->layout()->addWidget(rb);
            contentLayout_->addWidget(c);
        }
        break;
    case C::closing: addClosingCard(t); break;
    case C::payout:
        contentLayout_->addWidget(new TradePayoutCard(*t.payout, [this] { pushLocation(QStringLiteral("/trades/settings/payout-account")); }));
        break;
    case C::sellerRating: contentLayout_->addWidget(buildNeighbourCard(QStringLiteral("sellerRatingPromptCard"))); break;
    case C::facts: addFacts(t); break;
    case C::productImages: {
        const bool editable = deal_page::productImagesEditable(t);
        addKept(QStringLiteral("images|%1|%2").arg(t.tradeId).arg(editable), [&] {
            QPointer<TradeDetailScreen> self(this);
            return new ProductImagesSection(
                t.tradeId, editable, v2, container_.read(tradeInspectionMediaPickerProvider),
                [self](const QString& text) {
                    if (self) self->showSnack(text);
                },
                ProductImagesSection::httpsThumbnails(trades_env::bareUploadClient()));
        });
        break;
    }
    case C::milestones: {
        QPointer<TradeDetailScreen> self(this);
        const bool seller = deal_page::isSeller(t);
        const bool buyer = deal_page::isBuyer(t);
        addKept(QStringLiteral("milestones|%1|%2|%3|%4").arg(t.tradeId, t.currency).arg(seller).arg(buyer), [&] {
            return new StagedMilestonesSection(t.tradeId, t.currency, seller, buyer, v2, [self](const QString& text) {
                if (self) self->showSnack(text);
            });
        });
        break;
    }
    case C::inspection: addInspectionSection(t); break;
    case C::fundingLimit:
        addKept(QStringLiteral("limit|%1|%2|%3").arg(t.amountMinor.value_or(QStringLiteral("0")), t.currency, trade_wire::typeToWire(t.tradeType)),
                [&] {
                    return new FundingLimitHint(t.amountMinor.value_or(QStringLiteral("0")), t.currency, trade_wire::typeToWire(t.tradeType), v2);
                });
        break;
    case C::visitConsent: contentLayout_->addWidget(buildNeighbourCard(QStringLiteral("visitConsentCard"))); break;
    case C::inspectionPublish: contentLayout_->addWidget(buildNeighbourCard(QStringLiteral("inspectionPublishCard"))); break;
    case C::inspectByExpert:
        if (deal_page::inspectByExpertShown(t)) {
            auto* c = deal_cards::card(QStringLiteral("tradeDetailInspectByExpertCard"), deal_page::Tone::accent);
            c->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("افحص الصفقة عند خبير"), QStringLiteral("Have this deal inspected")), c, true));
            c->layout()->addWidget(tdsLabel(tr2(QStringLiteral("خبيرٌ مستقلّ يعاين السلعة أو الخدمة ويكتب تقريرًا يراه الطرفان. تختار خبيرًا بسعره، أو تنشر طلبك ليتقدّم إليك الخبراء بأسعارهم."),
                                                QStringLiteral("An independent expert examines the goods or service and writes a report both sides "
                                                               "can read. Pick an expert at their price, or publish your request and let experts bid.")),
                                            c));
            QLabel* note = deal_cards::text(tr2(QStringLiteral("الطالب يدفع أجر الخبير. وإن قام نزاعٌ وكسبتَه، تحمّله الطرف المخطئ."),
                                                QStringLiteral("The requester pays the expert's fee. If a dispute follows and you win it, the party at fault bears it.")),
                                            c, false, deal_page::Tone::secondary);
            QFont f = note->font();
            f.setItalic(true);
            note->setFont(f);
            c->layout()->addWidget(note);
            deal_page::Control ctl;
            ctl.key = QStringLiteral("tradeDetailInspectByExpert");
            ctl.label = tr2(QStringLiteral("اطلب فحصًا"), QStringLiteral("Request an inspection"));
            QPushButton* b = deal_cards::button(ctl, c);
            const QString id = t.tradeId;
            connect(b, &QPushButton::clicked, this, [this, id] {
                pushLocation(QStringLiteral("/inspections?tradeId=") + QString::fromUtf8(QUrl::toPercentEncoding(id)));
            });
            c->layout()->addWidget(b);
            contentLayout_->addWidget(c);
        }
        break;
    case C::actions: addActionSection(t); break;
    case C::timeline: addKept(QStringLiteral("timeline|") + t.tradeId, [&] { return new DealTimelineSection(t.tradeId, v2); }); break;
    case C::sealEntry: {
        auto* c = deal_cards::card(QStringLiteral("dealSealEntry"), deal_page::Tone::accent);
        c->layout()->addWidget(deal_cards::text(QStringLiteral("✔ ") + tr2(QStringLiteral("الأرشيف والختم"), QStringLiteral("Archive & seal")), c, true,
                                                deal_page::Tone::accent));
        c->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("عقد الصفقة محفوظ ببصمة لا تتغيّر، واختمه بختم CorvelPay"),
                                                    QStringLiteral("The deal's contract is kept with a fingerprint that cannot change; seal it with Corvel's seal")),
                                                c, false, deal_page::Tone::secondary));
        const QString location = deal_page::sealLocation(t);
        deal_page::Control ctl;
        ctl.key = QStringLiteral("dealSealEntryOpen");
        ctl.label = layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›");
        ctl.style = deal_page::Control::Style::text;
        QPushButton* b = deal_cards::button(ctl, c);
        connect(b, &QPushButton::clicked, this, [this, location] { pushLocation(location); });
        c->layout()->addWidget(b);
        contentLayout_->addWidget(c);
        break;
    }
    }
}

void TradeDetailScreen::addKept(const QString& signature, const std::function<QWidget*()>& make) {
    // Sections that load their own data live as long as what they were made for stays the
    // same, so a rebuild (an action starting or ending) does not load them again.
    QPointer<QWidget>& slot = kept_[signature];
    if (!slot) slot = make();
    seen_.insert(signature);
    contentLayout_->addWidget(slot);
}

void TradeDetailScreen::rebuildContent(const Trade& t) {
    QSet<QWidget*> keep;
    for (const QPointer<QWidget>& w : kept_)
        if (w) keep.insert(w.data());
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        // Out of the tree at once (a button may be the one whose click got us here), gone later.
        if (QWidget* w = item->widget(); w && !keep.contains(w)) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    seen_.clear();
    for (deal_page::Card card : deal_page::cards(t)) addCard(card, t);
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!seen_.contains(it.key())) {
            if (QWidget* w = it.value()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
    if (dev_) {
        auto* b = new QPushButton(tr2(QStringLiteral("(تطوير) اعرض الصفقة من الطرف الآخر"), QStringLiteral("(dev) View as the other side")));
        b->setObjectName(QStringLiteral("tradeDetailDevSwitchSide"));
        TradeDetailScreenState* s = state_;
        connect(b, &QPushButton::clicked, this, [s] { s->switchSideForDevelopment(); });
        contentLayout_->addWidget(b);
    }
    contentLayout_->addStretch();
    // Shown now rather than on the layout's next turn, so a page grabbed at once is whole;
    // sections that hid themselves stay hidden.
    for (int i = 0; i < contentLayout_->count(); ++i)
        if (QWidget* w = contentLayout_->itemAt(i)->widget(); w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
}

void TradeDetailScreen::showSnack(const QString& text) { showAppSnack(this, text); }

QCoro::Task<bool> TradeDetailScreen::confirm(TradeDetailDialog d) {
    QStringList parts;
    if (!d.warning.isEmpty()) parts << d.warning;
    if (!d.message.isEmpty()) parts << d.message;
    for (const auto& [label, value] : d.rows) parts << label + QStringLiteral(": ") + value;
    for (const TradeDetailDialog::Note& n : d.notes) parts << n.text;
    if (!d.note.isEmpty()) parts << d.note;
    AppConfirmDialogOptions o;
    o.title = d.title;
    o.message = parts.join(QStringLiteral("\n\n"));
    o.cancelLabel = d.cancelLabel;
    o.confirmLabel = d.confirmLabel;
    if (d.tone == TradeDetailDialog::Tone::danger) o.confirmColor = QColor(0xE2, 0x6B, 0x6B);
    else if (d.tone == TradeDetailDialog::Tone::success) o.confirmColor = QColor(0x4D, 0xD2, 0xB5);
    else if (d.tone == TradeDetailDialog::Tone::accent) o.confirmColor = deal_page::toneColor(deal_page::Tone::accent);
    auto task = showAppConfirmDialog(this, std::move(o));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QString>> TradeDetailScreen::promptText(TradeDetailTextPrompt p) {
    const TradeDetailTextPrompt prompt = p;
    AppSheetBuilder build = [prompt](ModalOverlay* sheet) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(24, 16, 24, 24);
        auto* title = new QLabel(prompt.title);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title);
        if (!prompt.message.isEmpty()) {
            auto* m = new QLabel(prompt.message);
            m->setWordWrap(true);
            layout->addWidget(m);
        }
        auto* field = new QPlainTextEdit;
        field->setObjectName(prompt.fieldKey);
        field->setPlaceholderText(prompt.label);
        field->setMaximumHeight(90);
        layout->addWidget(field);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton(tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")));
        auto* ok = new QPushButton(prompt.confirmLabel);
        ok->setObjectName(prompt.confirmKey);
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, max = prompt.maxLength] {
            if (field->toPlainText().size() > max) field->setPlainText(field->toPlainText().left(max));
        });
        if (prompt.danger)
            ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 6px 12px; }")
                                  .arg(deal_page::toneColor(deal_page::Tone::danger).name()));
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, field, min = prompt.minLength, fallback = prompt.shortFallback] {
            const QString text = field->toPlainText().trimmed();
            if (!fallback.isEmpty() && text.size() < 5) sheet->close(fallback);
            else if (text.size() >= min) sheet->close(text);
        });
        row->addWidget(cancel);
        row->addWidget(ok);
        layout->addLayout(row);
        field->setFocus();
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> value = co_await std::move(task);
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

QCoro::Task<void> TradeDetailScreen::openDealSettings() {
    AppRouter* r = router();
    if (!r) {
        pushNamedRoute(this, QStringLiteral("deal-settings"));
        co_return;
    }
    if (!r->pushNamed(QStringLiteral("deal-settings"))) co_return;
    auto* watcher = new PageLeftWatcher(r, r->current().id);
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    if (w) w->deleteLater();
}

void TradeDetailScreen::pushLocation(const QString& location) {
    if (AppRouter* r = router()) r->push(location);
}

void TradeDetailScreen::replaceLocation(const QString& location) {
    AppRouter* r = router();
    if (!r) return;
    if (r->canPop()) r->pop();
    r->push(location);
}

void TradeDetailScreen::openDealChat(const QString& dealChatId) {
    if (AppRouter* r = router()) r->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}});
}

QCoro::Task<void> TradeDetailScreen::share(QString text) {
    // The desktop's share sheet is the clipboard.
    QApplication::clipboard()->setText(text);
    showAppSnack(this, tr2(QStringLiteral("نُسخ رابط الدعوة"), QStringLiteral("Invitation link copied")));
    co_return;
}

QCoro::Task<bool> TradeDetailScreen::inviteCounterparty(QString tradeId) {
    auto sheet = showDealInviteSheet(this, container_, tradeId);
    co_return co_await std::move(sheet);
}

QCoro::Task<void> TradeDetailScreen::openDispute() {
    QPointer<TradeDetailScreen> self(this);
    auto wizard = showDisputeWizard(this, container_);
    std::optional<DisputeWizardResult> answers = co_await std::move(wizard);
    if (!self || !answers) co_return;
    auto open = state_->openDisputeWith(std::move(*answers));
    co_await std::move(open);
}

QCoro::Task<void> TradeDetailScreen::addDisputeEvidence() {
    if (!state_->trade()) co_return;
    auto add = addDisputeEvidenceFromDealPage(this, container_, *state_->trade());
    co_await std::move(add);
}

QCoro::Task<void> TradeDetailScreen::openDisputeFile() {
    AppRouter* r = router();
    if (!r) co_return;
    QPointer<TradeDetailScreen> self(this);
    std::any extra;
    if (state_->trade()) extra = *state_->trade();
    if (!r->pushNamed(QStringLiteral("trade-dispute"), {{QStringLiteral("tradeId"), state_->tradeId()}}, {}, std::move(extra))) co_return;
    auto* watcher = new PageLeftWatcher(r, r->current().id);
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    if (w) w->deleteLater();
    if (!self) co_return;
    auto reload = state_->load();
    co_await std::move(reload);
}

void TradeDetailScreen::showSellerCardNotice() {
    seller_card_notice::showOnce(QPointer<QWidget>(this), appEnvName(container_.read(appConfigProvider).env()), container_.read(dioProvider));
}

QCoro::Task<std::optional<deal_page::FundChoice>> TradeDetailScreen::chooseFundingSource(std::vector<deal_page::FundOption> options) {
    AppSheetBuilder build = [options](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("fundingSourceSheet"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(20, 12, 20, 16);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("من أين تدفع؟"), QStringLiteral("Where will you pay from?")), box, true));
        static const char* const keys[] = {"fundChoiceMeeza", "fundChoiceEscrow", "fundChoiceViban", "fundChoiceCard"};
        for (const deal_page::FundOption& o : options) {
            QString label = o.title + QLatin1Char('\n') + o.subtitle;
            if (o.preferred)
                label += QLatin1Char('\n') + tr2(QStringLiteral("المصدر المختار عند إنشاء الصفقة"), QStringLiteral("The source chosen when the deal was created"));
            auto* b = new QPushButton((o.preferred ? QStringLiteral("✔ ") : QString()) + label, box);
            b->setObjectName(QString::fromLatin1(keys[int(o.choice)]));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("text-align: start; padding: 8px;"));
            const int choice = int(o.choice);
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, choice] { sheet->close(choice); });
            col->addWidget(b);
        }
        if (options.empty()) {
            QLabel* none = deal_cards::text(deal_page::noFundingMethodText(), box, false, deal_page::Tone::muted);
            none->setObjectName(QStringLiteral("fundingNoMethod"));
            col->addWidget(none);
        }
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return deal_page::FundChoice(v->toInt());
}

QCoro::Task<std::optional<QString>> TradeDetailScreen::enterWalletPin(bool create) {
    auto task = showWalletPinSheet(this, create ? WalletPinMode::create : WalletPinMode::enter);
    co_return co_await std::move(task);
}

QCoro::Task<bool> TradeDetailScreen::openCheckout(QUrl url) {
    std::shared_ptr<platform::SystemOpener> opener = container_.read(platform::systemOpenerProvider);
    try {
        auto task = opener->openLink(url);
        const platform::OpenOutcome outcome = co_await std::move(task);
        co_return outcome == platform::OpenOutcome::opened;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> TradeDetailScreen::waitForCardCheckout(QString tradeId) {
    auto task = showCardCheckoutWaitingSheet(this, tradeId, container_.read(tradeRepositoryProvider),
                                             container_.read(platform::appLifecycleProvider));
    co_return co_await std::move(task);
}

void TradeDetailScreen::refreshMoneyViews() {
    if (const auto& refresher = container_.read(moneyViewsRefresherProvider)) refresher->refresh();
}

QCoro::Task<std::optional<json::Object>> TradeDetailScreen::amendSheet(Trade trade) {
    const deal_page::AmendStart start = deal_page::AmendStart::of(trade);
    AppSheetBuilder build = [trade, start](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("amendSheet"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(20, 16, 20, 20);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("تعديل الصفقة"), QStringLiteral("Amend the deal")), box, true));
        col->addWidget(deal_cards::text(tr2(QStringLiteral("غيّر ما تريد ثم أعد الإرسال للطرف الآخر لاعتماده."),
                                            QStringLiteral("Change what you want, then resend it to the other party to approve.")),
                                        box, false, deal_page::Tone::secondary));
        const auto field = [&](const char* key, const QString& label, const QString& value) {
            col->addWidget(deal_cards::text(label, box, false, deal_page::Tone::muted));
            auto* e = new QLineEdit(value, box);
            e->setObjectName(QString::fromLatin1(key));
            col->addWidget(e);
            return e;
        };
        QLineEdit* amount = field("amendAmountField", tr2(QStringLiteral("المبلغ (جنيه)"), QStringLiteral("Amount (EGP)")), start.amount);
        QLineEdit* description = field("amendDescriptionField", tr2(QStringLiteral("وصف الصفقة"), QStringLiteral("Deal description")), start.description);
        QLineEdit* condition = nullptr;
        if (trade.tradeType == TradeType::conditional)
            condition = field("amendConditionField", tr2(QStringLiteral("شرط الصفقة"), QStringLiteral("Deal condition")), start.condition);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("نوع التسليم"), QStringLiteral("Delivery type")), box, false, deal_page::Tone::muted));
        auto* delivery = new QComboBox(box);
        delivery->setObjectName(QStringLiteral("amendDeliveryTypeField"));
        for (TradeDeliveryType t : {TradeDeliveryType::physical, TradeDeliveryType::digital, TradeDeliveryType::service})
            delivery->addItem(deal_page::deliveryLabel(t), int(t));
        delivery->setCurrentIndex(delivery->findData(int(start.deliveryType)));
        col->addWidget(delivery);
        QLineEdit* fee = field("amendCancellationFeeField",
                               tr2(QStringLiteral("رسوم إلغاء المشتري قبل التسليم (جنيه — اختياري)"),
                                   QStringLiteral("Buyer's pre-delivery cancellation fees (EGP — optional)")),
                               start.cancellationFee);
        QLineEdit* reason = field("amendReasonField", tr2(QStringLiteral("سبب التعديل (مطلوب)"), QStringLiteral("Reason for the amendment (required)")), QString());
        QLabel* error = deal_cards::text(QString(), box, false, deal_page::Tone::danger);
        error->setObjectName(QStringLiteral("amendError"));
        error->hide();
        col->addWidget(error);
        auto* send = new QPushButton(tr2(QStringLiteral("إرسال التعديل"), QStringLiteral("Send the amendment")), box);
        send->setObjectName(QStringLiteral("amendSubmit"));
        col->addWidget(send);
        QObject::connect(send, &QPushButton::clicked, sheet, [=] {
            deal_page::AmendDraft d;
            d.amount = amount->text();
            d.description = description->text();
            d.condition = condition ? condition->text() : QString();
            d.cancellationFee = fee->text();
            d.deliveryType = TradeDeliveryType(delivery->currentData().toInt());
            d.reason = reason->text();
            const auto result = deal_page::submitAmendment(trade, start, d);
            if (const QString* e = std::get_if<QString>(&result)) {
                error->setText(*e);
                error->show();
                return;
            }
            sheet->close(QVariant::fromValue(std::get<json::Object>(result)));
        });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v || !v->canConvert<json::Object>()) co_return std::nullopt;
    co_return v->value<json::Object>();
}

QCoro::Task<std::optional<QString>> TradeDetailScreen::promptShipment() {
    AppSheetBuilder build = [](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("shipmentSheet"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("تأكيد الشحن"), QStringLiteral("Confirm the shipment")), box, true));
        col->addWidget(deal_cards::text(tr2(QStringLiteral("هذه الصفقة متّفق فيها على الشحن والتوصيل. اكتب شركة الشحن ورقم التتبّع ليتابع المشتري شحنته — وكلاهما اختياري."),
                                            QStringLiteral("This deal was agreed to be shipped and delivered. Enter the carrier and tracking "
                                                           "number so the buyer can follow the shipment — both are optional.")),
                                        box, false, deal_page::Tone::secondary));
        auto* carrier = new QLineEdit(box);
        carrier->setObjectName(QStringLiteral("tradeShipmentCarrier"));
        carrier->setPlaceholderText(tr2(QStringLiteral("شركة الشحن (اختياري)"), QStringLiteral("Carrier (optional)")));
        col->addWidget(carrier);
        auto* tracking = new QLineEdit(box);
        tracking->setObjectName(QStringLiteral("tradeShipmentTracking"));
        tracking->setPlaceholderText(tr2(QStringLiteral("رقم تتبّع الشحنة (اختياري)"), QStringLiteral("Shipment tracking number (optional)")));
        tracking->setLayoutDirection(Qt::LeftToRight);
        tracking->setAlignment(Qt::AlignLeft);
        col->addWidget(tracking);
        auto* shipped = new QPushButton(tr2(QStringLiteral("تم الشحن"), QStringLiteral("Shipped")), box);
        shipped->setObjectName(QStringLiteral("tradeShipmentConfirm"));
        auto* cancel = new QPushButton(tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")), box);
        cancel->setFlat(true);
        col->addWidget(shipped);
        col->addWidget(cancel);
        QObject::connect(shipped, &QPushButton::clicked, sheet,
                         [sheet, carrier, tracking] { sheet->close(deal_page::shipmentProofText(carrier->text(), tracking->text())); });
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

QCoro::Task<std::optional<QDate>> TradeDetailScreen::pickDeliveryDate(QDate first, QDate initial, QDate last) {
    AppSheetBuilder build = [first, initial, last](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(16, 16, 16, 16);
        auto* calendar = new QCalendarWidget(box);
        calendar->setObjectName(QStringLiteral("deliveryDatePicker"));
        calendar->setMinimumDate(first);
        calendar->setMaximumDate(last);
        calendar->setSelectedDate(initial);
        col->addWidget(calendar);
        auto* ok = new QPushButton(tr2(QStringLiteral("تأكيد"), QStringLiteral("OK")), box);
        ok->setObjectName(QStringLiteral("deliveryDateConfirm"));
        col->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, calendar] { sheet->close(calendar->selectedDate()); });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return v->toDate();
}

QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial,
                                bool loadOnShow) {
    return new TradeDetailScreen(container, tradeId, std::move(initial), nullptr, loadOnShow);
}

#include "trade_detail_screen.moc"
