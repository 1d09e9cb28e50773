/*
 * Shows two company lists, the requests that need approval and the audit entries, in a shared
 * frame that displays a spinner, a failure, an empty note or rows. Provider bindings call rebuild,
 * which turns the current value into widgets. Approving and executing go through one MoneyWrite
 * per request and action, and finishDecision handles the result; rejecting asks for a reason in a
 * dialog and calls the repository directly. busy joins these three paths, so a request with one of
 * them in progress accepts no other. After a decision the provider is invalidated, and the cards
 * follow from the new value.
 */
#include "app/features/company/presentation/treasury/approvals_screen.h"
#include "app/core/money/display_formats.h"

#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/domain/treasury_rules.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/treasury/approvals_card.h"
#include "app/features/company/presentation/treasury/treasury_look.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/reading_side_text.h"

namespace {

// Gives a widget the object name by which it can be found again. card and syncBusy have to use the
// same prefixes, or a button keeps its old enabled state during a request.
QString approvalButtonName(const char* prefix, const QString& id) { return QString::fromLatin1(prefix) + id; }

}  // namespace

// scrollPage fills in column_, so the margins and the first content can come only after it. The
// spinner goes in at once, before the owner has reported anything.
CompanyTreasuryList::CompanyTreasuryList(di::ProviderContainer& c, const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
    QScrollArea* page = workspace_ui::scrollPage(&column_);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(8);
    frameCompanyScreen(this, c, {options.title, page, options.targetKey, options.refreshName, options.refresh});
    showLoading();
}

// Loading, failure, empty note and rows go through here, so each takes the place of the one before
// it in column_.
void CompanyTreasuryList::replace(QWidget* next) { workspace_ui::replaceIn(column_, content_, next); }

void CompanyTreasuryList::showLoading() { replace(centredSpinner(160, AppSpinner::Look{})); }

// The message gets the same refresh function as the frame, so retrying from it does what the
// refresh button does.
void CompanyTreasuryList::showFailure(const QString& text) {
    auto* msg = new DomainMessage(text, options_.refresh, QStringLiteral("cloud_off"));
    msg->setObjectName(QStringLiteral("treasuryListError"));
    replace(msg);
}

// Adding a row to the box's layout makes it a child of the box, so callers hand over widgets
// without a parent and must not delete them. An empty vector shows emptyText instead of a blank
// page.
void CompanyTreasuryList::showRows(const std::vector<QWidget*>& rows, const QString& emptyText) {
    if (rows.empty()) {
        auto* msg = new DomainMessage(emptyText);
        msg->setObjectName(QStringLiteral("treasuryListEmpty"));
        replace(msg);
        return;
    }
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    for (QWidget* row : rows) l->addWidget(row);
    // Takes up the spare height, so a few rows stay at the top at their own size.
    l->addStretch(1);
    replace(box);
}

// Collects the reason for a rejection inside the given overlay. The outcome travels through that
// overlay: confirm closes it with the text as its result, and "Not yet" dismisses it. The form is
// a child of the overlay, so overlay_ stays valid for the form's life.
RejectReasonForm::RejectReasonForm(ModalOverlay* overlay) : QWidget(overlay), overlay_(overlay) {
    setObjectName(QStringLiteral("rejectReasonDialog"));
    setMinimumWidth(320);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 18, 20, 12);
    l->setSpacing(8);
    l->addWidget(treasury_look::title(tr2(QStringLiteral("لماذا ترفض هذا الطلب؟"), QStringLiteral("Why are you rejecting this request?"))));
    reason_ = new QPlainTextEdit;
    alignWithReading(reason_);
    reason_->setObjectName(QStringLiteral("rejectReason"));
    reason_->setPlaceholderText(tr2(QStringLiteral("اكتب السبب"), QStringLiteral("Write the reason")));
    // Tab moves on to the buttons instead of typing a tab into the reason.
    reason_->setTabChangesFocus(true);
    // Room for three lines plus 16 pixels: a line spacing of 18 gives a height of 70.
    reason_->setFixedHeight(QFontMetrics(reason_->font()).lineSpacing() * 3 + 16);
    l->addWidget(reason_);
    counter_ = treasury_look::note(QStringLiteral("0/%1").arg(treasury::kRejectReasonMax), domain_look::textMuted());
    // Under the Arabic interface a count such as 12/300 could otherwise appear with its sides
    // swapped.
    counter_->setLayoutDirection(Qt::LeftToRight);
    l->addWidget(counter_);
    error_ = treasury_look::note(QString(), treasury_look::red());
    error_->setObjectName(QStringLiteral("rejectReasonError"));
    error_->hide();
    l->addWidget(error_);
    // At most 300 characters: longer text is cut as it is typed or pasted.
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] {
        QString text = reason_->toPlainText();
        if (text.size() > treasury::kRejectReasonMax) {
            text.truncate(treasury::kRejectReasonMax);
            // Setting the text emits textChanged again. The inner call finds a length equal to the
            // limit, not above it, so it goes no deeper. With 310 characters pasted, the outer
            // call cuts to 300, the inner one changes nothing, and both write 300/300.
            reason_->setPlainText(text);
            // setPlainText puts the cursor back at the start, so without this the next character
            // typed would land before the text.
            reason_->moveCursor(QTextCursor::End);
        }
        counter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(treasury::kRejectReasonMax));
    });
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* notYet = new QPushButton(tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet")));
    notYet->setObjectName(QStringLiteral("cancelReject"));
    notYet->setFlat(true);
    connect(notYet, &QPushButton::clicked, this, [this] { overlay_->dismiss(); });
    auto* confirmButton = new QPushButton(tr2(QStringLiteral("أرفض"), QStringLiteral("Reject")));
    confirmButton->setObjectName(QStringLiteral("confirmReject"));
    connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    actions->addWidget(notYet);
    actions->addWidget(confirmButton);
    l->addLayout(actions);
    reason_->setFocus();
}

