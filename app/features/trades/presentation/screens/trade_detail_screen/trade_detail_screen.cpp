#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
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
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"

namespace {

QString statusLabel(const Trade& t) {
    switch (t.status) {
    case TradeStatus::pendingAcceptance: return tr2(QStringLiteral("بانتظار القبول"), QStringLiteral("Awaiting acceptance"));
    case TradeStatus::awaitingFunding: return tr2(QStringLiteral("بانتظار الدفع"), QStringLiteral("Awaiting payment"));
    case TradeStatus::fundedAwaitingCommitment: return tr2(QStringLiteral("مدفوعة — بانتظار التزام البائع"), QStringLiteral("Paid — awaiting the seller's commitment"));
    case TradeStatus::active: return tr2(QStringLiteral("قيد التنفيذ"), QStringLiteral("In progress"));
    case TradeStatus::inDelivery: return tr2(QStringLiteral("سُلّمت — مرحلة الفحص"), QStringLiteral("Delivered — inspection stage"));
    case TradeStatus::conditionProofSubmitted: return tr2(QStringLiteral("أُرسل إثبات الشرط"), QStringLiteral("Condition proof submitted"));
    case TradeStatus::buyerConfirmed: return tr2(QStringLiteral("أكّد المشتري"), QStringLiteral("Confirmed by the buyer"));
    case TradeStatus::disputed: return tr2(QStringLiteral("نزاع"), QStringLiteral("Disputed"));
    case TradeStatus::completed: return tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed"));
    case TradeStatus::cancelled: return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    case TradeStatus::refunded: return tr2(QStringLiteral("مُستردّة"), QStringLiteral("Refunded"));
    case TradeStatus::expired: return tr2(QStringLiteral("منتهية"), QStringLiteral("Expired"));
    case TradeStatus::unknown: break;
    }
    return t.rawStatus.value_or(QStringLiteral("—"));
}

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

}  // namespace

TradeDetailScreen::TradeDetailScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                                     QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("TradeDetailScreen"));
    dev_ = container.read(appConfigProvider).env() == AppEnv::dev;
    TradeDetailDeps deps;
    deps.trades = container.read(tradeRepositoryProvider);
    deps.center = container.read(tradeCenterControllerProvider.notifier);
    deps.inspection = container.read(tradeInspectionRepositoryProvider);
    deps.picker = container.read(tradeInspectionMediaPickerProvider);
    deps.gallery = container.read(tradeMediaSourceProvider);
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

QPushButton* TradeDetailScreen::addAction(const QString& key, const QString& label, std::function<void()> run, bool enabled) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, std::move(run));
    contentLayout_->addWidget(b);
    return b;
}

