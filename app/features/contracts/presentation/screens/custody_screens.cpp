/*
 * Implements three custody screens, an inventory list, a list of handoffs to receive and a single
 * item with its movements, on top of a common frame. The frame keeps a stack of loading, error and
 * content pages, and each screen's rebuild picks the page from the state's phase before it refills
 * labels and cards. State flows in from container providers through bindings; clicks flow out
 * through callbacks to a controller or the router. Constructors create their widgets first and
 * bind last, because rebuild dereferences those widgets.
 */
#include "app/features/contracts/presentation/screens/custody_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/state_message.h"
#include "app/features/contracts/domain/custody_copy.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/features/contracts/presentation/widgets/custody_card_list.h"
#include "app/features/contracts/presentation/widgets/custody_report_dialog.h"

namespace {

// The value is read as AARRGGBB: alpha FF is opaque, then red 226, green 107 and blue 107.
// fromRgba keeps the alpha byte, whereas the QColor constructor taking a QRgb ignores it.
const QColor kCustodyErrorRed = QColor::fromRgba(0xFFE26B6B);

QLabel* custodyErrorLabel(QWidget* parent) {
    QLabel* label = contract_ui::colouredText(QString(), 13, kCustodyErrorRed, 600, parent, 4);
    label->hide();
    return label;
}

// An empty code hides the label and leaves its old text in place, unseen. A present code replaces
// the text, so a stale message does not reappear.
void custodyShowActionError(QLabel* label, const std::optional<QString>& code) {
    label->setVisible(code.has_value());
    if (code) label->setText(CustodyCopy::messageForError(code));
}

QLabel* custodyCentredMuted(const QString& text, QWidget* parent) {
    QLabel* label = contract_ui::mutedText(text, 14, parent, 4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Lays out the header above a stacked body. The buttons are wired to retry_ and refresh_, which
// stay empty until a subclass calls setActions, so both are tested at click time; calling an empty
// std::function would throw.
CustodyScreenFrame::CustodyScreenFrame(di::ProviderContainer& container, const QString& title, const QIcon& errorIcon, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    header_ = new PageHeader(title, [this] {
        AppRouter* r = router();
        // Going back pops when there is a page beneath; if this screen is the bottom of the stack,
        // it goes to the home route instead. Without a router the click does nothing.
        if (r && r->canPop()) r->pop();
        else if (r) r->goNamed(QStringLiteral("home"));
    }, QStringLiteral("custodyBack"), this);
    header_->title()->setObjectName(QStringLiteral("custodyTitle"));
    refreshButton_ = pageRefreshAction(this, QStringLiteral("custodyRefresh"), [this] {
        if (refresh_) refresh_();
    });
    header_->addAction(refreshButton_);
    page->addWidget(header_);
    auto* col = new QVBoxLayout;
    col->setContentsMargins(16, 4, 16, 12);
    col->setSpacing(10);
    page->addLayout(col, 1);

    body_ = new QStackedWidget(this);
    loading_ = new QWidget;
    auto* lp = new QVBoxLayout(loading_);
    lp->addSpacing(48);
    auto* spinner = new QProgressBar(loading_);
    // A range of 0 to 0 makes QProgressBar show a busy animation instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    lp->addWidget(spinner, 0, Qt::AlignHCenter);
    lp->addStretch(1);
    // The first widget added to a QStackedWidget becomes the current one, so a new screen shows
    // the spinner until a state selects another page.
    body_->addWidget(loading_);
    error_ = new StateMessage(errorIcon, CustodyCopy::messageForError(std::nullopt), [this] {
        if (retry_) retry_();
    });
    error_->setObjectName(QStringLiteral("custodyError"));
    body_->addWidget(error_);
    contentPage_ = new QWidget;
    content_ = new QVBoxLayout(contentPage_);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(10);
    body_->addWidget(contentPage_);
    col->addWidget(body_, 1);
}

// The first callback serves the error page's button, the second the refresh button in the header.
// Calling this again replaces both.
void CustodyScreenFrame::setActions(std::function<void()> retry, std::function<void()> refresh) {
    retry_ = std::move(retry);
    refresh_ = std::move(refresh);
}

void CustodyScreenFrame::addBarAction(QWidget* action) { header_->insertAction(action, refreshButton_); }

void CustodyScreenFrame::showLoading() { body_->setCurrentWidget(loading_); }

// An empty code is accepted and gives the same message that the constructor put on the error page.
void CustodyScreenFrame::showError(const std::optional<QString>& code) {
    error_->setMessage(CustodyCopy::messageForError(code));
    body_->setCurrentWidget(error_);
}

void CustodyScreenFrame::showContent() { body_->setCurrentWidget(contentPage_); }

QWidget* CustodyScreenFrame::currentPage() const { return body_->currentWidget(); }

// Returns null when the container has no router provider, so callers must test the result. They
// look the router up again for each action rather than storing the pointer.
AppRouter* CustodyScreenFrame::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

MyCustodyScreen::MyCustodyScreen(di::ProviderContainer& container, QWidget* parent)
    : CustodyScreenFrame(container, CustodyCopy::inventoryTitle(), custodyGlyphIcon(CustodyGlyph::box), parent) {
    setObjectName(QStringLiteral("MyCustodyScreen"));
    auto* receive = contract_ui::textButton(CustodyCopy::receiveCta(), [this] { openReceive(); }, this);
    symbols::setButtonIcon(receive, u"move_to_inbox");
    receive->setObjectName(QStringLiteral("custodyOpenReceive"));
    addBarAction(receive);
    heading_ = contract_ui::text(CustodyCopy::inventorySectionTitle(), 16, 700, this, 2);
    content()->addWidget(heading_);
    empty_ = custodyCentredMuted(CustodyCopy::noInventory(), this);
    empty_->setObjectName(QStringLiteral("custodyNoInventory"));
    content()->addWidget(empty_);
    list_ = new CustodyCardList(this);
    list_->setObjectName(QStringLiteral("custodyInventoryList"));
    list_->setAccessibleName(tr2(QStringLiteral("المخزون"), QStringLiteral("Inventory")));
    content()->addWidget(list_, 1);
    connect(list_->cardDelegate(), &CustodyCardDelegate::cardClicked, this, [this](int row) { openLine(row); });
    // The callbacks keep the container's address, so it must outlive this screen. They read the
    // notifier on each call instead of holding on to one controller.
    di::ProviderContainer* c = &container;
    setActions([c] { c->read(custodyInventoryControllerProvider.notifier)->load(); }, [c] { c->read(custodyInventoryControllerProvider.notifier)->refresh(); });
    // Comes after the widgets are created, since rebuild uses heading_, empty_ and list_ without
    // null checks.
    bindings_.bind<CustodyInventoryState>(container, custodyInventoryControllerProvider,
                                          [this](const CustodyInventoryState& s) { rebuild(s); });
}

// Loading and error return early, leaving the previous rows untouched on the hidden content page.
// Otherwise the heading and list are shown together, and the empty message takes their place when
// there are no lines.
void MyCustodyScreen::rebuild(const CustodyInventoryState& s) {
    if (s.phase == CustodyListPhase::loading) return showLoading();
    if (s.phase == CustodyListPhase::error) return showError(s.errorCode);
    showContent();
    const bool empty = s.lines.empty();
    heading_->setVisible(!empty);
    empty_->setVisible(empty);
    list_->setVisible(!empty);
    std::vector<CustodyCardRow> rows;
    // The inventory id goes in as the row key, which openLine later reads back to build the route.
    for (const CustodyLine& line : s.lines)
        rows.push_back({CustodyCardRow::Kind::line, line.inventoryId, CustodyCopy::referenceLine(line.inventoryId),
                        CustodyCopy::stateLabel(line.currentState)});
    list_->cards()->setRows(std::move(rows));
    // Lets the message fill the free space so that it is centred in the page. The factor is not
    // reset when lines arrive, but a hidden widget takes no space in the layout, so the list still
    // gets the room.
    if (empty) content()->setStretchFactor(empty_, 1);
}

// Checks the row against the current model before reading its key, because at() is given the index
// directly. With three rows, 0 to 2 pass while -1 and 3 are ignored.
void MyCustodyScreen::openLine(int row) {
    if (row < 0 || row >= list_->cards()->rowCount()) return;
    if (AppRouter* r = router()) r->push(AppRoutes::custodyItemPath(list_->cards()->at(row).key));
}

void MyCustodyScreen::openReceive() {
    if (AppRouter* r = router()) r->pushNamed(QStringLiteral("custody-receive"));
}

ReceiveHandoffsScreen::ReceiveHandoffsScreen(di::ProviderContainer& container, QWidget* parent)
    : CustodyScreenFrame(container, CustodyCopy::receiveTitle(), appIcon(AppIcon::inbox), parent) {
    setObjectName(QStringLiteral("ReceiveHandoffsScreen"));
    empty_ = custodyCentredMuted(CustodyCopy::noPendingHandoffs(), this);
    empty_->setObjectName(QStringLiteral("custodyNoHandoffs"));
    content()->addWidget(empty_);
    actionError_ = custodyErrorLabel(this);
    actionError_->setObjectName(QStringLiteral("custodyReceiveError"));
    content()->addWidget(actionError_);
    list_ = new CustodyCardList(this);
    list_->setObjectName(QStringLiteral("custodyHandoffList"));
    list_->setAccessibleName(tr2(QStringLiteral("التسليمات"), QStringLiteral("Handoffs")));
    content()->addWidget(list_, 1);
    // The returned task is dropped here: a QCoro task starts running at once and carries on after
    // its Task object is gone.
    connect(list_->cardDelegate(), &CustodyCardDelegate::buttonClicked, this, [this](int row) { receive(row); });
    di::ProviderContainer* c = &container;
    setActions([c] { c->read(custodyHandoffsControllerProvider.notifier)->load(); }, [c] { c->read(custodyHandoffsControllerProvider.notifier)->refresh(); });
    bindings_.bind<CustodyHandoffsState>(container, custodyHandoffsControllerProvider,
                                         [this](const CustodyHandoffsState& s) { rebuild(s); });
}

void ReceiveHandoffsScreen::rebuild(const CustodyHandoffsState& s) {
    if (s.phase == CustodyListPhase::loading) return showLoading();
    if (s.phase == CustodyListPhase::error) return showError(s.errorCode);
    showContent();
    const bool empty = s.handoffs.empty();
    empty_->setVisible(empty);
    list_->setVisible(!empty);
    // An action error is suppressed when no handoffs remain, so the empty message stands alone
    // even if actionErrorCode is still set.
    custodyShowActionError(actionError_, empty ? std::nullopt : s.actionErrorCode);
    std::vector<CustodyCardRow> rows;
    // The key is the handoff's own id, because receive passes it to the controller; the inventory
    // id is used for the visible reference.
    for (const CustodyHandoff& h : s.handoffs)
        rows.push_back({CustodyCardRow::Kind::handoff, h.id, CustodyCopy::referenceLine(h.inventoryId),
                        CustodyCopy::fromLabel() + QStringLiteral(": ") + CustodyCopy::holderTypeLabel(h.fromHolderType)});
    list_->cards()->setRows(std::move(rows));
    // One flag covers the whole list: while a receipt is being submitted, the buttons of the other
    // rows are disabled too.
    list_->cards()->setButtonsEnabled(!s.submitting);
}

// Accepts the handoff shown in the given row and reports success in a snack. A false result shows
// nothing here; failure text appears through actionErrorCode in rebuild.
QCoro::Task<void> ReceiveHandoffsScreen::receive(int row) {
    if (row < 0 || row >= list_->cards()->rowCount()) co_return;
    // Copied out before the await, since a state change during it can replace the rows.
    const QString id = list_->cards()->at(row).key;
    // Becomes null if the screen is destroyed while the coroutine is suspended. The shared_ptr
    // below likewise keeps the controller alive until the call has finished.
    QPointer<ReceiveHandoffsScreen> self = this;
    std::shared_ptr<CustodyHandoffsController> controller = container().read(custodyHandoffsControllerProvider.notifier);
    auto task = controller->receive(id);
    const bool received = co_await std::move(task);
    if (received && self) showAppSnack(self, CustodyCopy::receiveSuccess());
}

// Shows one inventory line, its report button and its movement history. The id is stored before
// the body runs because it selects the provider instance to bind.
CustodyItemScreen::CustodyItemScreen(di::ProviderContainer& container, QString inventoryId, QWidget* parent)
    : CustodyScreenFrame(container, CustodyCopy::itemTitle(), custodyGlyphIcon(CustodyGlyph::simAlert), parent),
      inventoryId_(std::move(inventoryId)) {
    setObjectName(QStringLiteral("CustodyItemScreen"));
    auto* cardContent = new QWidget;
    auto* cc = new QVBoxLayout(cardContent);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(6);
    reference_ = contract_ui::text(QString(), 15, 700, cardContent, 2);
    reference_->setObjectName(QStringLiteral("custodyItemReference"));
    state_ = contract_ui::mutedText(QString(), 13, cardContent, 2);
    state_->setObjectName(QStringLiteral("custodyItemState"));
    cc->addWidget(reference_);
    cc->addWidget(state_);
    AppCardOptions o;
    o.padding = QMargins(16, 14, 16, 14);
    o.radius = 16;
    card_ = new AppCard(cardContent, o, this);
    content()->addWidget(card_);
    report_ = contract_ui::outlinedButton(CustodyCopy::fileReportCta(), [this] { openReport(); }, this);
    symbols::setButtonIcon(report_, u"warning");
    report_->setObjectName(QStringLiteral("custodyFileReport"));
    content()->addWidget(report_, 0, Qt::AlignTrailing);
    actionError_ = custodyErrorLabel(this);
    actionError_->setObjectName(QStringLiteral("custodyReportError"));
    content()->addWidget(actionError_);
    historyHeading_ = contract_ui::text(CustodyCopy::historyTitle(), 16, 700, this, 2);
    content()->addWidget(historyHeading_);
    noHistory_ = contract_ui::mutedText(CustodyCopy::noHistory(), 13, this, 2);
    noHistory_->setObjectName(QStringLiteral("custodyNoHistory"));
    content()->addWidget(noHistory_);
    list_ = new CustodyCardList(this);
    list_->setObjectName(QStringLiteral("custodyMovementList"));
    list_->setAccessibleName(tr2(QStringLiteral("الحركات"), QStringLiteral("Movements")));
    content()->addWidget(list_, 1);
    // Both callbacks ask for the controller when clicked, so they reach the one most recently
    // passed to follow and do nothing if there is none.
    setActions(
        [this] {
            if (auto c = controller()) c->load();
        },
        [this] {
            if (auto c = controller()) c->refresh();
        });
    // This provider yields the controller itself rather than its state, so the binding reports a
    // changed controller; state changes arrive through the listener that follow installs.
    bindings_.bind<std::shared_ptr<CustodyItemController>>(container, custodyItemControllerProvider(inventoryId_),
                                                           [this](const std::shared_ptr<CustodyItemController>& c) { follow(c); });
}

// The controller is shared and may outlive the screen. Its listener captures this, so it has to be
// removed before the screen goes away.
CustodyItemScreen::~CustodyItemScreen() {
    if (auto c = controller()) c->removeListener(listenerId_);
}

void CustodyItemScreen::follow(const std::shared_ptr<CustodyItemController>& next) {
    // A new repository gives a new controller: listen to that one only.
    if (auto previous = controller()) previous->removeListener(listenerId_);
    controller_ = next;
    // With no new controller the old listener is already gone and the page stays as it was last
    // drawn.
    if (!next) return;
    // Overwrites the previous id, which is why the old listener is removed first: that id belongs
    // to the old controller.
    listenerId_ = next->addListener([this](const CustodyItemState&, const CustodyItemState& s) { rebuild(s); });
    // Draws the state the controller already holds instead of waiting for its next change.
    rebuild(next->state());
}

void CustodyItemScreen::rebuild(const CustodyItemState& s) {
    if (s.phase == CustodyItemPhase::loading) return showLoading();
    // A missing history counts as an error whatever the phase, which makes the dereference below
    // valid. The working phase passes through, so the content stays visible while a report is
    // filed.
    if (s.phase == CustodyItemPhase::error || !s.history) return showError(s.errorCode);
    showContent();
    const CustodyLineHistory& h = *s.history;
    reference_->setText(CustodyCopy::referenceLine(h.line.inventoryId));
    state_->setText(CustodyCopy::currentStateLabel() + QStringLiteral(": ") + CustodyCopy::stateLabel(h.line.currentState));
    // Blocks a second report while one is in progress.
    report_->setEnabled(s.phase != CustodyItemPhase::working);
    custodyShowActionError(actionError_, s.actionErrorCode);
    noHistory_->setVisible(h.movements.empty());
    list_->setVisible(!h.movements.empty());
    std::vector<CustodyCardRow> rows;
    for (const CustodyMovement& m : h.movements)
        rows.push_back({CustodyCardRow::Kind::movement, m.id,
                        CustodyCopy::movementTypeLabel(m.movementType) + QStringLiteral(" → ") + CustodyCopy::stateLabel(m.toState), QString()});
    list_->cards()->setRows(std::move(rows));
}

// Asks for the incident details in a dialog, then files them. The coroutine suspends twice, and
// the screen may be destroyed during either wait, so self is tested after each one.
QCoro::Task<void> CustodyItemScreen::openReport() {
    QPointer<CustodyItemScreen> self = this;
    auto dialog = showCustodyReportDialog(this);
    const std::optional<NewIncidentInput> input = co_await std::move(dialog);
    if (!self || !input) co_return;
    // Fetched after the dialog closes, so a controller replaced in the meantime is the one used.
    // The local shared_ptr keeps it alive through the filing.
    std::shared_ptr<CustodyItemController> c = controller();
    if (!c) co_return;
    auto task = c->fileReport(*input);
    const bool filed = co_await std::move(task);
    if (filed && self) showAppSnack(self, CustodyCopy::reportSuccess());
}

// The builders return widgets without a parent, so the caller must give them one or delete them.
QWidget* buildMyCustodyScreen(di::ProviderContainer& container) { return new MyCustodyScreen(container); }
QWidget* buildReceiveHandoffsScreen(di::ProviderContainer& container) { return new ReceiveHandoffsScreen(container); }
QWidget* buildCustodyItemScreen(di::ProviderContainer& container, const QString& inventoryId) {
    return new CustodyItemScreen(container, inventoryId);
}
