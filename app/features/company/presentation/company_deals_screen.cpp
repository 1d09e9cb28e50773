/*
 * Shows a company's deals with its treasury figures, and lets a member pay a deal, confirm
 * receipt, copy a supplier link or open a new deal. Membership, deals and balances come from three
 * providers, and a change in one of them rebuilds the header and cards from their current values.
 * Pay and confirm go through a money write kept per deal and action, which outlives the card that
 * started it; a completed write refreshes the company's money views. The new deal sheet validates
 * its fields, creates the deal in a coroutine that may outlive it, and signals its opener to close
 * it.
 */
#include "app/features/company/presentation/company_deals_screen.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/core/money/display_formats.h"

#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/web_hosts.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/core/widgets/show_more_list.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/company_topup_sheet.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"

namespace {

QString dealsTitle() { return tr2(QStringLiteral("صفقات الشركة"), QStringLiteral("Company deals")); }
QString dealsGenericFailure() { return tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through")); }

// The failure of a deal write or creation as the user is told it.
QString dealFailureText(std::exception_ptr error) {
    // A known company error code wins, then the server's own refusal in the current language, then
    // the generic sentence, so the user is always told something.
    const QString code = companyErrorCodeOf(error);
    if (!code.isEmpty()) return companySetupErrorText(code);
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode()).value_or(dealsGenericFailure());
}

QString dealMoney(const QString& minor) { return moneyFromMinor(minor, QStringLiteral("EGP")); }

QPushButton* dealButton(const QString& text, const QString& icon, const QString& name) { return companyActionButton(text, icon, name); }

// The name is also how syncBusy finds a button again, so building and looking up must both go
// through here. Deal "d7" gives "companyDealPay_d7" or "companyDealConfirm_d7".
QString dealButtonName(const QString& dealId, CompanyDealAction a) {
    return (a == CompanyDealAction::pay ? QStringLiteral("companyDealPay_") : QStringLiteral("companyDealConfirm_")) + dealId;
}

}  // namespace

QString CompanyDealsScreen::statusLabel(const CompanyDeal& deal) { return companyDealStatusLabel(deal); }

QString CompanyDealsScreen::supplierLink(const QString& shareToken) { return AppRoutes::dealLinkUrl(shareToken); }