void TradeDetailScreen::rebuildContent(const Trade& t) {
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        // Out of the tree at once (a button may be the one whose click got us here), gone later.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const auto line = [this](const QString& text, bool bold = false) {
        auto* l = new QLabel(text);
        l->setWordWrap(true);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        contentLayout_->addWidget(l);
        return l;
    };
    line(t.title.value_or(t.description), true)->setObjectName(QStringLiteral("tradeDetailTitle"));
    if (t.publicTradeNumber) line(*t.publicTradeNumber);
    line(statusLabel(t))->setObjectName(QStringLiteral("tradeDetailStatus"));
    if (t.amountMinor) line(trade_detail_texts::money(*t.amountMinor, t.currency))->setObjectName(QStringLiteral("tradeDetailAmount"));
    const QString role = t.myRole.value_or(QString()).trimmed().toLower();
    if (role == u"buyer") line(tr2(QStringLiteral("أنت المشتري"), QStringLiteral("You are the buyer")));
    else if (role == u"seller") line(tr2(QStringLiteral("أنت البائع"), QStringLiteral("You are the seller")));

    std::shared_ptr<DealV2Repository> v2 = container_.read(dealV2RepositoryProvider);
    const bool seller = role == u"seller";
    const bool buyer = role == u"buyer";
    contentLayout_->addWidget(new ProductImagesSection(
        t.tradeId, seller && (t.status == TradeStatus::pendingAcceptance || t.status == TradeStatus::awaitingFunding), v2));
    contentLayout_->addWidget(new StagedMilestonesSection(t.tradeId, t.currency, seller, buyer, v2));
    if (buyer && t.status == TradeStatus::awaitingFunding)
        contentLayout_->addWidget(new FundingLimitHint(t.amountMinor.value_or(QStringLiteral("0")), t.currency,
                                                       trade_wire::typeToWire(t.tradeType), v2));
    contentLayout_->addWidget(new DealTimelineSection(t.tradeId, v2));

    const bool busy = state_->busy();
    const bool ib = state_->inspectionBusy();
    const bool started = state_->inspectionStarted();
    TradeDetailScreenState* s = state_;
    if (t.status == TradeStatus::pendingAcceptance && !state_->isCreator())
        addAction(QStringLiteral("tradeDetailReject"), tr2(QStringLiteral("رفض الصفقة"), QStringLiteral("Reject the deal")),
                  [s] { s->reject(); }, !busy);
    if (t.status == TradeStatus::pendingAcceptance || t.status == TradeStatus::awaitingFunding) {
        addAction(QStringLiteral("tradeDetailCancelUnpaid"), tr2(QStringLiteral("ألغِ الصفقة"), QStringLiteral("Cancel the deal")),
                  [s] { s->cancelUnpaid(); }, !busy);
        addAction(QStringLiteral("tradeDetailShareLink"), tr2(QStringLiteral("مشاركة رابط الدعوة"), QStringLiteral("Share the invitation link")),
                  [s] { s->shareInviteLink(); });
    }
    if (buyer && (t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active))
        addAction(QStringLiteral("tradeDetailBuyerCancel"), tr2(QStringLiteral("إلغاء الصفقة"), QStringLiteral("Cancel the deal")),
                  [s] { s->buyerCancel(); }, !busy);
    if (buyer && t.status == TradeStatus::inDelivery) {
        addAction(QStringLiteral("tradeInspectionPackagePhoto"), tr2(QStringLiteral("صورة فتح الطرد"), QStringLiteral("Package-opening photo")),
                  [s] { s->recordInspectionMedia(TradeInspectionMediaKind::packageOpening, TradeInspectionMediaType::photo); },
                  started && !ib);
        addAction(QStringLiteral("tradeInspectionProductPhoto"), tr2(QStringLiteral("صورة المنتج"), QStringLiteral("Product photo")),
                  [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::photo); },
                  started && !ib);
        addAction(QStringLiteral("tradeInspectionProductVideo"), tr2(QStringLiteral("فيديو المنتج"), QStringLiteral("Product video")),
                  [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::video); },
                  started && !ib);
        addAction(QStringLiteral("tradeInspectionSkip"), tr2(QStringLiteral("تخطي التصوير"), QStringLiteral("Skip recording")),
                  [s] { s->skipInspectionMedia(); }, started && !ib);
        addAction(QStringLiteral("tradeDetailBuyerReturn"), tr2(QStringLiteral("إرجاع الشحنة"), QStringLiteral("Return the shipment")),
                  [s] { s->buyerReturn(); }, !busy);
    }
    if (seller && t.returnRequested) {
        addAction(QStringLiteral("tradeDetailReturnReceived"), tr2(QStringLiteral("استلمت الإرجاع"), QStringLiteral("The return arrived")),
                  [s] { s->returnReceived(); }, !busy);
        addAction(QStringLiteral("tradeDetailReturnRefuse"), tr2(QStringLiteral("رفض الإرجاع"), QStringLiteral("Refuse the return")),
                  [s] { s->returnRefuse(); }, !busy);
    }
    if (t.followUp && t.followUp->canRemind)
        addAction(QStringLiteral("dealFollowUpRemind"), tr2(QStringLiteral("ذكّر الطرف الآخر"), QStringLiteral("Remind the other party")),
                  [s] { s->remindCounterparty(); }, !busy);
    const Trade shown = t;
    addAction(QStringLiteral("tradeDetailOpenChat"), tr2(QStringLiteral("شات الصفقة"), QStringLiteral("Deal chat")),
              [s, shown] { s->openDealChat(shown); });
    if (dev_)
        addAction(QStringLiteral("tradeDetailDevSwitchSide"),
                  tr2(QStringLiteral("(تطوير) اعرض الصفقة من الطرف الآخر"), QStringLiteral("(dev) View as the other side")),
                  [s] { s->switchSideForDevelopment(); });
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
    if (!d.note.isEmpty()) parts << d.note;
    AppConfirmDialogOptions o;
    o.title = d.title;
    o.message = parts.join(QStringLiteral("\n\n"));
    o.cancelLabel = d.cancelLabel;
    o.confirmLabel = d.confirmLabel;
    if (d.tone == TradeDetailDialog::Tone::danger) o.confirmColor = QColor(0xE2, 0x6B, 0x6B);
    else if (d.tone == TradeDetailDialog::Tone::success) o.confirmColor = QColor(0x4D, 0xD2, 0xB5);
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
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, field, min = prompt.minLength] {
            const QString text = field->toPlainText().trimmed();
            if (text.size() >= min) sheet->close(text);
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

QCoro::Task<bool> TradeDetailScreen::inviteCounterparty(QString) {
    showComingSoonNotice(this);
    co_return false;
}

void TradeDetailScreen::showSellerCardNotice() {
    seller_card_notice::showOnce(QPointer<QWidget>(this), appEnvName(container_.read(appConfigProvider).env()), container_.read(dioProvider));
}

QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial) {
    return new TradeDetailScreen(container, tradeId, std::move(initial));
}

#include "trade_detail_screen.moc"