// Closes the overlay only with a reason that rejectReasonOf accepts, and passes on the text it
// returns rather than the raw input. Otherwise the dialog stays open with what was typed and shows
// the error.
void RejectReasonForm::confirm() {
    if (const auto reason = treasury::rejectReasonOf(reason_->toPlainText())) {
        overlay_->close(*reason);
        return;
    }
    error_->setText(tr2(QStringLiteral("اكتب سببًا من خمسة أحرف على الأقلّ."), QStringLiteral("Write a reason of at least five characters.")));
    error_->show();
}

// Binds both the requests and the signed-in user, because the offer on a card depends on who looks
// at it. list_ is made before the bindings, since rebuild writes to it.
CompanyApprovalsScreen::CompanyApprovalsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyApprovalsScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    list_ = new CompanyTreasuryList(c, {tr2(QStringLiteral("الموافقات"), QStringLiteral("Approvals")), QStringLiteral("company.approvals"),
                                        QStringLiteral("companyApprovalsRefresh"), [&c] { c.invalidate(companyApprovalsProvider); }});
    l->addWidget(list_);
    di::bindTo<di::AsyncValue<std::vector<DualApprovalRequest>>>(bindings_, c, companyApprovalsProvider, [this](const auto&) { rebuild(); });
    di::bindTo<std::optional<AuthUser>>(bindings_, c, currentUserProvider, [this](const auto&) { rebuild(); });
}

// Builds the cards anew from the providers' current values and ignores which binding called. Data
// is tried before the error, so a value that carries both still shows its cards; a failure appears
// only when there is nothing to show.
void CompanyApprovalsScreen::rebuild() {
    di::ProviderContainer& c = *container_;
    const auto& value = c.read(companyApprovalsProvider);
    const auto* requests = value.valueOrNull();
    if (!requests) {
        if (value.hasError()) list_->showFailure(companyLoadFailedTreasuryText());
        else list_->showLoading();
        return;
    }
    // One moment and one user for every card of this build.
    const QDateTime moment = c.read(companyTreasuryClockProvider)();
    const std::optional<AuthUser>& user = c.read(currentUserProvider);
    // With nobody signed in the id stays empty, and approvalCardView decides what a card offers
    // without one.
    const std::optional<QString> userId = user ? std::optional<QString>(user->userId) : std::nullopt;
    std::vector<QWidget*> rows;
    for (const DualApprovalRequest& r : *requests) rows.push_back(card(r, userId, moment));
    list_->showRows(rows, tr2(QStringLiteral("لا موافقات معلّقة"), QStringLiteral("Nothing waiting for approval")));
}

