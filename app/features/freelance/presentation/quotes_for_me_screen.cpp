/*
 * Shows the quotes a client received and carries out the answers to them. The screen follows
 * quotesForMeProvider and rebuilds its cards from every loaded list; each card picks its controls
 * from the quote's status, validity and contract. An open quote gets the eligibility part, whose
 * buttons lead to answerQuote, and an accepted one without a deal gets the step that opens it.
 * Both actions end by invalidating the provider instead of editing a card, so what is on screen
 * comes from reloaded data. Because that reload can replace the widgets that started a request,
 * the coroutines hold guarded pointers and copies across their awaits.
 */
#include "app/features/freelance/presentation/quotes_for_me_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/freelance/presentation/freelance_sheets.h"
#include "app/features/freelance/presentation/freelance_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using freelance_ui::FreelanceBodySlot;

namespace {

// The button is made without a parent; Qt hands it to the widget whose layout it ends up in, so a
// caller must add it to a layout.
QPushButton* quotesButton(const QString& name, const QString& label, const char16_t* icon) {
    auto* b = new IconLabelButton(icon, label);
    b->setObjectName(name);
    b->setMinimumHeight(38);
    return b;
}

}  // namespace

// The text, colours and request all follow from accept, while the dialog, the refresh and the
// error handling are shared. The context widget is used only before the first await.
QCoro::Task<> answerQuote(QWidget* context, di::ProviderContainer& c, QString quoteId, bool accept) {
    // The window is kept rather than the context widget: the context can be a part of a card,
    // which a list refresh may delete before the message is shown. With a null context or a closed
    // window the answer still goes through, only without a message.
    QPointer<QWidget> host = context ? context->window() : nullptr;
    di::ProviderContainer* cp = &c;
    const di::LiveContainer live(cp);
    AppRouter* router = workspace_ui::router(c);
    AppConfirmDialogOptions o;
    o.title = accept ? tr2(QStringLiteral("اقبل"), QStringLiteral("Accept")) : tr2(QStringLiteral("ارفض"), QStringLiteral("Reject"));
    o.message = accept ? tr2(QStringLiteral("بقبولك تتّفقان على العرض. لا يُخصم منك شيء الآن — حجز المال خطوة منفصلة تأتي بعدها."),
                             QStringLiteral("Accepting means you agree to the offer. Nothing is charged now — holding the money is a separate step that comes after."))
                       : tr2(QStringLiteral("أترفض هذا العرض؟ لن يستطيع صاحبه إعادته كما هو."),
                             QStringLiteral("Reject this quote? Its sender cannot re-send it unchanged."));
    o.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
    o.accentColor = QColor::fromRgba(domain_look::kGold);
    o.confirmColor = accept ? QColor::fromRgba(domain_look::kGold) : QColor::fromRgba(freelance_ui::kDanger);
    ModalOverlay* dialog = openAppConfirmDialog(context, o);
    // The dialog's confirm button is renamed per answer, so accepting and rejecting can be told
    // apart by object name. The lookup relies on the name the shared dialog gives it and is
    // skipped if no such child is found.
    if (dialog)
        if (auto* confirm = dialog->findChild<QWidget*>(QStringLiteral("appConfirmConfirm")))
            confirm->setObjectName(accept ? QStringLiteral("confirmAccept") : QStringLiteral("confirmReject"));
    const std::optional<QVariant> yes = co_await ModalOverlay::result(dialog);
    // A dialog closed without a result and one that returns false both end here, before any
    // request is made and without refreshing the list.
    if (!yes || !yes->toBool()) co_return;
    std::shared_ptr<FreelancerRepository> repo = cp->read(freelancerRepositoryProvider);
    QPointer<AppRouter> nav = router;
    try {
        if (accept) {
            auto t = repo->acceptQuote(quoteId);
            const std::optional<QString> deal = co_await std::move(t);
            // Refreshed before the deal id is looked at, so the list also reloads when the
            // acceptance returned no deal. In that case there is nothing to navigate to, and no
            // message is shown.
            live.invalidate(quotesForMeProvider);
            if (!deal) co_return;
            if (host)
                showAppSnack(host, tr2(QStringLiteral("فُتحت الصفقة. ادفع منها لتبدأ، والمال يبقى محفوظًا حتى تستلم العمل."),
                                       QStringLiteral("The deal is open. Pay from it to begin — the money stays protected until you receive the work.")));
            if (nav) nav->push(AppRoutes::tradeDetailPath(*deal));
        } else {
            auto t = repo->rejectQuote(quoteId);
            co_await std::move(t);
            live.invalidate(quotesForMeProvider);
        }
    } catch (const FreelancerException& e) {
        if (host) showAppSnack(host, freelance::answerErrorText(e));
        live.invalidate(quotesForMeProvider);
    } catch (...) {
        // Any other failure: the generic text, and the list shows the truth again.
        if (host) showAppSnack(host, freelance::saveFailedText());
        live.invalidate(quotesForMeProvider);
    }
}