CompanyDealsScreen::CompanyDealsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyDealsScreen"));
    // Hands back the page's column through column_, so this has to run before anything is added to
    // it.
    QScrollArea* page = workspace_ui::scrollPage(&column_);
    column_->setContentsMargins(16, 12, 16, 88);
    column_->setSpacing(12);
    topLayout_ = new QVBoxLayout;
    topLayout_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(topLayout_);
    // Starts with no cards and a builder that is never asked for one; rebuild() supplies the real
    // count and builder once deals are known. The last function makes the 10-pixel gap between
    // cards.
    cards_ = new ShowMoreList(0, [](int) -> QWidget* { return nullptr; }, kFirstCards, kMoreCards, [] {
        auto* gap = new QWidget;
        gap->setFixedHeight(10);
        return gap;
    });
    cards_->setObjectName(QStringLiteral("companyDealCards"));
    column_->addWidget(cards_);
    column_->addStretch(1);

    newDeal_ = dealButton(tr2(QStringLiteral("صفقة جديدة"), QStringLiteral("New deal")), QStringLiteral("add"), QStringLiteral("companyDealNew"));
    newDeal_->setMinimumHeight(44);
    connect(newDeal_, &QPushButton::clicked, this, [this] { openNewDealSheet(); });
    // The frame's refresh drops the deals and the balances, the two sources of the figures on this
    // page. The membership is not read again.
    frameCompanyScreen(this, c,
                       {dealsTitle(), page, QStringLiteral("company.deals"), QStringLiteral("companyDealsRefresh"),
                        [this] {
                            container_->invalidate(companyDealsProvider);
                            container_->invalidate(companyBalancesProvider);
                        },
                        newDeal_});

    // The three sources can arrive in any order, so each one triggers the same full rebuild, which
    // reads whatever the others hold at that moment.
    di::bindTo<di::AsyncValue<std::optional<CompanyMembership>>>(bindings_, c, currentCompanyProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::optional<CompanyDeals>>>(bindings_, c, companyDealsProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::optional<CompanyBalances>>>(bindings_, c, companyBalancesProvider, [this](const auto&) { rebuild(); });
}

// Recomputes the whole screen from the providers. The members companyId_ and deals_ are refilled
// first, because the cards and the click handlers read them afterwards.
void CompanyDealsScreen::rebuild() {
    di::ProviderContainer& c = *container_;
    const auto& current = c.read(currentCompanyProvider);
    companyId_.reset();
    // Two layers are unwrapped: the outer pointer is null until a value has loaded, and the inner
    // optional is empty when the user belongs to no company. Both leave companyId_ empty, which
    // hides the new deal button and turns the write actions off.
    if (const auto* m = current.valueOrNull(); m && *m) companyId_ = (*m)->id;
    newDeal_->setVisible(companyId_.has_value());

    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    const auto& deals = c.read(companyDealsProvider);
    // Cleared before the branches below, so a state without deals also empties the card list at
    // the end.
    deals_.clear();
    if (const auto* record = deals.valueOrNull(); record && *record) {
        deals_ = (*record)->deals;
        auto* panel = new DomainPanel(dealsTitle());
        panel->setObjectName(QStringLiteral("companyDealsPanel"));
        const auto* balances = c.read(companyBalancesProvider).valueOrNull();
        // An unknown balance stays empty and is shown as a dash, since a zero would tell the user
        // the treasury has no money.
        const std::optional<QString> operational = balances && *balances ? (*balances)->operational : std::nullopt;
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("متاح في الخزينة"), QStringLiteral("Available in the treasury")),
                                                   operational ? dealMoney(*operational) : QStringLiteral("—")));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("محجوز في الصفقات"), QStringLiteral("Held in deals")),
                                                   dealMoney((*record)->heldInDealsMinor)));
        // The membership loads apart from the deals, so deals can be here before the company id
        // that a top-up needs.
        if (companyId_) {
            QPushButton* topup = dealButton(tr2(QStringLiteral("اشحن الخزينة بالبطاقة"), QStringLiteral("Top up the treasury by card")),
                                            QStringLiteral("add_card"), QStringLiteral("companyTopup"));
            styleAsGoldOutlineButton(topup);
            connect(topup, &QPushButton::clicked, this, [this] { openTopupSheet(); });
            panel->body()->addWidget(topup);
        }
        l->addWidget(panel);
        if (deals_.empty()) {
            auto* none = new DomainMessage(
                tr2(QStringLiteral("لا صفقات بعد. افتح صفقة لتشتري من مورّد بضمان: المال لا يصله إلّا بعد أن تستلم."),
                    QStringLiteral("No deals yet. Open one to buy from a supplier under guarantee: the money reaches him only after you receive.")),
                {}, QStringLiteral("handshake"));
            none->setObjectName(QStringLiteral("companyDealsEmpty"));
            l->addWidget(none);
        }
    } else if (record && !*record) {
        // The deals loaded, but as an empty optional: there is no company to list for, which is
        // different from a company without deals.
        auto* msg = new DomainMessage(tr2(QStringLiteral("لستَ عضوًا في أيّ شركة بعد"), QStringLiteral("You are not a member of any company yet")),
                                      {}, QStringLiteral("business"));
        msg->setObjectName(QStringLiteral("companyDealsNoCompany"));
        l->addWidget(msg);
    } else if (deals.hasError()) {
        // Reached only when no value is held, so an error alongside a held list does not replace
        // that list. The retry captures the container itself, not a local of this method, so it
        // still works after the rebuild returns.
        auto* msg = new DomainMessage(tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")),
                                      [&c] { c.invalidate(companyDealsProvider); }, QStringLiteral("cloud_off"));
        msg->setObjectName(QStringLiteral("companyDealsError"));
        l->addWidget(msg);
    } else {
        l->addWidget(centredSpinner(160, AppSpinner::Look{}));
    }
    // The header is built detached and swapped in whole, with top_ tracking the current one so
    // that the next rebuild can replace it.
    workspace_ui::replaceIn(topLayout_, top_, content);
    // The cards keep how many were revealed while the same company's deals reload.
    cards_->rebuild(int(deals_.size()), [this](int i) { return dealCard(deals_[std::size_t(i)]); }, companyId_.value_or(QString()));
}