// Turns the view from approvalCardView into a panel; the decision itself is made there, and this
// switch adds the matching note or buttons.
QWidget* CompanyApprovalsScreen::card(const DualApprovalRequest& r, const std::optional<QString>& userId, const QDateTime& moment) {
    const ApprovalCardView view = approvalCardView(r, userId, moment);
    AppText* amount = domain_look::text(moneyLeftToRight(view.amount), 14, 700, 1, domain_look::textMain());
    amount->setLayoutDirection(Qt::LeftToRight);
    auto* panel = new DomainPanel(view.headline, amount);
    panel->setObjectName(QStringLiteral("approvalCard_") + r.id);
    AppText* facts = domain_look::text(view.facts, 12, 500, 3, domain_look::textSecondary());
    facts->setObjectName(approvalButtonName("approvalState_", r.id));
    panel->body()->addWidget(facts);
    // Read while building, so a card rebuilt in the middle of a request comes up with its buttons
    // disabled.
    const bool isBusy = busy(r.id);
    // The click handlers capture this copy and not the request, which belongs to the provider's
    // list and may be gone by the time of a click.
    const QString id = r.id;
    switch (view.offer) {
    case ApprovalCardOffer::none: break;
    case ApprovalCardOffer::executeByOther: {
        AppText* note = treasury_look::note(view.note.value_or(QString()), domain_look::textSecondary());
        note->setObjectName(approvalButtonName("executeByOther_", id));
        panel->body()->addWidget(note);
        break;
    }
    case ApprovalCardOffer::execute: {
        panel->body()->addWidget(treasury_look::note(view.note.value_or(QString()), domain_look::textSecondary()));
        QPushButton* b = treasury_look::button(tr2(QStringLiteral("نفّذ التحويل"), QStringLiteral("Execute the transfer")), QStringLiteral("send"),
                                               approvalButtonName("execute_", id));
        styleAsGoldButton(b);
        b->setEnabled(!isBusy);
        connect(b, &QPushButton::clicked, this, [this, id] { execute(id); });
        panel->body()->addWidget(b);
        break;
    }
    // Both waiting offers look alike and share an object name; they differ in the note's text
    // alone.
    case ApprovalCardOffer::waitsAsRequester:
    case ApprovalCardOffer::waitsAsApprover: {
        AppText* note = treasury_look::note(view.note.value_or(QString()), domain_look::textSecondary());
        note->setObjectName(approvalButtonName("approvalWaitsOther_", id));
        panel->body()->addWidget(note);
        break;
    }
    case ApprovalCardOffer::decide: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QPushButton* yes = treasury_look::button(tr2(QStringLiteral("أوافق"), QStringLiteral("Approve")), QString(), approvalButtonName("approve_", id));
        QPushButton* no = treasury_look::button(tr2(QStringLiteral("أرفض"), QStringLiteral("Reject")), QString(), approvalButtonName("reject_", id));
        styleAsGoldButton(yes);
        no->setStyleSheet(QStringLiteral("QPushButton { color: #E55757; border: 1px solid #E55757; border-radius: 12px; }"));
        yes->setEnabled(!isBusy);
        no->setEnabled(!isBusy);
        connect(yes, &QPushButton::clicked, this, [this, id] { approve(id); });
        connect(no, &QPushButton::clicked, this, [this, id] { reject(id); });
        row->addWidget(yes, 1);
        row->addWidget(no, 1);
        panel->body()->addLayout(row);
        break;
    }
    }
    return panel;
}

// Gives the MoneyWrite for one request and one action, made on first use and then kept. Different
// requests can so run side by side, and approving one shares no state with executing it. The
// lookup inserts an empty pointer for a new pair, which the next step fills.
MoneyWrite& CompanyApprovalsScreen::writeFor(const QString& requestId, ApprovalAction action) {
    std::unique_ptr<MoneyWrite>& w = writes_[{requestId, int(action)}];
    if (!w) {
        w = std::make_unique<MoneyWrite>();
        w->useIntents(container_->read(moneyIntentsProvider));
        // Each write reports its busy changes for its own request, so one card's buttons are
        // updated and the others stay usable.
        w->setOnBusyChanged([this, requestId] { syncBusy(requestId); });
        // A lost answer: the list is read again before the card can act again.
        w->setReconcile([c = container_]() -> QCoro::Task<void> {
            refreshCompanyMoneyViews(*c);
            c->invalidate(companyApprovalsProvider);
            co_return;
        });
    }
    return *w;
}

// True while the request is being rejected, approved or executed. Rejection has no MoneyWrite and
// is tracked in rejecting_. For example, while an approval of a request runs, its reject and
// execute return at once.
bool CompanyApprovalsScreen::busy(const QString& requestId) const {
    if (rejecting_.count(requestId)) return true;
    for (int a : {int(ApprovalAction::approve), int(ApprovalAction::execute)}) {
        // Looks up with find, because asking must not create an entry: a request nobody acted on
        // has no MoneyWrite and counts as free.
        auto it = writes_.find({requestId, a});
        if (it != writes_.end() && it->second->busy()) return true;
    }
    return false;
}