// --- The page ---

QuotesForMeScreen::QuotesForMeScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("quotesForMeScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* cp = &c;
    outer->addWidget(freelance_ui::pageBar(c, this, tr2(QStringLiteral("عروض وصلتني"), QStringLiteral("Quotes for me")),
                                           QStringLiteral("quotesForMeRefresh"), [cp] { cp->invalidate(quotesForMeProvider); }));
    slot_ = new FreelanceBodySlot;
    outer->addWidget(slot_, 1);
    // The slot has to exist before this binding, whose callback writes to it. Loading is tested
    // first, so a state that is loading while it still holds an older value or error goes to the
    // spinner branch and not to a rebuild. Both the retry action and the bar's refresh button only
    // invalidate the provider; the new state then arrives through this same callback.
    di::bindTo<di::AsyncValue<std::vector<FreelancerQuote>>>(bindings_, c, quotesForMeProvider,
                                                             [this, cp](const di::AsyncValue<std::vector<FreelancerQuote>>& v) {
                                                                 if (v.isLoading()) {
                                                                     slot_->showSpinnerUnlessShown();
                                                                 } else if (v.hasError()) {
                                                                     slot_->showFailure(freelance::loadFailedText(),
                                                                                        [cp] { cp->invalidate(quotesForMeProvider); },
                                                                                        QStringLiteral("quotesForMeError"));
                                                                 } else if (v.hasData()) {
                                                                     render(*v.data());
                                                                 }
                                                             });
}

// Builds a whole new page for each loaded list instead of updating cards in place. Each card
// therefore checks its quote's validity again at every reload, but not in between. An empty list
// gets a message in the same slot and returns before a page is made.
void QuotesForMeScreen::render(const std::vector<FreelancerQuote>& quotes) {
    if (quotes.empty()) {
        auto* m = new DomainMessage(tr2(QStringLiteral("لم يصلك عرض سعر بعد."), QStringLiteral("No quotes have been sent to you yet.")), {},
                                    QStringLiteral("request_quote"));
        m->setObjectName(QStringLiteral("quotesForMeEmpty"));
        slot_->place(m);
        return;
    }
    QVBoxLayout* col = nullptr;
    QScrollArea* page = freelance_ui::listPage(&col);
    col->setContentsMargins(16, 8, 16, 24);
    for (const FreelancerQuote& q : quotes) col->addWidget(new FreelanceQuoteCard(*container_, q));
    // The stretch takes the spare height, so a short list keeps its cards at the top instead of
    // spreading them over the page.
    col->addStretch(1);
    slot_->place(page);
}

// --- The card ---

