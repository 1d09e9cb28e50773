/*
 * Shows a buyer two panes, one to look for an expert and one with a card per request already made,
 * plus the sheets for offers and the report. Actions run as coroutines; those that write
 * invalidate buyerInspectionsProvider, and the list pane, which listens to it, builds new cards
 * from the fresh rows. A widget can thus be deleted while its own coroutine waits, so a coroutine
 * that touches members after a wait keeps a QPointer and tests it first. A change of state redraws
 * the pane or card from its fields.
 */
#include "app/features/inspections/presentation/buyer_inspection_screen.h"

#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/expert_board_screen.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/core/money/display_formats.h"

namespace insp {

namespace {

QString buyerCancelText() { return tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")); }

// Gives the fee call a bool result, as the money runner used in pay() works with a value. It is a
// free function taking its arguments by value, so that the coroutine's frame owns the repository
// pointer, the id and the key; a lambda that was itself the coroutine would lose its captures once
// the lambda object was gone. A failure of payFee() passes through to the awaiting code.
QCoro::Task<bool> buyerPayWrite(std::shared_ptr<ExpertRepository> repo, QString id, QString key) {
    auto t = repo->payFee(id, key);
    co_await std::move(t);
    co_return true;
}

// The scroll area takes ownership of the content, so callers pass a widget without a parent and
// keep only the returned area. With the horizontal bar switched off, the content has to follow the
// area's width, which setWidgetResizable() provides.
QWidget* buyerScroll(QWidget* content) {
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

// The tab buttons and body_ must exist before setTab() runs, because it marks the buttons and adds
// the pane to body_. tab_ already equals the argument on this first call; a pane is built all the
// same, as there is no current one yet.
BuyerInspectionScreen::BuyerInspectionScreen(di::ProviderContainer& c, std::optional<QString> tradeId, bool openOnMine, QWidget* parent)
    : QWidget(parent), container_(&c), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("buyerInspectionScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barCol = new QVBoxLayout(bar);
    barCol->setContentsMargins(16, 12, 16, 8);
    barCol->addWidget(inspText(tr2(QStringLiteral("افحص قبل أن تشتري"), QStringLiteral("Inspect before you buy")), bar, true, std::nullopt,
                               QStringLiteral("buyerInspTitle")));
    auto* tabs = new QHBoxLayout();
    findTab_ = inspButton(QStringLiteral("buyerInspTabFind"), tr2(QStringLiteral("ابحث عن خبير"), QStringLiteral("Find an expert")), Style::outlined,
                          QString(), bar);
    mineTab_ = inspButton(QStringLiteral("buyerInspTabMine"), tr2(QStringLiteral("فحوصاتي"), QStringLiteral("My inspections")), Style::outlined,
                          QString(), bar);
    // The buttons can be checked but form no exclusive group, so setTab() has to set the mark on
    // both.
    for (QPushButton* b : {findTab_, mineTab_}) b->setCheckable(true), tabs->addWidget(b);
    connect(findTab_, &QPushButton::clicked, this, [this] { setTab(0); });
    connect(mineTab_, &QPushButton::clicked, this, [this] { setTab(1); });
    barCol->addLayout(tabs);
    col->addWidget(bar);
    body_ = new QVBoxLayout();
    col->addLayout(body_, 1);
    tab_ = openOnMine ? 1 : 0;
    setTab(tab_);
}

// A switch builds a new pane and does not bring back an old one: returning from the request list
// to the find tab starts with no results, no error and no remembered unsent request. Choosing the
// tab that is already open keeps its pane.
void BuyerInspectionScreen::setTab(int tab) {
    // Leaving the find tab discards its state.
    if (current_ && tab == tab_ && current_->isVisibleTo(this)) {
        // The click itself has toggled the checkable button, so pressing the open tab would leave
        // it unmarked. Both marks are put back here.
        findTab_->setChecked(tab_ == 0);
        mineTab_->setChecked(tab_ == 1);
        return;
    }
    tab_ = tab;
    findTab_->setChecked(tab_ == 0);
    mineTab_->setChecked(tab_ == 1);
    if (current_) {
        // deleteLater() takes effect only in the event loop. Until then the old pane would share
        // body_ with the new one, so it is hidden at once.
        current_->hide();
        current_->deleteLater();
    }
    // For the find tab current_ is the scroll area, which owns the pane inside it. The request
    // list goes in without one, since it places its cards in an InspListPane of its own.
    if (tab_ == 0) current_ = buyerScroll(new FindExpertPane(*container_, tradeId_));
    else current_ = new MyInspectionsPane(*container_);
    body_->addWidget(current_);
}

// Find an expert.

FindExpertPane::FindExpertPane(di::ProviderContainer& c, std::optional<QString> tradeId, QWidget* parent)
    : QWidget(parent), container_(&c), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("buyerFindExpert"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 8, 16, 24);
    column_->setSpacing(10);
    // Drawn last, because render() fills column_ and reads tradeId_.
    render();
}

// Results belong to the type they were searched for, so choosing a type drops them and the buyer
// searches again. The remembered unsent requests stay, because their keys contain the type.
void FindExpertPane::chooseType(const QString& type) {
    type_ = type;
    results_.reset();
    render();
}

// Redraws the whole pane, so a pointer to one of its earlier widgets must not be used after this
// call. Handlers therefore hold values, such as the type or the expert, and no widgets.
void FindExpertPane::render() {
    renderContent();
    inspShowAdded(column_);
}

// Draws from the fields and changes none of them. results_ has three states: absent before a
// search, which shows nothing, empty when no expert matched, which shows a message, and filled,
// which shows one card per expert.
void FindExpertPane::renderContent() {
    inspClear(column_);
    column_->addWidget(inspText(tr2(QStringLiteral("نوع الفحص"), QStringLiteral("Inspection type")), this, true));
    // One chip a line: the labels are long in both languages.
    auto* chips = new QVBoxLayout();
    for (const char* t : {kItemShipped, kExpertTravels, kRemote}) {
        const QString type = QString::fromLatin1(t);
        // The type's code names the button and is what chooseType() stores; only the label is
        // translated. The chosen type is told by its filled style.
        QPushButton* chip = inspButton(QStringLiteral("buyerInspType_") + type, expertTypeLabel(type), type == type_ ? Style::filled : Style::outlined,
                                       QString(), this);
        connect(chip, &QPushButton::clicked, this, [this, type] { chooseType(type); });
        chips->addWidget(chip);
    }
    column_->addLayout(chips);
    column_->addWidget(inspText(tr2(QStringLiteral("يعرض الخبراء أسعارهم وتقييماتهم، ثم تختار الأنسب لك."),
                                    QStringLiteral("Experts submit their prices and ratings, then you choose the best fit.")),
                                this, false, Tone::muted));
    // The enabling condition repeats the test at the top of publishOpen(): neither a search nor
    // another publish may be running. The last argument is true only while this button's own
    // action runs.
    QPushButton* publish = inspButton(QStringLiteral("buyerInspPublishOpen"), tr2(QStringLiteral("انشر الطلب للخبراء"), QStringLiteral("Publish to experts")),
                                      Style::outlined, QStringLiteral("campaign"), this, !publishing_ && !searching_, publishing_);
    connect(publish, &QPushButton::clicked, this, [this] { publishOpen(); });
    column_->addWidget(publish);
    // The sentence depends only on whether a trade was given, so an optional holding an empty text
    // would wrongly count as a deal; the page's builder turns such a text into no trade.
    column_->addWidget(inspText(tradeId_ ? tr2(QStringLiteral("الخبراء مرتّبون بالأقرب إلى موقع البائع، لأنّ السلعة عنده."),
                                               QStringLiteral("Experts are ranked nearest to the seller, because the item is with them."))
                                         : tr2(QStringLiteral("افتح الفحص من صفقةٍ أو معروضٍ ليظهر الأقرب إلى البائع."),
                                               QStringLiteral("Open an inspection from a deal or a listing to see who is nearest the seller.")),
                                this, false, Tone::muted, QStringLiteral("buyerInspHint")));
    QPushButton* searchButton = inspButton(QStringLiteral("buyerInspSearch"), tr2(QStringLiteral("ابحث"), QStringLiteral("Search")), Style::filled,
                                           QStringLiteral("search"), this, !searching_, searching_);
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    column_->addWidget(searchButton);
    // An error does not exclude results: a failed search leaves the cards of an earlier one below
    // this text.
    if (error_) column_->addWidget(inspText(*error_, this, false, Tone::danger, QStringLiteral("buyerInspError")));
    if (results_ && results_->empty())
        column_->addWidget(inspText(tr2(QStringLiteral("لا خبراء مطابقين. جرّب نوعًا آخر أو وسّع بحثك."),
                                        QStringLiteral("No matching experts. Try another type or widen your search.")),
                                    this, false, Tone::muted, QStringLiteral("buyerInspNoExperts")));
    if (results_)
        for (const ExpertSearchResult& r : *results_) {
            QFrame* card = inspCard(QStringLiteral("expertCard_") + r.expertUserId, Tone::neutral, this);
            auto* top = new QHBoxLayout();
            top->addWidget(inspText(r.displayName, card, true), 1);
            // An amount of "15000" in EGP reads "150.00 EGP". Without a price the name stands
            // alone in the row.
            if (r.priceMinor) top->addWidget(inspText(inspMoney(r.priceMinor, r.priceCurrency.value_or(QStringLiteral("EGP"))), card, true, Tone::accent));
            static_cast<QVBoxLayout*>(card->layout())->addLayout(top);
            // Only facts that are known are joined, so no stray separator appears. A distance of
            // 3.24 and 45 expected minutes without a city give "3.2 km away · 45 min".
            QStringList facts;
            if (r.city && !r.city->isEmpty()) facts << *r.city;
            if (r.distanceKm) {
                const QString d = QString::number(*r.distanceKm, 'f', 1);
                facts << tr2(QStringLiteral("يبعد %1 كم"), QStringLiteral("%1 km away")).arg(d);
            }
            if (r.expectedMinutes) facts << tr2(QStringLiteral("%1 دقيقة"), QStringLiteral("%1 min")).arg(*r.expectedMinutes);
            card->layout()->addWidget(inspText(facts.join(QStringLiteral(" · ")), card, false, Tone::muted));
            if (QWidget* speed = expertSpeedLine(r.inspectionSpeed, false, QStringLiteral("expertSpeed_") + r.expertUserId, card))
                card->layout()->addWidget(speed);
            if (r.experience && !r.experience->trimmed().isEmpty()) {
                QLabel* e = inspText(*r.experience, card, false, Tone::secondary);
                // Limits the text to about three lines: with a line spacing of 17 the height is at
                // most 17 * 3 + 4 = 55. Longer text is cut off there without a mark.
                e->setMaximumHeight(e->fontMetrics().lineSpacing() * 3 + 4);
                card->layout()->addWidget(e);
            }
            QPushButton* ask = inspButton(QStringLiteral("buyerInspRequest_") + r.expertUserId, tr2(QStringLiteral("اطلب الفحص"), QStringLiteral("Request an inspection")),
                                          Style::filled, QString(), card);
            // The handler owns a copy of the expert, because r refers into results_, which the
            // next search replaces.
            connect(ask, &QPushButton::clicked, this, [this, r] { request(r); });
            card->layout()->addWidget(ask);
            column_->addWidget(card);
        }
    column_->addStretch(1);
}

// Asks for experts of the chosen type and redraws twice: once before the wait, so that the button
// is disabled and an old error disappears, and once with the outcome. The guard on searching_
// keeps two answers from competing for results_. Closing the tab during the wait ends the
// coroutine before it touches any member.
QCoro::Task<void> FindExpertPane::search() {
    if (searching_) co_return;
    QPointer<FindExpertPane> self(this);
    searching_ = true;
    error_.reset();
    render();
    std::shared_ptr<ExpertRepository> repo = container_->read(expertRepositoryProvider);
    try {
        auto task = repo->searchExperts(type_, tradeId_);
        auto list = co_await std::move(task);
        if (!self) co_return;
        // Assigned only once the answer is there, so earlier cards remain visible while the new
        // search runs.
        results_ = std::move(list);
    } catch (const ExpertException&) {
        if (!self) co_return;
        error_ = inspLoadFailedText();
    }
    searching_ = false;
    render();
}

// Publishes a request to experts in general, without naming one and without a confirmation, unlike
// request(). Its guard also covers a running search, so the two actions do not overlap when
// started from here.
QCoro::Task<void> FindExpertPane::publishOpen() {
    if (publishing_ || searching_) co_return;
    QPointer<FindExpertPane> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    publishing_ = true;
    render();
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    try {
        auto task = repo->publishOpenInspection(type_, tradeId_);
        co_await std::move(task);
        // Comes before the test of self: the request exists on the server even if the buyer has
        // left this tab, and the list of requests must show it. The container was taken into a
        // local for that reason, as members are out of reach once the pane is gone.
        live.invalidate(buyerInspectionsProvider);
        if (!self) co_return;
        publishing_ = false;
        render();
        inspSnack(this, tr2(QStringLiteral("نُشر طلبك للخبراء."), QStringLiteral("Your request was published to experts.")));
    } catch (const ExpertException&) {
        if (!self) co_return;
        publishing_ = false;
        render();
        inspSnack(this, inspActionFailedText());
    }
}

// The expert is taken by value and lives in the coroutine's frame, so it survives a redraw or a
// new search while the question is open. A request made here is for one named expert and follows
// the buyer's confirmation.
QCoro::Task<void> FindExpertPane::request(ExpertSearchResult r) {
    QPointer<FindExpertPane> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    // Copied before the dialog opens, so the type named in the question is the one that is sent,
    // even if type_ changes in the meantime.
    const QString type = type_;
    const QString currency = r.priceCurrency.value_or(QStringLiteral("EGP"));
    const QString message = r.displayName + QStringLiteral("\n") + expertTypeLabel(type) + QStringLiteral("\n") +
                            tr2(QStringLiteral("الأتعاب "), QStringLiteral("Fee ")) + moneyRun(inspMoney(r.priceMinor, currency)) + QStringLiteral("\n") +
                            tr2(QStringLiteral("لن يُخصَم شيء الآن. تُحجَز الأتعاب بعد أن يقبل الخبير طلبك."),
                                QStringLiteral("Nothing is charged now. The fee is held once the expert accepts."));
    auto ask = inspConfirm(this, tr2(QStringLiteral("تأكيد طلب الفحص"), QStringLiteral("Confirm the request")), message, buyerCancelText(),
                           tr2(QStringLiteral("اطلب الفحص"), QStringLiteral("Request an inspection")), QStringLiteral("buyerInspConfirmRequest"));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    // A pending request is remembered per expert and type: expert "u7" has one key for each type,
    // such as "u7|" followed by the type's code. The trade is not part of the key, as it is fixed
    // for the life of the pane.
    const QString unsentKey = r.expertUserId + QLatin1Char('|') + type;
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    try {
        InspectionRequested done;
        // An earlier attempt created the request but could not send it. Only the sending is
        // repeated, with the known id; calling requestInspection() again would create a second
        // request for the same wish. value() gives an empty text when nothing is remembered.
        if (const QString created = unsent_.value(unsentKey); !created.isEmpty()) {
            auto submit = repo->submitInspection(created);
            co_await std::move(submit);
            done.id = created;
        } else {
            auto task = repo->requestInspection(r.expertUserId, type, tradeId_);
            done = co_await std::move(task);
        }
        live.invalidate(buyerInspectionsProvider);
        if (!self) co_return;
        // Forgotten only after success. A retry that fails keeps its entry, so the next press
        // submits the same id again. On a first attempt there is no entry, and remove() does
        // nothing.
        unsent_.remove(unsentKey);
        inspSnack(this, done.awaitingConsent ? tr2(QStringLiteral("أُرسل طلبك — ينتظر إذن من بيده السلعة بالزيارة."),
                                                   QStringLiteral("Your request was sent — it is waiting for the holder of the item to permit the visit."))
                                             : tr2(QStringLiteral("أُرسل طلبك إلى الخبير."), QStringLiteral("Your request was sent to the expert.")));
    } catch (const ExpertException& e) {
        // A request that exists but was not sent stays one request: the list shows it.
        if (e.createdRequestId) c->invalidate(buyerInspectionsProvider);
        if (!self) co_return;
        // The created-but-unsent case is tested first, since it decides what the next press does,
        // whatever the error code says. After it come the one code with its own sentence, then the
        // server's refusal text if one is found, and last the general failure text.
        if (e.createdRequestId) {
            unsent_.insert(unsentKey, *e.createdRequestId);
            inspSnack(this, tr2(QStringLiteral("أُنشئ طلبك ولم يُرسَل إلى الخبير بعد. اضغط «اطلب الفحص» مرة أخرى لإرساله."),
                                QStringLiteral("Your request was created but not sent to the expert yet. Press \u201CRequest an inspection\u201D again to send it.")));
        } else if (e.code() == u"EXPERT_TYPE_NOT_OFFERED") {
            inspSnack(this, tr2(QStringLiteral("هذا الخبير لا يقدّم هذا النوع."), QStringLiteral("This expert does not offer that type.")));
        } else {
            inspSnack(this, ServerRefusals::forError(e, inspLanguageCode()).value_or(inspActionFailedText()));
        }
    }
}

// My inspections.

MyInspectionsPane::MyInspectionsPane(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    // The pane keeps no rows of its own. It shows what the provider delivers, and a refresh comes
    // from invalidating that provider, which is what the actions in this screen do after a write.
    setObjectName(QStringLiteral("buyerMyInspections"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    pane_ = new InspListPane(this);
    col->addWidget(pane_);
    di::ProviderContainer* cp = &c;
    // The callback uses `this`; the binding is held in bindings_, a member, so it cannot outlive
    // the pane. Data is tested first, so a state that still carries rows shows them even while
    // loading or after an error. An error that is already being loaded again matches no branch,
    // and the pane keeps what it shows until the answer comes.
    di::bindTo<di::AsyncValue<std::vector<InspectionRequest>>>(
        bindings_, c, buyerInspectionsProvider, [this, cp](const di::AsyncValue<std::vector<InspectionRequest>>& v) {
            if (const auto* list = v.valueOrNull()) {
                if (list->empty()) {
                    pane_->showMessage(tr2(QStringLiteral("لم تطلب فحصًا بعد."), QStringLiteral("You have not requested an inspection yet.")));
                    return;
                }
                // The builder is given its own copy of the rows, so it does not depend on how long
                // the provider's value lives.
                const std::vector<InspectionRequest> rows = *list;
                pane_->showCards([cp, rows](QVBoxLayout* col) {
                    for (const InspectionRequest& r : rows) col->addWidget(new BuyerRequestCard(*cp, r));
                });
            } else if (v.hasError() && !v.isLoading()) {
                // The message carries a retry function, which invalidates the provider to load the
                // list again.
                pane_->showMessage(inspLoadFailedText(), [cp] { cp->invalidate(buyerInspectionsProvider); });
            } else if (!v.hasError()) {
                pane_->showLoading();
            }
        });
}

BuyerRequestCard::BuyerRequestCard(di::ProviderContainer& c, InspectionRequest request, QWidget* parent)
    : QFrame(parent), container_(&c), request_(std::move(request)) {
    // The name is set before render(), because the card's style sheet selects the card by it. The
    // id is read from request_, as the parameter has been moved from.
    setObjectName(QStringLiteral("buyerInspCard_") + request_.id);
    pay_.useIntents(c.read(moneyIntentsProvider));
    // The layout must be a QVBoxLayout and be in place before render(), which casts layout() to
    // that type.
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    render();
}

// Redraws the card so that its buttons take on the new state. Nothing is drawn from a remembered
// button, so the buttons on screen cannot disagree with busy_.
void BuyerRequestCard::setBusy(bool busy) {
    busy_ = busy;
    render();
}

// The common path of the card's writes other than the payment. QCoro tasks start running when they
// are created, so the call is already under way when it arrives here; callers must therefore test
// busy_ before they make the task. On success the list is reloaded and the text shown; on failure
// the card is freed again and the general failure text appears. An empty doneText means success is
// not announced.
QCoro::Task<void> BuyerRequestCard::write(QCoro::Task<void> task, QString doneText) {
    QPointer<BuyerRequestCard> self(this);
    di::ProviderContainer* c = container_;
    setBusy(true);
    try {
        co_await std::move(task);
    } catch (const ExpertException&) {
        if (!self) co_return;
        // The redraw reads request_, which the write has not changed, so a control such as the
        // publish switch goes back to its stored value.
        setBusy(false);
        inspSnack(this, inspActionFailedText());
        co_return;
    }
    // The list reloads and replaces this card; the message goes to the window.
    QWidget* window = self ? this->window() : nullptr;
    // The window has to be read before this line, since the reload can delete the card and with it
    // the way to its window. From here on the card may be used only after testing self again.
    c->invalidate(buyerInspectionsProvider);
    if (self) setBusy(false);
    if (window && !doneText.isEmpty()) inspSnack(window, doneText);
}

void BuyerRequestCard::render() {
    renderContent();
    inspShowAdded(layout());
}

// Rebuilds the card from request_ and busy_. What is visible is decided by buyerCardView(); this
// method only turns its flags into widgets, so a rule about when a button appears belongs there.
void BuyerRequestCard::renderContent() {
    inspClear(layout());
    auto* col = static_cast<QVBoxLayout*>(layout());
    const BuyerCardView v = buyerCardView(request_);
    const QString id = request_.id;
    // The border is tied to the card's object name. QLabel is a QFrame too, so a plain QFrame
    // selector would draw a border round each text in the card. The highlight colour becomes
    // "#73d4b074", with the alpha of 115 written first as 73.
    setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 14px; }")
                      .arg(objectName(), v.highlighted ? QColor(212, 176, 116, 115).name(QColor::HexArgb) : QStringLiteral("#3A4150")));
    col->addWidget(inspText(expertTypeLabel(request_.inspectionType), this, true));
    // Which deal and which expert: several requests of one user otherwise read alike.
    if (const QString deal = buyerCardDealLine(request_); !deal.isEmpty())
        col->addWidget(inspText(deal, this, false, std::nullopt, QStringLiteral("buyerInspDeal_") + id));
    col->addWidget(inspText(buyerCardExpertLine(request_), this, false, Tone::muted, QStringLiteral("buyerInspExpert_") + id));
    col->addWidget(inspText(v.openRequest ? tr2(QStringLiteral("طلب مفتوح للخبراء"), QStringLiteral("Open request for experts"))
                                          : tr2(QStringLiteral("الأتعاب "), QStringLiteral("Fee ")) + moneyRun(inspMoney(request_.feeMinor, request_.currency)),
                            this, false, Tone::muted, QStringLiteral("buyerInspSubtitle_") + id));
    if (v.publishSwitchShown) {
        auto* sw = new QCheckBox(tr2(QStringLiteral("اسمح بنشر فيديو الفحص في «Zenvar»"), QStringLiteral("Allow the inspection video in «Zenvar»")), this);
        sw->setObjectName(QStringLiteral("buyerPublishSwitch_") + id);
        sw->setChecked(v.publishSwitchOn);
        sw->setEnabled(!busy_);
        // clicked comes from a press and not from setChecked(), so drawing the stored value above
        // does not start a write.
        connect(sw, &QCheckBox::clicked, this, [this](bool on) { setPublish(on); });
        col->addWidget(sw);
    }
    if (v.decisionTimeShown) {
        // decisionMinutes is dereferenced on the strength of decisionTimeShown, so that flag may
        // be true only when the request has the minutes.
        auto* row = new QHBoxLayout();
        row->addWidget(inspText(tr2(QStringLiteral("وقت قرارك بعد التقرير: %1 دقيقة"), QStringLiteral("Your decision time after the report: %1 min"))
                                    .arg(*request_.decisionMinutes),
                                this, false, std::nullopt, QStringLiteral("buyerDecisionMinutes_") + id),
                       1);
        QPushButton* change = inspButton(QStringLiteral("buyerDecisionMinutesChange_") + id, tr2(QStringLiteral("غيّر"), QStringLiteral("Change")),
                                         Style::text, QStringLiteral("timer"), this, !busy_);
        connect(change, &QPushButton::clicked, this, [this] { chooseMinutes(); });
        row->addWidget(change);
        col->addLayout(row);
    }
    using M = BuyerCardView::Main;
    // Exactly one main block is drawn. There is no default case, so a new value of the enum shows
    // no block until it gets a case here.
    switch (v.main) {
    case M::offers: {
        QPushButton* b = inspButton(QStringLiteral("buyerInspOffers_") + id, tr2(QStringLiteral("عرض عروض الخبراء"), QStringLiteral("View expert offers")),
                                    Style::filled, QStringLiteral("people"), this, !busy_);
        connect(b, &QPushButton::clicked, this, [this] { openOffers(); });
        col->addWidget(b);
        break;
    }
    case M::pay: {
        QPushButton* b = inspButton(QStringLiteral("buyerInspPay_") + id, tr2(QStringLiteral("ادفع الأتعاب"), QStringLiteral("Pay the fee")), Style::filled,
                                    QStringLiteral("lock"), this, !busy_, busy_);
        connect(b, &QPushButton::clicked, this, [this] { pay(); });
        col->addWidget(b);
        break;
    }
    case M::report: {
        QPushButton* b = inspButton(QStringLiteral("buyerInspReport_") + id, tr2(QStringLiteral("اقرأ التقرير"), QStringLiteral("Read the report")),
                                    Style::filled, QStringLiteral("description"), this, !busy_, busy_);
        connect(b, &QPushButton::clicked, this, [this] { openReport(); });
        col->addWidget(b);
        // The due time is read without a test of its own; dueLineShown must imply that
        // decisionDueAt is set. The line appears only under the report button.
        if (v.dueLineShown)
            col->addWidget(inspText(tr2(QStringLiteral("قرّر قبل %1، وبعدها يحدّد تقرير الخبير وجهة السلعة."),
                                        QStringLiteral("Decide before %1 — after that the expert's report decides where the item goes."))
                                        .arg(timeOfDay(*request_.decisionDueAt)),
                                    this, false, Tone::warning, QStringLiteral("buyerInspDue_") + id));
        break;
    }
    case M::finished: col->addWidget(inspText(tr2(QStringLiteral("انتهى هذا الطلب."), QStringLiteral("This request is finished.")), this, false, Tone::muted)); break;
    case M::awaitingConsent:
        col->addWidget(inspText(tr2(QStringLiteral("ينتظر إذن من بيده السلعة بالزيارة."), QStringLiteral("Waiting for the holder of the item to permit the visit.")),
                                this, false, Tone::warning));
        break;
    case M::consentRefused:
        col->addWidget(inspText(tr2(QStringLiteral("رفض من بيده السلعة زيارة الخبير، ويمكنك سحب الطلب."),
                                    QStringLiteral("The holder of the item refused the visit. You can withdraw the request.")),
                                this, false, Tone::danger));
        break;
    case M::withExpert: col->addWidget(inspText(tr2(QStringLiteral("عند الخبير الآن."), QStringLiteral("With the expert now.")), this, false, Tone::muted)); break;
    }
    auto* foot = new QHBoxLayout();
    // Stays enabled while a write runs, because it only opens a view. The handler takes the
    // container and the id by value.
    QPushButton* details = inspButton(QStringLiteral("buyerInspectionDetail_") + id, tr2(QStringLiteral("التفاصيل"), QStringLiteral("Details")), Style::text,
                                      QStringLiteral("article"), this);
    di::ProviderContainer* cp = container_;
    connect(details, &QPushButton::clicked, this, [this, cp, id] { openInspectionDetail(this, *cp, id); });
    foot->addWidget(details);
    foot->addStretch(1);
    if (v.withdrawable) {
        QPushButton* w = inspButton(QStringLiteral("buyerInspWithdraw_") + id, tr2(QStringLiteral("اسحب الطلب"), QStringLiteral("Withdraw request")), Style::text,
                                    QString(), this, !busy_);
        connect(w, &QPushButton::clicked, this, [this] { withdraw(); });
        foot->addWidget(w);
    }
    col->addLayout(foot);
}

// Asks first, then cancels through write(). request_ is read only after self has been tested, as
// the card may have been replaced while the question was open.
QCoro::Task<void> BuyerRequestCard::withdraw() {
    if (busy_) co_return;
    QPointer<BuyerRequestCard> self(this);
    di::ProviderContainer* c = container_;
    auto ask = inspConfirm(this, QString(),
                           tr2(QStringLiteral("سيُلغى طلب الفحص ولن يراه الخبراء بعد الآن. هل تسحبه؟"),
                               QStringLiteral("The inspection request will be cancelled and experts will no longer see it. Withdraw it?")),
                           buyerCancelText(), tr2(QStringLiteral("اسحب الطلب"), QStringLiteral("Withdraw request")), QStringLiteral("confirmWithdrawInspection"));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    // The cancel call starts while this argument is evaluated, before write() marks the card busy.
    auto task = write(c->read(expertRepositoryProvider)->cancelRequest(request_.id),
                      tr2(QStringLiteral("سُحب طلب الفحص."), QStringLiteral("The inspection request was withdrawn.")));
    co_await std::move(task);
}

// Holds the fee after a confirmation. It does not use write(), because a payment has an outcome
// the other writes lack: it may be unknown whether it went through. Both the card's flag and the
// payment runner's own are tested, so a second press cannot begin another payment.
QCoro::Task<void> BuyerRequestCard::pay() {
    if (busy_ || pay_.busy()) co_return;
    QPointer<BuyerRequestCard> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    // The confirmation shows the fee from the same request_ fields that the payment intent uses:
    // "15000" in EGP is asked about as 150.00 EGP.
    const QString money = moneyRun(inspMoney(request_.feeMinor, request_.currency));
    auto ask = inspConfirm(this, tr2(QStringLiteral("دفع أتعاب الفحص"), QStringLiteral("Pay the inspection fee")),
                           tr2(QStringLiteral("تُحجَز %1 في الضمان، ولا تصل إلى الخبير إلّا بعد أن يسلّم تقريره."),
                               QStringLiteral("%1 is held in escrow and reaches the expert only after they deliver their report."))
                               .arg(money),
                           buyerCancelText(), tr2(QStringLiteral("ادفع الأتعاب"), QStringLiteral("Pay the fee")), QStringLiteral("confirmPayInspectionFee"));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    setBusy(true);
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    const QString id = request_.id;
    pay_.setNewPaymentWords(&inspectionNewPaymentWords);
    // The intent consists of the action, the request and the amount: for request "r1" with a fee
    // of "15000" it is "expert-fee", "r1", "15000". The runner supplies the key, and the write
    // passes it on to payFee(). The lambda captures the repository and the id by value and not the
    // card, so the payment does not depend on the card staying alive.
    auto run = pay_.run<bool>(MoneyIntent{QStringLiteral("expert-fee"), id, request_.feeMinor, {}},
                              [repo, id](QString key) { return buyerPayWrite(repo, id, key); });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) co_return;
    // A lost answer may have paid: the list is read again either way.
    if (r.done() || r.unknown()) live.invalidate(buyerInspectionsProvider);
    if (!self) co_return;
    setBusy(false);
    // An unknown outcome gets its own text, because saying that the payment failed could lead the
    // buyer to pay twice. Success needs no message here.
    if (r.unknown()) inspSnack(this, moneyOutcomeUnknownText());
    else if (!r.done()) inspSnack(this, inspActionFailedText());
}

// Offers a list of minutes in a sheet and saves the chosen one. The choices and the current value
// are copied before the sheet opens, so its builder does not touch the card. The sheet hands its
// answer back as the overlay's result, which this coroutine awaits.
QCoro::Task<void> BuyerRequestCard::chooseMinutes() {
    if (busy_) co_return;
    QPointer<BuyerRequestCard> self(this);
    di::ProviderContainer* c = container_;
    const std::vector<qint64> choices = decisionMinuteChoices(request_.decisionMinutesMax);
    const std::optional<qint64> current = request_.decisionMinutes;
    ModalOverlay* sheet = openAppBottomSheet(
        this,
        [choices, current](ModalOverlay* overlay) -> QWidget* {
            auto* w = new QWidget();
            w->setObjectName(QStringLiteral("decisionMinutesDialog"));
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(inspText(tr2(QStringLiteral("كم دقيقة تحتاج بعد التقرير؟"), QStringLiteral("How many minutes do you need after the report?")), w, true));
            col->addWidget(inspText(tr2(QStringLiteral("مندوب الشحن ينتظر عند الخبير حتى تقرّر. إن لم تقرّر في هذا الوقت، يحدّد التقرير وجهة السلعة."),
                                        QStringLiteral("The courier waits at the expert until you decide. If you do not decide in this time, the report sets where the item goes.")),
                                    w, false, Tone::muted));
            for (qint64 m : choices) {
                QPushButton* b = inspButton(QStringLiteral("decisionMinutes_%1").arg(m),
                                            tr2(QStringLiteral("وقت قرارك بعد التقرير: %1 دقيقة"), QStringLiteral("Your decision time after the report: %1 min")).arg(m),
                                            Style::text, QString(), w, true, false, m == current ? Tone::accent : Tone::neutral);
                // An unset current value equals none of the choices, so then no line is bold.
                if (m == current) {
                    QFont f = b->font();
                    f.setBold(true);
                    b->setFont(f);
                }
                // The number travels as a 64-bit integer in a QVariant and is read back with
                // toLongLong() below: pressing 30 makes the coroutine save 30.
                QObject::connect(b, &QPushButton::clicked, overlay, [overlay, m] { overlay->close(QVariant::fromValue(m)); });
                col->addWidget(b);
            }
            return w;
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> picked = co_await ModalOverlay::result(sheet);
    // A sheet closed without a choice gives no value, and then nothing is sent.
    if (!self || !picked) co_return;
    auto task = write(c->read(expertRepositoryProvider)->setDecisionMinutes(request_.id, picked->toLongLong()),
                      tr2(QStringLiteral("حُفظ وقت قرارك."), QStringLiteral("Your decision time is saved.")));
    co_await std::move(task);
}

// The switch writes at once, without a question and without a success message. request_ is left
// alone, so the card shows the stored permission until the list has been read again.
QCoro::Task<void> BuyerRequestCard::setPublish(bool allow) {
    if (busy_) co_return;
    di::ProviderContainer* c = container_;
    auto task = write(c->read(expertRepositoryProvider)->setPublishPermission(request_.id, allow), QString());
    co_await std::move(task);
}

void BuyerRequestCard::openOffers() {
    di::ProviderContainer* c = container_;
    const QString id = request_.id;
    openAppBottomSheet(
        this,
        [c, id](ModalOverlay* overlay) -> QWidget* {
            // The close function is handed on to the offer rows and may be called late, so it
            // holds a guarded pointer and does nothing once the sheet is gone.
            QPointer<ModalOverlay> o(overlay);
            return new ExpertOffersSheet(*c, id, [o] {
                if (o) o->dismiss();
            });
        },
        std::nullopt, std::nullopt);
}

// Reads the report before opening a sheet, so no empty sheet appears: a report that is not there
// yet leads to a message instead. The sheet gets a copy of the report and two callbacks, one for
// the decision and one for the chat.
QCoro::Task<void> BuyerRequestCard::openReport() {
    QPointer<BuyerRequestCard> self(this);
    di::ProviderContainer* c = container_;
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    std::optional<InspectionReport> report;
    try {
        auto task = repo->fetchReport(request_.id);
        report = co_await std::move(task);
    } catch (const ExpertException&) {
        co_return;
    }
    if (!self) co_return;
    if (!report) {
        inspSnack(this, tr2(QStringLiteral("لم يجهز التقرير بعد."), QStringLiteral("The report is not ready yet.")));
        co_return;
    }
    const InspectionReport rep = *report;
    // Stays an empty function when the report has no conversation, and buildReportSheet() then
    // leaves out the chat button.
    std::function<void()> chat;
    if (rep.chatConversationId)
        chat = [c, conv = *rep.chatConversationId] { c->read(goRouterProvider)->push(AppRoutes::chatThreadPath(conv)); };
    openAppBottomSheet(
        this,
        [self, rep, chat](ModalOverlay* overlay) -> QWidget* {
            QPointer<ModalOverlay> o(overlay);
            // The sheet is dismissed first, then the card records the decision. Both pointers are
            // guarded, because a reload of the list can delete the card while the sheet is open.
            auto decide = [self, o](QString decision) {
                if (o) o->dismiss();
                if (self) self->decideOn(decision);
            };
            std::function<void()> openChat;
            // The wrapper is made only if there is a chat, since wrapping an empty function would
            // give one that looks callable. The sheet closes before the navigation, so it does not
            // stay over the chat page.
            if (chat)
                openChat = [o, chat] {
                    if (o) o->dismiss();
                    chat();
                };
            return buyerScroll(buildReportSheet(rep, decide, openChat));
        },
        std::nullopt, std::nullopt);
}

// Sends "accept", "reject" or "object", the texts that the report sheet's buttons pass. busy_ is
// tested again here, because the sheet's buttons are not tied to the card's state.
QCoro::Task<void> BuyerRequestCard::decideOn(QString decision) {
    if (busy_) co_return;
    di::ProviderContainer* c = container_;
    auto task = write(c->read(expertRepositoryProvider)->decide(request_.id, decision),
                      tr2(QStringLiteral("سُجّل قرارك."), QStringLiteral("Your decision is recorded.")));
    co_await std::move(task);
}

// Only the heading is fixed; the area below is rebuilt with each state of the provider for this
// request. The sheet does not close itself but passes the close function to the rows.
ExpertOffersSheet::ExpertOffersSheet(di::ProviderContainer& c, QString requestId, std::function<void()> close, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expertOffersSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(inspText(tr2(QStringLiteral("الخبراء الذين عرضوا"), QStringLiteral("Experts who offered")), this, true));
    list_ = new QVBoxLayout();
    col->addLayout(list_);
    di::ProviderContainer* cp = &c;
    // As in the request list, rows that are present win over an error or a reload. Unlike there, a
    // failed load that is being repeated shows the loading mark, because the last branch takes
    // every remaining state.
    di::bindTo<di::AsyncValue<std::vector<ExpertOffer>>>(
        bindings_, c, expertOffersProvider(requestId), [this, cp, close](const di::AsyncValue<std::vector<ExpertOffer>>& v) {
            // Cleared before each state is drawn, as otherwise the loading mark or old offers
            // would remain above the new rows.
            inspClear(list_);
            if (const auto* offers = v.valueOrNull()) {
                if (offers->empty())
                    list_->addWidget(inspText(tr2(QStringLiteral("لم يعرض خبيرٌ نفسه بعد."), QStringLiteral("No expert has offered yet.")), this, false, Tone::muted));
                for (const ExpertOffer& o : *offers) list_->addWidget(new ExpertOfferRow(*cp, o, close, this));
            } else if (v.hasError() && !v.isLoading()) {
                list_->addWidget(inspText(inspLoadFailedText(), this, false, Tone::danger));
            } else {
                list_->addWidget(inspText(QStringLiteral("…"), this, false, Tone::muted, QStringLiteral("inspLoading")));
            }
            inspShowAdded(list_);
        });
}

// Builds the report as a widget without a parent, which the caller places. `decide` must be
// callable, because the three decision buttons call it without a test and an empty std::function
// would throw. `openChat` may be empty. The sheet neither closes itself nor sends anything; both
// are left to the callbacks.
QWidget* buildReportSheet(const InspectionReport& report, std::function<void(QString)> decide, std::function<void()> openChat) {
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("inspectionReportSheet"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(inspText(tr2(QStringLiteral("تقرير الفحص"), QStringLiteral("Inspection report")), w, true));
    struct Badge {
        const char* code;
        QString label;
        Tone tone;
    };
    const Badge badges[] = {{"GOOD", tr2(QStringLiteral("جيّدة"), QStringLiteral("Good")), Tone::success},
                            {"ACCEPTABLE", tr2(QStringLiteral("مقبولة"), QStringLiteral("Acceptable")), Tone::information},
                            {"CAUTION", tr2(QStringLiteral("انتبه"), QStringLiteral("Caution")), Tone::warning},
                            {"UNSUITABLE", tr2(QStringLiteral("غير صالحة"), QStringLiteral("Unsuitable")), Tone::danger}};
    // Starts from the raw code in a muted tone, so a result missing from the table is still shown,
    // as its code. "CAUTION", for example, is replaced by its label and the warning tone.
    QString label = report.overallResult;
    Tone tone = Tone::muted;
    for (const Badge& b : badges)
        if (report.overallResult == QLatin1String(b.code)) label = b.label, tone = b.tone;
    const QColor c = deal_page::toneColor(tone);
    QLabel* badge = inspText(label, w, true, tone, QStringLiteral("reportResultBadge"));
    // The background is the tone's own colour with an alpha of 33 out of 255, about 13 percent, so
    // the text in the full colour stays readable on it.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,33); border-radius: 8px; padding: 4px 10px; }")
                             .arg(c.name())
                             .arg(c.red())
                             .arg(c.green())
                             .arg(c.blue()));
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    col->addWidget(badge);
    // The note that the expert does not discuss the price belongs to the chat, so it appears only
    // together with its button.
    if (openChat) {
        QPushButton* ask = inspButton(QStringLiteral("buyerInspAskExpert"),
                                      tr2(QStringLiteral("شاهد الصور والفيديو واسأل الخبير"), QStringLiteral("See the photos and video, and ask the expert")),
                                      Style::outlined, QStringLiteral("play_arrow"), w);
        QObject::connect(ask, &QPushButton::clicked, ask, [openChat] { openChat(); });
        col->addWidget(ask);
        col->addWidget(inspText(tr2(QStringLiteral("الخبير يجيب عن حال السلعة فقط، ولا يناقش السعر."),
                                    QStringLiteral("The expert answers about the item's condition only, and does not discuss the price.")),
                                w, false, Tone::muted, QStringLiteral("buyerInspNoPrice")));
    }
    // Adds a heading with its text. The callers test for content first, so that no heading stands
    // above nothing.
    const auto block = [&](const QString& heading, const QString& body, const QString& key) {
        col->addWidget(inspText(heading, w, true));
        col->addWidget(inspText(body, w, false, std::nullopt, key));
    };
    // trimmed() serves only the test: a text of spaces counts as missing, but a real text is shown
    // as it came.
    if (report.whatInspected && !report.whatInspected->trimmed().isEmpty())
        block(tr2(QStringLiteral("ما فُحص"), QStringLiteral("What was inspected")), *report.whatInspected, QStringLiteral("reportWhat"));
    if (!report.defects.isEmpty()) {
        QStringList lines;
        // One bullet per defect, joined by line breaks into a single label: two defects give two
        // lines in "reportDefects".
        for (const QString& d : report.defects) lines << QStringLiteral("• ") + d;
        block(tr2(QStringLiteral("العيوب"), QStringLiteral("Defects")), lines.join(QLatin1Char('\n')), QStringLiteral("reportDefects"));
    }
    if (report.recommendation && !report.recommendation->trimmed().isEmpty())
        block(tr2(QStringLiteral("التوصية"), QStringLiteral("Recommendation")), *report.recommendation, QStringLiteral("reportRecommendation"));
    QLabel* disclaimer = inspText(report.disclaimerText, w, false, Tone::warning, QStringLiteral("reportDisclaimer"));
    disclaimer->setStyleSheet(QStringLiteral("QLabel { color: #E59B47; background: #2A1F10; border: 1px solid #E59B47; border-radius: 8px; padding: 8px; }"));
    disclaimer->setMinimumHeight(24);
    col->addWidget(disclaimer);
    col->addWidget(inspText(tr2(QStringLiteral("قرارك"), QStringLiteral("Your decision")), w, true));
    col->addWidget(inspText(tr2(QStringLiteral("يستحقّ الخبير أتعابه سواءٌ قبلتَ السلعة أو رفضتها، لأنّه فحص في الحالتين. ولا تُحجَز أتعابه إلّا إذا اعترضتَ على التقرير نفسه."),
                                QStringLiteral("The expert earns the fee whether you accept or reject the item, because they inspected either way. Only an objection to the REPORT withholds it.")),
                            w, false, Tone::muted));
    auto* row = new QHBoxLayout();
    // A decision goes as soon as its button is pressed: there is no second question.
    QPushButton* accept = inspButton(QStringLiteral("buyerInspAccept"), tr2(QStringLiteral("قبلت السلعة"), QStringLiteral("I accept the item")), Style::filled, QString(), w);
    QPushButton* reject = inspButton(QStringLiteral("buyerInspReject"), tr2(QStringLiteral("رفضت السلعة"), QStringLiteral("I reject the item")), Style::outlined, QString(), w);
    // The texts "accept", "reject" and, further down, "object" go unchanged through the callback
    // to decideOn() and on to the repository, so they are codes and must not be translated.
    QObject::connect(accept, &QPushButton::clicked, accept, [decide] { decide(QStringLiteral("accept")); });
    QObject::connect(reject, &QPushButton::clicked, reject, [decide] { decide(QStringLiteral("reject")); });
    row->addWidget(accept, 1);
    row->addWidget(reject, 1);
    col->addLayout(row);
    // Kept apart from the two main buttons as a plain text button in the danger tone. It refuses
    // the item as "reject" does and also disputes the expert's fee, which the hint below explains
    // before it is pressed.
    QPushButton* object = inspButton(QStringLiteral("buyerInspObject"),
                                     tr2(QStringLiteral("أرفض السلعة وأعترض على الخبير"), QStringLiteral("Reject the item and contest the expert")), Style::text,
                                     QString(), w, true, false, Tone::danger);
    QObject::connect(object, &QPushButton::clicked, object, [decide] { decide(QStringLiteral("object")); });
    col->addWidget(object);
    QLabel* hint = inspText(tr2(QStringLiteral("تعود السلعة إلى البائع فورًا كأنّك رفضتها، ويراجع فريق CorvelPay أجر الخبير: يُصرف له ما لم يثبت أنّه غشّ. ويمكنك تقييمه."),
                                QStringLiteral("The item goes back to the seller at once, as if you rejected it, and CorvelPay reviews the expert\u2019s fee: he is paid unless he is shown to have cheated. You can also rate him.")),
                            w, false, Tone::muted, QStringLiteral("buyerInspObjectHint"));
    hint->setAlignment(Qt::AlignHCenter);
    col->addWidget(hint);
    return w;
}

}  // namespace insp