// Changes the existing buttons in place instead of rebuilding the cards. A card carries either the
// two decision buttons or the execute button, and a name it lacks finds nothing.
void CompanyApprovalsScreen::syncBusy(const QString& requestId) {
    const bool on = busy(requestId);
    for (const char* prefix : {"approve_", "reject_", "execute_"})
        for (QPushButton* b : findChildren<QPushButton*>(approvalButtonName(prefix, requestId))) b->setEnabled(!on);
}

// Ignores a click while the request is busy, then starts the write and leaves its result to
// finishDecision. No text is passed, so a successful approval shows no message and refreshes the
// approvals alone.
void CompanyApprovalsScreen::approve(const QString& requestId) {
    if (busy(requestId)) return;
    std::shared_ptr<CompanyTreasuryRepository> repo = container_->read(companyTreasuryRepositoryProvider);
    // The lambda receives its key from the MoneyWrite and passes it on to the repository. It holds
    // the repository by shared pointer and the id by value, so it doesn't rely on the screen.
    auto run = writeFor(requestId, ApprovalAction::approve)
                   .run<bool>({QStringLiteral("corp-approval-approve"), requestId, QString(), QString()},
                              [repo, requestId](QString key) { return moneyWriteCompleted(repo->approve(requestId, key)); });
    auto t = finishDecision(this, container_, std::move(run), std::nullopt);
    Q_UNUSED(t);
}

// Works as approve does, but under its own action name and with its own MoneyWrite, so the two
// never share one.
void CompanyApprovalsScreen::execute(const QString& requestId) {
    if (busy(requestId)) return;
    std::shared_ptr<CompanyTreasuryRepository> repo = container_->read(companyTreasuryRepositoryProvider);
    auto run = writeFor(requestId, ApprovalAction::execute)
                   .run<bool>({QStringLiteral("corp-approval-execute"), requestId, QString(), QString()},
                              [repo, requestId](QString key) { return moneyWriteCompleted(repo->execute(requestId, key)); });
    // The text is more than a message: finishDecision takes its presence as the sign that money
    // moved and then refreshes the money views too.
    auto t = finishDecision(this, container_, std::move(run),
                            tr2(QStringLiteral("نُفّذ التحويل وينتظر التأكيد."), QStringLiteral("The transfer was executed and awaits confirmation.")));
    Q_UNUSED(t);
}

// Waits for a write and works in two stages. The providers are refreshed first, which doesn't need
// the screen; the messages come after the check that the screen still exists. Leaving the page
// thus loses the message but not the refresh.
QCoro::Task<> CompanyApprovalsScreen::finishDecision(QPointer<CompanyApprovalsScreen> self, di::ProviderContainer* c,
                                                     QCoro::Task<MoneyWriteResult<bool>> run, std::optional<QString> said) {
    const di::LiveContainer live(c);
    MoneyWriteResult<bool> r = co_await std::move(run);
    // A silent result ends here, with neither a refresh nor a message.
    if (r.silent) co_return;
    // The code sorts the failures below: with one, the company's own table supplies the text;
    // without one, the server's refusal or the general text does.
    const QString code = companyErrorCodeOf(r.error);
    if (r.done()) {
        // The container is tested before use because it is dereferenced here, and it may have gone
        // during the wait.
        if (said && live) refreshCompanyMoneyViews(*live.get());  // the execution moved money
        live.invalidate(companyApprovalsProvider);
    } else if (!code.isEmpty() && !moneyExitPromptCancelled(r.error)) {
        live.invalidate(companyApprovalsProvider);  // someone may have decided it meanwhile
    }
    if (!self) co_return;
    if (r.done()) {
        if (said) showAppSnack(self, *said);
    } else if (moneyExitPromptCancelled(r.error)) {
        // Nothing was sent; nothing to say.
    } else if (r.unknown()) {
        // Tested before the error code, so an outcome that isn't known is told as such and not as
        // a refusal.
        showAppSnack(self, moneyOutcomeUnknownText());
    } else if (!code.isEmpty()) {
        showAppSnack(self, companyApprovalErrorText(code));
    } else {
        // No company code: a refusal text in the current language is tried first, then the general
        // failure text.
        showAppSnack(self, ServerRefusals::forError(r.error, RuntimeLocalizations::localeCode()).value_or(companyApprovalGenericFailure()));
    }
}