FreelanceQuoteCard::FreelanceQuoteCard(di::ProviderContainer& c, FreelancerQuote q, QWidget* parent)
    : QWidget(parent), answerable_(freelance::isAnswerable(q)) {
    setObjectName(QStringLiteral("quoteCard_") + q.id);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 10);
    col->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(freelance_ui::text(q.title.value_or(QStringLiteral("—")), 15, 700, 2), 1);
    AppText* amount = freelance_ui::amountText(moneyFromMinor(q.amountMinor, q.currency), 15, 700);
    amount->setObjectName(QStringLiteral("quoteAmount_") + q.id);
    top->addWidget(amount, 0, Qt::AlignTop);
    col->addLayout(top);
    AppText* meta = freelance_ui::text(freelance::clientQuoteMetaLine(q), 12, 500, 2, freelance_ui::toneColor(freelance::clientQuoteTone(q.status)));
    meta->setObjectName(QStringLiteral("quoteMeta_") + q.id);
    col->addWidget(meta);
    di::ProviderContainer* cp = &c;
    if (answerable_ && freelance::quoteExpired(q, QDateTime::currentDateTimeUtc())) {
        // Past its validity the offer cannot be accepted: say so rather than offer buttons that fail.
        answerable_ = false;
        AppText* expired = freelance_ui::text(freelance::quoteExpiredText(q), 12, 500, 3, QColor::fromRgba(freelance_ui::kDanger));
        expired->setObjectName(QStringLiteral("quoteExpired_") + q.id);
        col->addWidget(expired);
    } else if (answerable_) {
        col->addWidget(freelance_ui::text(tr2(QStringLiteral("القبول اتّفاق وليس دفعًا — لا يُخصم منك شيء عند الضغط."),
                                              QStringLiteral("Accepting is an agreement, not a payment — nothing is charged when you tap.")),
                                          12, 400, 3, domain_look::textMuted()));
        col->addWidget(new FreelanceQuoteEligibility(c, q.id));
    }
    if (q.hasContract()) {
        auto* row = new QVBoxLayout;
        row->setSpacing(8);
        // Reading the optional depends on the hasContract test above. The copy also gives both
        // handlers a deal id that outlives the quote.
        const QString deal = *q.contractId;
        QPushButton* pay = quotesButton(QStringLiteral("quoteOpenDeal_") + q.id, tr2(QStringLiteral("افتح الصفقة وادفع"), QStringLiteral("Open the deal and pay")),
                                        u"handshake");
        connect(pay, &QPushButton::clicked, this, [cp, deal] {
            if (AppRouter* r = workspace_ui::router(*cp)) r->push(AppRoutes::tradeDetailPath(deal));
        });
        QPushButton* work = quotesButton(QStringLiteral("quoteOpenWork_") + q.id, tr2(QStringLiteral("تسليمات العمل"), QStringLiteral("Work delivered")),
                                         u"inventory_2");
        connect(work, &QPushButton::clicked, this, [cp, deal] {
            if (AppRouter* r = workspace_ui::router(*cp)) r->push(AppRoutes::dealWorkPath(deal));
        });
        // Paying into the deal is the card's main action, the work its companion under it: in
        // their heavier labels the two no longer fit side by side.
        styleAsGoldButton(pay);
        styleAsGoldOutlineButton(work);
        row->addWidget(pay);
        row->addWidget(work);
        col->addLayout(row);
    } else if (freelance::offersOpenDealNow(q)) {
        col->addWidget(new FreelanceOpenDealNow(c, q.id));
    }
    auto* details = new IconLabelButton(u"description", tr2(QStringLiteral("التفاصيل"), QStringLiteral("Details")));
    details->setObjectName(QStringLiteral("quoteDetail_") + q.id);
    details->setFlat(true);
    const QString id = q.id;
    connect(details, &QPushButton::clicked, this, [this, cp, id] {
        // The returned task is dropped on purpose: a QCoro task starts running when called and
        // continues after its handle is destroyed, so the click handler need not wait for it.
        auto t = openQuoteDetail(this, *cp, id);
        Q_UNUSED(t);
    });
    col->addWidget(details, 0, Qt::AlignLeading);
}

void FreelanceQuoteCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres a one-pixel line on the pixel grid. For a card 200 wide the
    // outline runs from 0.5 to 199.5, so the pen covers exactly 0 to 1 and 199 to 200 instead of
    // being cut at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, domain_look::panelFill());
    // An open quote stands out with a gold border.
    p.setPen(QPen(answerable_ ? QColor::fromRgba(domain_look::kGold) : domain_look::panelBorder(), answerable_ ? 1.5 : 1));
    p.drawPath(path);
}

// --- Eligibility and the answer buttons ---

FreelanceQuoteEligibility::FreelanceQuoteEligibility(di::ProviderContainer& c, QString quoteId, QWidget* parent)
    : QWidget(parent), container_(&c), quoteId_(std::move(quoteId)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The provider is selected by quote id, so each card follows its own check. column_ is created
    // first because render puts its result there.
    di::bindTo<di::AsyncValue<QuoteEligibility>>(bindings_, c, quoteEligibilityProvider(quoteId_),
                                                 [this](const di::AsyncValue<QuoteEligibility>& v) { render(v); });
}