// Builds one card from the deal's current state. Which buttons appear depends on the deal: pay
// when payable, confirm when receivable, a link while there is no seller, and opening the deal in
// every case.
QWidget* CompanyDealsScreen::dealCard(const CompanyDeal& deal) {
    auto* amount = domain_look::text(moneyLeftToRight(dealMoney(deal.amountMinor)), 14, 700, 1, domain_look::textMain());
    amount->setLayoutDirection(Qt::LeftToRight);  // figures read left to right in either language
    auto* card = new DomainPanel(deal.title, amount);
    card->setObjectName(QStringLiteral("companyDeal_") + deal.id);
    QStringList facts{statusLabel(deal)};
    // One name for the seller is enough: the account number is shown when the name is missing or
    // empty, and neither leaves the fact out of the line.
    if (deal.sellerName && !deal.sellerName->isEmpty()) facts << *deal.sellerName;
    else if (deal.sellerAccount && !deal.sellerAccount->isEmpty()) facts << *deal.sellerAccount;
    if (deal.openedByName && !deal.openedByName->isEmpty()) facts << tr2(QStringLiteral("فتحها: "), QStringLiteral("Opened by: ")) + *deal.openedByName;
    AppText* line = domain_look::text(facts.join(QStringLiteral(" · ")), 12, 500, 3, domain_look::textSecondary());
    line->setObjectName(QStringLiteral("companyDealFacts"));
    card->body()->addWidget(line);

    // Holding the deal by reference is enough here because this helper is used only while the card
    // is being built. The click handler takes its own copy, since deals_ is cleared and refilled
    // by the next rebuild.
    const auto action = [this, card, &deal](CompanyDealAction a, const QString& text, const QString& icon) {
        QPushButton* b = dealButton(text, icon, dealButtonName(deal.id, a));
        // Paying or confirming is the card's main action.
        styleAsGoldButton(b);
        // A card can be rebuilt while its write is still running, and the fresh button must then
        // start disabled. Later changes reach it through syncBusy.
        b->setEnabled(!busy(deal.id, a));
        connect(b, &QPushButton::clicked, this, [this, d = deal, a] { act(d, a); });
        card->body()->addWidget(b);
    };
    if (deal.payable())
        action(CompanyDealAction::pay, tr2(QStringLiteral("ادفع من رصيد الشركة"), QStringLiteral("Pay from the company treasury")), QStringLiteral("lock"));
    if (deal.receivable())
        action(CompanyDealAction::confirm, tr2(QStringLiteral("تأكيد الاستلام"), QStringLiteral("Confirm receipt")), QStringLiteral("inventory_2"));
    // The link is the way to bring in a supplier, so it is offered only until the deal has one,
    // and only if there is a token to build it from.
    if (!deal.hasSeller && deal.shareToken && !deal.shareToken->isEmpty()) {
        QPushButton* copy = dealButton(tr2(QStringLiteral("انسخ رابط الصفقة للمورّد"), QStringLiteral("Copy the deal link for the supplier")),
                                       QStringLiteral("link"), QStringLiteral("companyDealLink_") + deal.id);
        styleAsGoldOutlineButton(copy);
        // The token is copied out of the optional now, because the deal it belongs to may be gone
        // by the time of the click.
        connect(copy, &QPushButton::clicked, this, [this, token = *deal.shareToken] {
            container_->read(platform::clipboardServiceProvider)->setText(supplierLink(token));
            showAppSnack(this, tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")));
        });
        card->body()->addWidget(copy);
    }
    QPushButton* open = dealButton(tr2(QStringLiteral("افتح الصفقة"), QStringLiteral("Open the deal")), {}, QStringLiteral("companyDealOpen_") + deal.id);
    open->setFlat(true);
    connect(open, &QPushButton::clicked, this, [this, id = deal.id] {
        // There may be no router to navigate with, in which case the click does nothing.
        if (AppRouter* r = workspace_ui::router(*container_)) r->push(AppRoutes::tradeDetailPath(id));
    });
    card->body()->addWidget(open);
    return card;
}

// Returns the money write for one deal and action, making it on first use. Writes live in the
// screen and not in the cards, so a rebuild does not lose one in progress. Paying and confirming
// the same deal have separate entries and separate busy states.
MoneyWrite& CompanyDealsScreen::writeFor(const QString& dealId, CompanyDealAction action) {
    // The map holds pointers so that the MoneyWrite keeps its address: callers hold a reference to
    // it, and its callbacks are set once, when it is created.
    std::unique_ptr<MoneyWrite>& w = writes_[{dealId, int(action)}];
    if (!w) {
        w = std::make_unique<MoneyWrite>();
        w->useIntents(container_->read(moneyIntentsProvider));
        w->setOnBusyChanged([this, dealId, action] { syncBusy(dealId, action); });
        // A lost answer: the deals are read again before the action can be pressed again.
        w->setReconcile([c = container_]() -> QCoro::Task<void> {
            refreshCompanyMoneyViews(*c);
            co_return;
        });
    }
    return *w;
}

bool CompanyDealsScreen::busy(const QString& dealId, CompanyDealAction action) const {
    // Looks up without inserting: a deal whose action was never pressed has no entry and counts as
    // idle.
    auto it = writes_.find({dealId, int(action)});
    return it != writes_.end() && it->second->busy();
}

void CompanyDealsScreen::syncBusy(const QString& dealId, CompanyDealAction action) {
    const bool on = busy(dealId, action);
    // Buttons are found by name at the moment of the change, because a rebuild may have replaced
    // the one that was clicked and a kept pointer would dangle. Finding none is fine; the card
    // reads the state when it is next built.
    for (QPushButton* b : cards_->findChildren<QPushButton*>(dealButtonName(dealId, action))) b->setEnabled(!on);
}

void CompanyDealsScreen::act(const CompanyDeal& deal, CompanyDealAction action) {
    // The busy check backs up the disabled button, so a second click that still arrives does not
    // start another run of the same action.
    if (!companyId_ || busy(deal.id, action)) return;
    std::shared_ptr<CompanySetupRepository> repo = container_->read(companySetupRepositoryProvider);
    // The ids are copied because the calls below can outlast both this method and the deals list.
    // The lambdas also share ownership of the repository, which keeps it alive until they are
    // done.
    const QString company = *companyId_;
    const QString id = deal.id;
    MoneyWrite& write = writeFor(id, action);
    if (action == CompanyDealAction::pay) {
        write.setNewPaymentWords(&companyNewPaymentWords);
        // The run is described by the action's name, the company and deal joined by a slash, and
        // the amount: company "c1" and deal "d7" give "c1/d7". The key the run passes in goes
        // unchanged to the repository call.
        auto run = write.run<QString>({QStringLiteral("company-deal-pay"), company + u'/' + id, deal.amountMinor, QString()},
                                      [repo, company, id](QString key) { return repo->fundDeal(company, id, key); });
        auto t = finishAct<QString>(this, container_, std::move(run), [](const QString& status) {
            // FUNDED is the one status worded as paid. Any other is told to the user as waiting
            // for a second signature, so a payment that is not yet made is not announced as done.
            if (status == u"FUNDED")
                return tr2(QStringLiteral("دُفعت الصفقة من رصيد الشركة، والمال محفوظ حتى تستلم"),
                           QStringLiteral("The deal was paid from the treasury; the money is held until you receive"));
            return tr2(QStringLiteral("المبلغ يحتاج توقيعًا ثانيًا. أرسلنا طلب الموافقة لزملائك."),
                       QStringLiteral("The amount needs a second signature. We sent the request to your colleagues."));
        });
        // Dropping the task does not cancel it: a QCoro coroutine carries on after its Task object
        // is destroyed, and finishAct guards itself against the screen going away.
        Q_UNUSED(t);
    } else {
        write.setNewPaymentWords(&companyNewPaymentWords);
        // Confirming has no status to choose between, so the result is a plain bool that the
        // success message ignores. Its separate action name keeps it distinct from a payment of
        // the same deal and amount.
        auto run = write.run<bool>({QStringLiteral("company-deal-confirm"), company + u'/' + id, deal.amountMinor, QString()},
                                   [repo, company, id](QString key) { return moneyWriteCompleted(repo->confirmDeal(company, id, key)); });
        auto t = finishAct<bool>(this, container_, std::move(run), [](const bool&) {
            return tr2(QStringLiteral("أكّدت الاستلام، ووصل المال للمورّد"), QStringLiteral("Receipt confirmed; the supplier was paid"));
        });
        Q_UNUSED(t);
    }
}

template <class T>
QCoro::Task<> CompanyDealsScreen::finishAct(QPointer<CompanyDealsScreen> self, di::ProviderContainer* c, QCoro::Task<MoneyWriteResult<T>> run,
                                            std::function<QString(const T&)> said) {
    // Everything needed after this wait is a parameter held by value, because the screen can be
    // closed meanwhile. The QPointer then reads as null, and the method ends without touching the
    // container or showing a message.
    MoneyWriteResult<T> r = co_await std::move(run);
    if (r.silent || !self) co_return;
    if (r.done()) {
        refreshCompanyMoneyViews(*c);
        showAppSnack(self, said(r.value.value_or(T{})));
    } else if (r.unknown()) {
        // An unknown outcome has its own words, as calling it a failure could lead the user to pay
        // twice. The fresh read of the deals is set up in writeFor.
        showAppSnack(self, moneyOutcomeUnknownText());
    } else if (!moneyExitPromptCancelled(r.error)) {
        showAppSnack(self, dealFailureText(r.error));
    }
}

void CompanyDealsScreen::openTopupSheet() {
    if (companyId_) showCompanyTopupSheet(this, *container_, *companyId_);
}

void CompanyDealsScreen::openNewDealSheet() {
    // The company is settled when the sheet opens, and the sheet keeps that id even if the
    // membership changes while it is open.
    if (!companyId_) return;
    di::ProviderContainer* c = container_;
    const QString company = *companyId_;
    // The builder captures the container and a copy of the id rather than the screen. Closing is
    // wired here, so the form only reports that a deal was created and knows nothing of the
    // overlay it sits in.
    openAppBottomSheet(
        this,
        [c, company](ModalOverlay* sheet) -> QWidget* {
            auto* w = new CompanyNewDealSheet(*c, company);
            QObject::connect(w, &CompanyNewDealSheet::created, sheet, [sheet] { sheet->close(QVariant()); });
            return w;
        },
        std::nullopt, std::nullopt);
}

CompanyNewDealSheet::CompanyNewDealSheet(di::ProviderContainer& c, QString companyId, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)) {
    setObjectName(QStringLiteral("companyNewDealSheet"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(10);
    l->addWidget(domain_look::text(tr2(QStringLiteral("صفقة جديدة"), QStringLiteral("New deal")), 17, 700, 1, domain_look::textMain()));
    // Adds a caption and its input to the column and returns the input. The caption is also set as
    // the accessible name, since the visible label is a separate widget with no link to the field.
    const auto field = [l](const QString& label, const QString& name) {
        l->addWidget(domain_look::text(label, 12, 600, 2, domain_look::textSecondary()));
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setAccessibleName(label);
        e->setMinimumHeight(40);
        l->addWidget(e);
        return e;
    };
    // One box takes either kind of supplier identity; create() decides which one was typed.
    supplier_ = field(tr2(QStringLiteral("هاتف المورّد أو رقم حسابه في CorvelPay"), QStringLiteral("Supplier's phone or Corvel Pay account number")),
                      QStringLiteral("companyDealSupplier"));
    l->addWidget(domain_look::text(tr2(QStringLiteral("اتركه فارغًا لترسل للمورّد رابطًا بدلًا من ذلك"),
                                       QStringLiteral("Leave it empty to send the supplier a link instead")),
                                   11, 400, 2, domain_look::textMuted()));
    title_ = field(tr2(QStringLiteral("ماذا تشتري؟"), QStringLiteral("What are you buying?")), QStringLiteral("companyDealTitle"));
    amount_ = field(tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("companyDealAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* segments = new QWidget;
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The first text is the code that goes into the draft and the second is its label, so
    // translating a label never changes what is sent.
    const std::vector<std::pair<QString, QString>> kinds{
        {QStringLiteral("PHYSICAL"), tr2(QStringLiteral("بضاعة"), QStringLiteral("Goods"))},
        {QStringLiteral("SERVICE"), tr2(QStringLiteral("خدمة"), QStringLiteral("Service"))},
        {QStringLiteral("DIGITAL"), tr2(QStringLiteral("رقمي"), QStringLiteral("Digital"))},
    };
    for (const auto& [type, label] : kinds) {
        auto* b = new QPushButton(label);
        b->setObjectName(QStringLiteral("companyDealDelivery_") + type);
        b->setCheckable(true);
        b->setMinimumHeight(36);
        // The code is copied into the handler because the list it comes from ends with this
        // constructor.
        connect(b, &QPushButton::clicked, this, [this, t = type] { chooseDelivery(t); });
        row->addWidget(b, 1);
        deliveries_[type] = b;
    }
    l->addWidget(segments);

    l->addWidget(domain_look::text(tr2(QStringLiteral("التفاصيل (اختياري)"), QStringLiteral("Details (optional)")), 12, 600, 2,
                                   domain_look::textSecondary()));
    details_ = new QPlainTextEdit;
    alignWithReading(details_);
    details_->setObjectName(QStringLiteral("companyDealDetails"));
    details_->setAccessibleName(tr2(QStringLiteral("التفاصيل (اختياري)"), QStringLiteral("Details (optional)")));
    details_->setTabChangesFocus(true);
    // Room for three lines of the current font plus 16 pixels, so the height follows the font
    // size.
    details_->setFixedHeight(QFontMetrics(details_->font()).lineSpacing() * 3 + 16);
    l->addWidget(details_);

    create_ = dealButton(tr2(QStringLiteral("افتح الصفقة"), QStringLiteral("Open the deal")), QStringLiteral("handshake"),
                         QStringLiteral("companyDealCreate"));
    create_->setMinimumHeight(44);
    styleAsGoldButton(create_);
    connect(create_, &QPushButton::clicked, this, [this] { create(); });
    l->addWidget(create_);
    l->addStretch(1);
    // Must come last: it goes through the delivery buttons and the create button, which have to
    // exist by now.
    render();
}

void CompanyNewDealSheet::chooseDelivery(const QString& type) {
    // A type without a button is ignored. Drawing again is needed even when the choice is
    // unchanged, because clicking the selected checkable button unchecks it and render() checks it
    // again.
    if (deliveries_.count(type)) delivery_ = type;
    render();
}

void CompanyNewDealSheet::render() {
    for (const auto& [type, b] : deliveries_) {
        // Exactly the chosen type is left checked, which makes the separate buttons behave as one
        // group. Setting the state from code does not emit clicked, so this does not call
        // chooseDelivery again.
        b->setChecked(type == delivery_);
        b->setStyleSheet(type == delivery_ ? QStringLiteral("color: #D4B074; font-weight: 700;") : QString());
    }
    create_->setEnabled(!busy_);
}

// Checks the fields in order, fills a draft and starts the creation. Nothing is sent, and the
// sheet stays editable, until every check has passed.
void CompanyNewDealSheet::create() {
    if (busy_) return;
    const std::optional<long long> minor = companyDealAmountMinor(amount_->text());
    const QString title = title_->text().trimmed();
    // A title under two characters or an empty amount ends quietly, as the form is simply not
    // filled in yet. This comes before the unreadable amount check, so an empty box is not
    // reported as a bad figure.
    if (title.size() < 2 || amount_->text().trimmed().isEmpty()) return;
    // A typed amount that cannot be read says so rather than doing nothing.
    if (!minor) {
        showAppSnack(this, companyUnreadableAmountText());
        return;
    }
    if (*minor < kCompanyDealMinMinor) {
        showAppSnack(this, companyDealBelowMinimumText());
        return;
    }
    QString supplier = supplier_->text().trimmed();
    // Trimming takes only the ends, so spaces typed between groups of digits are removed here: "12
    // 34" becomes "1234" before it is judged as a phone or an account.
    supplier.remove(QLatin1Char(' '));
    CompanyDealDraft draft;
    draft.amountMinor = *minor;
    draft.deliveryType = delivery_;
    draft.description = details_->toPlainText().trimmed();
    // At most one of the two seller fields is filled. An empty box leaves both unset, which is the
    // case the hint under the field describes: the supplier is sent a link.
    if (!supplier.isEmpty()) {
        if (companyDealSupplierIsPhone(supplier)) draft.sellerPhone = supplier;
        else draft.sellerAccount = supplier;
    }
    draft.title = title;
    // Set before the coroutine starts, because it runs at once up to its first wait. Setting it
    // afterwards could overwrite the reset of a creation that had already finished.
    busy_ = true;
    render();
    // The window goes along as a second place to show the result, in case the sheet is closed
    // before the answer.
    auto t = runCreate(this, window(), container_, companyId_, std::move(draft));
    Q_UNUSED(t);
}

QCoro::Task<> CompanyNewDealSheet::runCreate(QPointer<CompanyNewDealSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                             QString companyId, CompanyDealDraft draft) {
    // The plain pointer is used only before the wait; afterwards the container is reached through
    // this guard, as the wait has no bound on how long it lasts.
    const di::LiveContainer live(c);
    std::shared_ptr<CompanySetupRepository> repo = c->read(companySetupRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto task = repo->createDeal(std::move(companyId), std::move(draft));
        co_await std::move(task);
    } catch (...) {
        // The error is kept rather than handled here, so that success and failure both pass
        // through the same release of the form below.
        failure = std::current_exception();
    }
    // Without this reset a failed creation would leave the button disabled and the sheet unusable.
    // A sheet closed in the meantime is skipped.
    if (self) {
        self->busy_ = false;
        self->render();
    }
    if (!failure) {
        // The list is refreshed whether or not the sheet is still open, since the new deal exists
        // either way.
        live.invalidate(companyDealsProvider);
        if (QWidget* where = self ? static_cast<QWidget*>(self) : window.data())
            showAppSnack(where, tr2(QStringLiteral("فُتحت الصفقة. تُدفع بعد أن يقبلها المورّد."),
                                    QStringLiteral("The deal is open. It is paid once the supplier accepts.")));
        // Comes last on this path because the listener closes the sheet, and nothing may use it
        // after that.
        if (self) Q_EMIT self->created();
        co_return;
    }
    // The sheet stays open with what was typed.
    const QString code = companyErrorCodeOf(failure);
    // An error with no company code goes to the error report under this label. One with a code is
    // a refusal the user can act on, so it is shown on the sheet, if that is still open.
    if (code.isEmpty()) di::reportError(failure, QStringLiteral("company deal creation"));
    else if (self) showAppSnack(self, companySetupErrorText(code));
}