// Checks for a running action before opening the dialog. The request is marked busy later, in
// runReject, once a reason was given.
void CompanyApprovalsScreen::reject(const QString& requestId) {
    if (busy(requestId)) return;
    auto t = runReject(this, container_, requestId);
    Q_UNUSED(t);
}

// Has two waits, one for the dialog and one for the server, and the screen may disappear during
// either, so self is tested after both.
QCoro::Task<> CompanyApprovalsScreen::runReject(QPointer<CompanyApprovalsScreen> self, di::ProviderContainer* c, QString requestId) {
    auto* overlay = new ModalOverlay(self, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new RejectReasonForm(overlay));
    overlay->open();
    const std::optional<QVariant> answer = co_await ModalOverlay::result(overlay);
    // A dismissed dialog, an empty answer or a closed screen ends it here, before anything is
    // marked or sent.
    if (!self || !answer || answer->toString().isEmpty()) co_return;
    const QString reason = answer->toString();
    // Has to come before syncBusy, which asks busy and would otherwise find the request free and
    // leave its buttons enabled.
    self->rejecting_.insert(requestId);
    self->syncBusy(requestId);
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    const di::LiveContainer live(c);
    std::exception_ptr failure;
    try {
        auto task = repo->reject(requestId, reason);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString code = companyErrorCodeOf(failure);
    // Reads the list again after a success and after a company code, where the request's state may
    // differ from what the card shows. A failure without a code leaves the list as it is.
    if (!failure || !code.isEmpty()) live.invalidate(companyApprovalsProvider);
    if (!self) co_return;
    // Runs after success and failure alike. An id left in the set would keep the buttons disabled,
    // even on rebuilt cards, for as long as the screen lives.
    self->rejecting_.erase(requestId);
    self->syncBusy(requestId);
    // Success has no message; the refreshed list shows the result.
    if (!failure) co_return;
    showAppSnack(self, !code.isEmpty() ? companyApprovalErrorText(code)
                                       : ServerRefusals::forError(failure, RuntimeLocalizations::localeCode()).value_or(companyApprovalGenericFailure()));
}

// A read-only list with a single binding. Unlike the approvals, its rows don't depend on the
// signed-in user, so that provider isn't watched.
CompanyAuditScreen::CompanyAuditScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyAuditScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    list_ = new CompanyTreasuryList(c, {tr2(QStringLiteral("السجلّ"), QStringLiteral("Audit")), QStringLiteral("company.audit"),
                                        QStringLiteral("companyAuditRefresh"), [&c] { c.invalidate(companyAuditProvider); }});
    l->addWidget(list_);
    di::bindTo<di::AsyncValue<std::vector<CompanyAuditEntry>>>(bindings_, c, companyAuditProvider, [this](const auto&) { rebuild(); });
}

// Follows the same order as the approvals: rows if there is data, else the failure, else the
// spinner.
void CompanyAuditScreen::rebuild() {
    const auto& value = container_->read(companyAuditProvider);
    const auto* entries = value.valueOrNull();
    if (!entries) {
        if (value.hasError()) list_->showFailure(companyLoadFailedTreasuryText());
        else list_->showLoading();
        return;
    }
    std::vector<QWidget*> rows;
    // Numbers the rows by their place, so auditEntry_0 is the first one shown; the name says
    // nothing about which entry it holds and changes when the list does.
    int i = 0;
    for (const CompanyAuditEntry& e : *entries) {
        QStringList sub;
        if (e.at && !e.at->isEmpty()) sub << treasury::isoDate(*e.at);
        if (e.summary && !e.summary->isEmpty()) sub << moneyRun(*e.summary);
        DomainListTile::Options o;
        o.title = companyAuditEventLabel(e.eventType);
        // An entry with neither a date nor a summary gets no subtitle at all, rather than an empty
        // one; with both, they are joined by the dot.
        if (!sub.isEmpty()) o.subtitle = sub.join(QStringLiteral(" · "));
        o.icon = QStringLiteral("history");
        auto* tile = new DomainListTile(o);
        tile->setObjectName(QStringLiteral("auditEntry_%1").arg(i++));
        rows.push_back(tile);
    }
    list_->showRows(rows, tr2(QStringLiteral("لا أحداث في السجلّ بعد"), QStringLiteral("No events yet")));
}