// Called for every state of the check, and each time builds a complete new body. While the check
// is loading the body holds only a spinner, so no answer can be given until it has ended, with or
// without success.
void FreelanceQuoteEligibility::render(const di::AsyncValue<QuoteEligibility>& v) {
    auto* next = new QWidget;
    auto* col = new QVBoxLayout(next);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    if (v.isLoading()) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* spin = new AppSpinner;
        spin->setFixedSize(18, 18);
        row->addWidget(spin);
        col->addLayout(row);
    } else {
        // A failed check never blocks an answer: the buttons show without a warning.
        const std::optional<QString> warning = v.hasData() && !v.hasError() ? freelance::eligibilityWarning(*v.data()) : std::nullopt;
        // The warning only informs: the same two buttons are added below whether it is present or
        // not.
        if (warning) {
            AppText* w = freelance_ui::text(*warning, 12, 500, 3, QColor::fromRgba(freelance_ui::kWarning));
            w->setObjectName(QStringLiteral("quoteWarning_") + quoteId_);
            col->addWidget(w);
        }
        auto* row = new QHBoxLayout;
        auto* accept = new GoldCtaButton(tr2(QStringLiteral("اقبل"), QStringLiteral("Accept")));
        accept->setObjectName(QStringLiteral("acceptQuote_") + quoteId_);
        QPushButton* reject = quotesButton(QStringLiteral("rejectQuote_") + quoteId_, tr2(QStringLiteral("ارفض"), QStringLiteral("Reject")), u"close");
        reject->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(QColor::fromRgba(freelance_ui::kDanger).name()));
        di::ProviderContainer* c = container_;
        const QString id = quoteId_;
        QPointer<FreelanceQuoteEligibility> self = this;
        // This action is stored in the button and is not tied to a receiver, so it tests a guarded
        // pointer itself. The reject handler below names this as its context object, and Qt drops
        // that connection when the widget is destroyed.
        accept->setAction([self, c, id] {
            if (!self) return;
            auto t = answerQuote(self, *c, id, true);
            Q_UNUSED(t);
        });
        connect(reject, &QPushButton::clicked, this, [this, c, id] {
            auto t = answerQuote(this, *c, id, false);
            Q_UNUSED(t);
        });
        row->addWidget(accept, 1);
        row->addWidget(reject, 1);
        col->addLayout(row);
    }
    // Handed over last, once the new body is filled, together with the column and the body it
    // takes over from.
    workspace_ui::replaceIn(column_, body_, next);
}

// --- Open the deal now ---

FreelanceOpenDealNow::FreelanceOpenDealNow(di::ProviderContainer& c, QString quoteId, QWidget* parent)
    : QWidget(parent), container_(&c), quoteId_(std::move(quoteId)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(freelance_ui::text(tr2(QStringLiteral("قبلتَ هذا العرض ولم تُفتح صفقته بعد. افتحها لتدفع المبلغ في الضمان."),
                                          QStringLiteral("You accepted this offer and its deal was never opened. Open it to pay the amount into escrow.")),
                                      12, 400, 3, domain_look::textMuted()));
    button_ = new GoldCtaButton(tr2(QStringLiteral("افتح الصفقة"), QStringLiteral("Open the deal")));
    button_->setObjectName(QStringLiteral("quoteOpenDealNow_") + quoteId_);
    col->addWidget(button_);
    error_ = freelance_ui::errorLine();
    col->addWidget(error_);
    refresh();
}

// Brings the button in line with busy_ and passes its click action again each time. It must be
// called after every change of busy_; open() does so before the request and after it.
void FreelanceOpenDealNow::refresh() {
    QPointer<FreelanceOpenDealNow> self = this;
    freelance_ui::setBusy(button_, busy_, [self] {
        if (!self) return;
        auto t = self->open();
        Q_UNUSED(t);
    });
}

QCoro::Task<> FreelanceOpenDealNow::open() {
    // Stops a second opening while one is under way. The flag is set before the await below, so a
    // repeated call returns here without a request.
    if (busy_) co_return;
    QPointer<FreelanceOpenDealNow> self = this;
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    busy_ = true;
    freelance_ui::setError(error_, std::nullopt);
    refresh();
    // The local shared pointer keeps the repository alive through the await, even if this widget
    // is deleted meanwhile.
    std::shared_ptr<FreelanceDealRepository> repo = c->read(freelanceDealRepositoryProvider);
    try {
        auto t = repo->openDeal(quoteId_);
        const QString deal = co_await std::move(t);
        // The list is refreshed whether or not this widget still exists, since the deal is now
        // open. Moving to the deal page happens only if the widget is still there.
        live.invalidate(quotesForMeProvider);
        if (self)
            if (AppRouter* r = workspace_ui::router(*c)) r->push(AppRoutes::tradeDetailPath(deal));
    } catch (...) {
        if (self) freelance_ui::setError(self->error_, freelance::openDealErrorText(std::current_exception()));
    }
    // Reached after success and failure alike, so the button becomes usable again in both cases.
    // The error text set above remains until the next press clears it.
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
}
