/*
 * Shows a company's payroll page and the sheets opened from it for inviting an employee, creating
 * a payroll and changing an employee's link. The page rebuilds its whole content when a bound
 * provider changes, so payments, approvals and lost answers live in members keyed by batch id, and
 * buttons are found again by object name. Server calls run in static coroutines holding guarded
 * pointers, because the page or sheet may go during the wait; on success they invalidate the
 * providers. Creating and paying a payroll go through MoneyWrite with an intent; approvals,
 * invitations and link changes are plain repository calls.
 */
#include "app/features/company/presentation/payroll/company_payroll_screen.h"

#include <QApplication>
#include "app/features/company/presentation/treasury/settle_sheet.h"

#include "app/core/money/money_intents.h"
#include "app/core/widgets/kept_focus.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/payroll/payroll_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

// Takes an amount as text in minor units. The currency is fixed to EGP here, not read from the
// summary or the batch.
QString payrollMoney(const QString& minor) { return moneyFromMinor(minor, QStringLiteral("EGP")); }


// Adds a caption and a field to the column and returns the field for the sheet to keep. The
// caption is a widget of its own, so its text is also set as the field's accessible name;
// otherwise a screen reader would have nothing to tie the two together.
QLineEdit* payrollField(QVBoxLayout* l, const QString& label, const QString& name) {
    l->addWidget(domain_look::text(label, 12, 600, 2, domain_look::textSecondary()));
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAccessibleName(label);
    e->setMinimumHeight(40);
    l->addWidget(e);
    return e;
}

// Installs the column as the sheet's own layout, so it is called once per sheet: Qt does not
// replace a layout that a widget already has.
QVBoxLayout* payrollSheetColumn(QWidget* sheet, const QString& title) {
    auto* l = new QVBoxLayout(sheet);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(10);
    l->addWidget(domain_look::text(title, 17, 700, 2, domain_look::textMain()));
    return l;
}

// An amount field that paints its own label inside its top edge: the batch sheet holds one per
// linked employee, hundreds for a large company, so a field is one widget rather than three.
class PayrollAmountField : public QLineEdit {
public:
    // The label is painted and not a child widget, so it has to be given as the accessible name as
    // well. The top text margin of 16 lowers the typed text below the label, and the minimum
    // height of 54 leaves room for both lines.
    explicit PayrollAmountField(QString label) : label_(std::move(label)) {
        setAccessibleName(label_);
        setMinimumHeight(54);
        setTextMargins(0, 16, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        // The base class paints first because it fills the field's background and frame; painted
        // before it, the label would be covered.
        QLineEdit::paintEvent(e);
        QPainter p(this);
        QFont f = font();
        // The label is drawn at four fifths of the field's own font size, so a 10 pt field gets an
        // 8 pt label.
        f.setPointSizeF(f.pointSizeF() * 0.8);
        p.setFont(f);
        p.setPen(domain_look::textSecondary());
        // Keeps the label 10 px from both sides and 5 px from the top: in a field 300 px wide it
        // has 280 px, and a longer name is cut with an ellipsis at that width.
        const QRect r = rect().adjusted(10, 5, -10, 0);
        // The side is worked out by hand from the layout direction. AlignAbsolute stops Qt from
        // mirroring it a second time, which would put a right-to-left label on the left.
        const Qt::Alignment side = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
        p.drawText(r, side, QFontMetrics(f).elidedText(label_, Qt::ElideRight, r.width()));
    }

private:
    QString label_;
};

// Where a message goes: the sheet while it is shown, else the window it was in.
QWidget* payrollSaidIn(QWidget* self, QWidget* window) { return self ? self : window; }

QString payrollNoCompanyText() {
    return tr2(QStringLiteral("لستَ عضوًا في أيّ شركة بعد"), QStringLiteral("You are not a member of any company yet"));
}

QString payrollLoadFailedText() { return tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")); }

// Opens `build`'s sheet over `context` and closes it when the sheet says it is finished.
template <class Sheet, class Build>
void openPayrollSheet(QWidget* context, Build build) {
    // The builder is copied into the callback and run with the overlay at hand. The callers in
    // this file capture copies of the company id and the employee data, so nothing in the sheet
    // depends on a page rebuild that replaces those values.
    openAppBottomSheet(
        context,
        [build](ModalOverlay* overlay) -> QWidget* {
            Sheet* w = build();
            // The overlay is the context object of the connection, so Qt drops the connection with
            // the overlay and a late signal cannot close one that is gone.
            QObject::connect(w, &Sheet::finished, overlay, [overlay] { overlay->close(QVariant()); });
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(w);
            // Without a minimum the scroll area could shrink well below its content. A sheet that
            // asks for 300 px gets 300, while a batch sheet asking for 2000 px gets 560 and
            // scrolls.
            scroll->setMinimumHeight(std::min(w->sizeHint().height(), 560));
            return scroll;
        },
        std::nullopt, std::nullopt);
}

}  // namespace

QString CompanyPayrollScreen::batchStatus(const QString& status) { return payrollBatchStatusLabel(status); }

// Sets up the fixed parts, meaning the column, the slot and the frame with its refresh action.
// What the person sees inside them comes from rebuild().
CompanyPayrollScreen::CompanyPayrollScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyPayrollScreen"));
    QScrollArea* page = workspace_ui::scrollPage(&column_);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(12);
    // The slot has to exist before the bindings below are made, since their callback puts the
    // content into it. The stretch after it keeps short content at the top of the page.
    slot_ = new QVBoxLayout;
    slot_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(slot_);
    column_->addStretch(1);
    // The refresh action rereads employees, batches and the summary. It leaves the current company
    // as it is.
    frameCompanyScreen(this, c,
                       {tr2(QStringLiteral("الرواتب"), QStringLiteral("Payroll")), page, QStringLiteral("company.payroll"),
                        QStringLiteral("payrollRefresh"), [this] {
                            container_->invalidate(payrollEmployeesProvider);
                            container_->invalidate(payrollBatchesProvider);
                            container_->invalidate(payrollSummaryProvider);
                        }});
    // All four sources lead to the same full rebuild, and each panel then reads its own provider.
    // One panel can therefore show a spinner or an error while the others already show data.
    di::bindTo<di::AsyncValue<std::optional<CompanyMembership>>>(bindings_, c, currentCompanyProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::vector<PayrollEmployee>>>(bindings_, c, payrollEmployeesProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::vector<PayrollBatch>>>(bindings_, c, payrollBatchesProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::optional<PayrollSummary>>>(bindings_, c, payrollSummaryProvider, [this](const auto&) { rebuild(); });
}

void CompanyPayrollScreen::rebuild() {
    // Each of the page's sources rebuilds it: the control holding the keyboard is given back.
    KeptFocus keyboard(this);
    di::ProviderContainer& c = *container_;
    // Company and user are cleared and read afresh on each rebuild, so an id from an earlier
    // company or account does not linger when the provider has no value now. The sheets and the
    // payment code take the company from this member.
    companyId_.reset();
    if (const auto* m = c.read(currentCompanyProvider).valueOrNull(); m && *m) companyId_ = (*m)->id;
    userId_.reset();
    // An empty user id counts as no user. batchRow() then cannot tell whose upload a batch is and
    // offers the approval button.
    if (const auto& user = c.read(currentUserProvider); user && !user->userId.isEmpty()) userId_ = user->userId;

    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    if (!companyId_) {
        auto* msg = new DomainMessage(payrollNoCompanyText(), {}, QStringLiteral("business"));
        msg->setObjectName(QStringLiteral("payrollNoCompany"));
        l->addWidget(msg);
    } else {
        l->addWidget(domain_look::text(
            tr2(QStringLiteral("ادفع رواتب فريقك ومستحقّاتهم من خزينة الشركة دفعة واحدة. يوافق كلّ موظف على الربط من تطبيقه، ويؤكّد "
                               "استلام راتبه فيصل إلى محفظته، وما لا يُستلم يعود إلى الخزينة."),
                QStringLiteral("Pay your team's salaries from the company treasury in one go. Each employee accepts the link in his app "
                               "and confirms receipt to get it in his wallet; anything not received returns to the treasury.")),
            13, 400, 6, domain_look::textSecondary()));
        // The summary is optional: while it loads or when it fails the panel is left out, and the
        // other two panels are still added.
        if (QWidget* summary = summaryPanel()) l->addWidget(summary);
        l->addWidget(employeesPanel());
        l->addWidget(batchesPanel());
    }
    // The old content goes here together with its buttons, which is why no button pointer is kept
    // across rebuilds. The focus calls follow, since they need the new widgets in place.
    workspace_ui::replaceIn(slot_, content_, content);
    keyboard.restore();
    keyboardToShown();
}

// Moves the keyboard to the control named in keyboardTo_ once it is there to take it. The page
// itself or its window holding the focus does not count as the person having moved on, because
// approve() parks the focus on the page.
void CompanyPayrollScreen::keyboardToShown() {
    if (keyboardTo_.isEmpty() || !content_) return;
    // The person put the keyboard elsewhere meanwhile: it stays there.
    if (QWidget* now = QApplication::focusWidget(); now && now != this && now != window()) {
        keyboardTo_.clear();
        return;
    }
    // When no match is both visible and enabled, the name is kept, and a later rebuild tries
    // again. That is how the focus reaches Pay now, which appears only after the batches have been
    // reread.
    for (QWidget* w : content_->findChildren<QWidget*>(keyboardTo_))
        if (w->isVisibleTo(this) && w->isEnabled()) {
            keyboardTo_.clear();
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Returns null when there is no summary to show, either because the provider holds no value or
// because the value itself is empty; rebuild() then adds no panel.
QWidget* CompanyPayrollScreen::summaryPanel() {
    const auto* value = container_->read(payrollSummaryProvider).valueOrNull();
    if (!value || !*value) return nullptr;
    const PayrollSummary& s = **value;
    auto* panel = new DomainPanel(tr2(QStringLiteral("الملخّص"), QStringLiteral("Summary")));
    panel->setObjectName(QStringLiteral("payrollSummary"));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("صُرف حتى الآن"), QStringLiteral("Paid out so far")), payrollMoney(s.totalDisbursedMinor)));
    // The count stands in brackets after the label and the sum is the value. The waiting colour is
    // used only when something is pending, so a count of 0 looks like an ordinary row.
    panel->body()->addWidget(new DomainStatRow(
        tr2(QStringLiteral("ينتظر استلام الموظفين"), QStringLiteral("Waiting for employees to receive")) + QStringLiteral(" (") +
            QString::number(s.pendingClaimsCount) + u')',
        payrollMoney(s.pendingClaimsMinor),
        s.pendingClaimsCount > 0 ? payrollToneColour(PayrollTone::waiting) : std::nullopt));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("رواتب استُلمت"), QStringLiteral("Salaries received")), QString::number(s.claimedCount)));
    if (s.reversedCount > 0)
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("رواتب عادت للخزينة"), QStringLiteral("Salaries returned to the treasury")),
                                                   QString::number(s.reversedCount)));
    // The average is optional and the row is dropped when there is none, so a missing figure is
    // not shown as zero hours.
    if (s.avgClaimHours)
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("متوسّط وقت الاستلام"), QStringLiteral("Average time to receive")),
                                                   payrollHoursText(*s.avgClaimHours)));
    return panel;
}

// Draws the employee list and also refreshes employees_, the copy from which openBatchSheet()
// later picks the people who can be paid.
QWidget* CompanyPayrollScreen::employeesPanel() {
    QPushButton* invite = companyActionButton(tr2(QStringLiteral("أضف موظفًا"), QStringLiteral("Add an employee")), QStringLiteral("person_add"),
                                        QStringLiteral("payrollInvite"));
    invite->setFlat(true);
    connect(invite, &QPushButton::clicked, this, [this] { openInviteSheet(); });
    auto* panel = new DomainPanel(tr2(QStringLiteral("الموظفون"), QStringLiteral("Employees")), invite);
    panel->setObjectName(QStringLiteral("payrollEmployees"));
    const auto& value = container_->read(payrollEmployeesProvider);
    // Cleared before the provider is looked at, so after a failed load the copy does not hold
    // people who are no longer on the page.
    employees_.clear();
    // The value is tested before the error: a provider that holds both still shows its list, and
    // the error message appears only when there is nothing to list.
    if (const auto* list = value.valueOrNull()) {
        employees_ = *list;
        if (employees_.empty())
            panel->body()->addWidget(domain_look::text(
                tr2(QStringLiteral("لا موظفين بعد. أضف موظفًا برقم هاتفه."), QStringLiteral("No employees yet. Add one by phone number.")), 13, 400, 3,
                domain_look::textSecondary()));
        for (const PayrollEmployee& e : employees_) {
            QString title = payrollPersonName(e.displayName, e.publicAccountId);
            if (e.jobTitle && !e.jobTitle->isEmpty()) title += QStringLiteral(" · ") + *e.jobTitle;
            const PayrollLabel link = payrollLinkLabel(e.status);
            DomainListTile::Options o;
            o.title = title;
            o.trailing = link.text;
            o.icon = QStringLiteral("person");
            o.color = payrollToneColour(link.tone);
            // A terminated link gets no tap action, as there is nothing left to change on it. The
            // employee is captured by copy because the loop variable refers into a list that the
            // next rebuild replaces.
            if (e.status != u"TERMINATED") o.onTap = [this, e] { openEmployeeSheet(e); };
            auto* tile = new DomainListTile(o);
            tile->setObjectName(QStringLiteral("payrollEmp_") + e.linkId);
            panel->body()->addWidget(tile);
        }
    } else if (value.hasError()) {
        panel->body()->addWidget(new DomainMessage(payrollLoadFailedText(), {}, QStringLiteral("cloud_off")));
    } else {
        panel->body()->addWidget(centredSpinner(80, AppSpinner::Look{}));
    }
    return panel;
}

// Draws one row per batch with the same order of cases as the employees panel: a list if there is
// one, then the error, then the spinner.
QWidget* CompanyPayrollScreen::batchesPanel() {
    QPushButton* add = companyActionButton(tr2(QStringLiteral("كشف رواتب جديد"), QStringLiteral("New payroll")), QStringLiteral("add"),
                                     QStringLiteral("payrollNewBatch"));
    add->setFlat(true);
    connect(add, &QPushButton::clicked, this, [this] { openBatchSheet(); });
    auto* panel = new DomainPanel(tr2(QStringLiteral("كشوف الرواتب"), QStringLiteral("Payrolls")), add);
    panel->setObjectName(QStringLiteral("payrollBatches"));
    const auto& value = container_->read(payrollBatchesProvider);
    if (const auto* list = value.valueOrNull()) {
        if (list->empty())
            panel->body()->addWidget(domain_look::text(tr2(QStringLiteral("لا كشوف بعد."), QStringLiteral("No payrolls yet.")), 13, 400, 2,
                                                       domain_look::textSecondary()));
        for (const PayrollBatch& b : *list) {
            shownBatches_[b.id] = b;
            panel->body()->addWidget(batchRow(b));
        }
    } else if (value.hasError()) {
        panel->body()->addWidget(new DomainMessage(payrollLoadFailedText(), {}, QStringLiteral("cloud_off")));
    } else {
        panel->body()->addWidget(centredSpinner(80, AppSpinner::Look{}));
    }
    return panel;
}

// The status decides what stands under the tile. COMPLETED and PARTIAL_FAILURE show how many have
// received their pay, DRAFT and VALIDATING can be paid, and PENDING_DUAL_APPROVAL asks for an
// approval. With another status, such as PROCESSING, the tile stands alone.
QWidget* CompanyPayrollScreen::batchRow(const PayrollBatch& batch) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 6);
    l->setSpacing(6);
    DomainListTile::Options o;
    o.title = batch.reference + QStringLiteral(" · ") + batchStatus(batch.status);
    o.trailing = payrollMoney(batch.totalAmountMinor);
    o.icon = QStringLiteral("receipt_long");
    // Id and reference are copied, since the tap comes long after this call and the batch refers
    // into the provider's list. The router can be null, and then the tap does nothing.
    o.onTap = [this, id = batch.id, reference = batch.reference] {
        if (AppRouter* r = workspace_ui::router(*container_)) r->push(AppRoutes::payrollBatchPath(id), reference);
    };
    auto* tile = new DomainListTile(o);
    tile->setObjectName(QStringLiteral("payrollBatch_") + batch.id);
    l->addWidget(tile);
    if (batch.status == u"COMPLETED" || batch.status == u"PARTIAL_FAILURE") {
        AppText* received = domain_look::text(payrollReceivedText(batch.claimedCount, batch.employeeCount), 12, 500, 1, domain_look::textSecondary());
        received->setObjectName(QStringLiteral("payrollReceived_") + batch.id);
        l->addWidget(received);
    }
    if (batch.status == u"DRAFT" || batch.status == u"VALIDATING") {
        QPushButton* pay = companyActionButton(tr2(QStringLiteral("اصرف الآن"), QStringLiteral("Pay now")), QStringLiteral("lock"),
                                         QStringLiteral("payrollPay_") + batch.id);
        styleAsGoldButton(pay);
        // A rebuild in the middle of a payment makes a new button, so the busy state is taken from
        // the batch's MoneyWrite here and not carried over from the old button.
        pay->setEnabled(!payBusy(batch.id));
        connect(pay, &QPushButton::clicked, this, [this, batch] { this->pay(batch); });
        l->addWidget(pay);
        // A payment whose answer was lost: said here, with "Check again" repeating it under its
        // key (also on a page opened after it was told).
        LostAnswer& lost = payLost(batch.id);
        // Asked only while nothing is shown yet, so that a rebuild does not replace a message
        // already on the row. A company is needed because payIntent() puts its id into the target,
        // and without it the intent would match no kept payment.
        if (lost.shows() == LostAnswer::Shows::nothing && companyId_)
            lost.showIfLost(payWrite(batch.id), payIntent(batch), [self = QPointer<CompanyPayrollScreen>(this), c = container_, batch] {
                return payNow(self, self ? self->window() : nullptr, c, batch);
            });
        auto* view = new LostAnswerView(&lost);
        view->setObjectName(QStringLiteral("payrollLost_") + batch.id);
        l->addWidget(view);
    } else if (batch.status == u"PENDING_DUAL_APPROVAL") {
        // The uploader sees a note in place of the button. For user u1, a batch uploaded by u1
        // shows the note, and one uploaded by u2 shows the approval button.
        if (userId_ && batch.uploadedBy == userId_) {
            AppText* note = domain_look::text(tr2(QStringLiteral("رفعتَ هذه الدفعة، ويعتمدها عضو آخر قبل الصرف"),
                                                  QStringLiteral("You uploaded this batch — another member approves it before it pays")),
                                              12, 500, 3, domain_look::textSecondary());
            note->setObjectName(QStringLiteral("payrollOwnBatch_") + batch.id);
            l->addWidget(note);
        } else {
            QPushButton* ok = companyActionButton(tr2(QStringLiteral("وافق على الكشف"), QStringLiteral("Approve the payroll")), QStringLiteral("task_alt"),
                                            QStringLiteral("payrollApprove_") + batch.id);
            styleAsGoldButton(ok);
            ok->setEnabled(!approveBusy(batch.id));
            connect(ok, &QPushButton::clicked, this, [this, batch] { approve(batch); });
            l->addWidget(ok);
        }
    }
    return box;
}

// Looks the batch up without creating an entry: a batch that has not been paid from this page has
// no MoneyWrite yet and is not busy.
bool CompanyPayrollScreen::payBusy(const QString& batchId) const {
    auto it = pays_.find(batchId);
    return it != pays_.end() && it->second->busy();
}

// Describes the payment so that a lost one can be recognised later. The target is company and
// batch joined by a slash, for example c1/b7, and payrollPayReconcile() builds the same text to
// compare. If one side changes, the other must change with it.
MoneyIntent CompanyPayrollScreen::payIntent(const PayrollBatch& batch) const {
    return {QStringLiteral("payroll-pay"), companyId_.value_or(QString()) + u'/' + batch.id, batch.totalAmountMinor, QString()};
}

// Created at first use and held by pointer, so the address handed to a LostAnswerView stays the
// same when other batches are added to the map.
LostAnswer& CompanyPayrollScreen::payLost(const QString& batchId) {
    std::unique_ptr<LostAnswer>& l = lost_[batchId];
    if (!l) l = std::make_unique<LostAnswer>();
    return *l;
}

// Sets the buttons on the page now to the current busy state, finding them by name because a
// rebuild may have replaced them since the call began. A row shows at most one of the two, and the
// loop for the other simply finds nothing.
void CompanyPayrollScreen::syncBusy(const QString& batchId) {
    if (!content_) return;
    for (QPushButton* b : content_->findChildren<QPushButton*>(QStringLiteral("payrollPay_") + batchId)) b->setEnabled(!payBusy(batchId));
    for (QPushButton* b : content_->findChildren<QPushButton*>(QStringLiteral("payrollApprove_") + batchId)) b->setEnabled(!approveBusy(batchId));
}

namespace {
// Settles lost payments by looking at the batches themselves. It takes the container, the intents
// and the company as parameters and does not touch the page, which may be gone by then.
QCoro::Task<> payrollPayReconcile(di::ProviderContainer* c, std::shared_ptr<MoneyIntents> intents, QString companyId) {
    // Invalidated before the read below, so the page is refreshed even when that read fails or
    // there is no company.
    c->invalidate(payrollBatchesProvider);
    c->invalidate(payrollSummaryProvider);
    c->invalidate(companyBalancesProvider);
    if (companyId.isEmpty()) co_return;
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    std::vector<PayrollBatch> batches;
    try {
        auto read = repo->batches(companyId);
        batches = co_await std::move(read);
    } catch (...) {
        co_return;  // nothing read, nothing settled: the key stays for the same batch
    }
    // A batch is paid once: found paying or paid, it is the server's word on this payment,
    // never another batch of the same total.
    for (const auto& [intent, keptAt] : intents->lostAnswers(QStringLiteral("payroll-pay")))
        for (const PayrollBatch& b : batches)
            if (intent.target == companyId + u'/' + b.id &&
                (b.status == u"PROCESSING" || b.status == u"PROCESSED" || b.status == u"COMPLETED" || b.status == u"PARTIAL_FAILURE")) {
                // Example: a lost intent for c1/b7 is resolved as paid when b7 is now PROCESSING.
                // If b7 is still DRAFT nothing is resolved, and a repeat goes out as the same
                // payment.
                intents->resolve(intent, true);
                break;
            }
}
}  // namespace

// One MoneyWrite per batch, made at first use and kept for the life of the page, so that paying
// one batch does not block the button of another.
MoneyWrite& CompanyPayrollScreen::payWrite(const QString& batchId) {
    std::unique_ptr<MoneyWrite>& w = pays_[batchId];
    if (!w) {
        w = std::make_unique<MoneyWrite>();
        // Must come before setReconcile, whose capture reads the intents back from the write.
        w->useIntents(container_->read(moneyIntentsProvider));
        // The callback names the batch and not a button, since the button pressed may have been
        // replaced by the time the payment ends.
        w->setOnBusyChanged([this, batchId] { syncBusy(batchId); });
        // A lost answer: the batches are read again before Pay now can be pressed again; a
        // batch found paying or paid was paid.
        w->setReconcile([c = container_, intents = w->intents(), company = companyId_.value_or(QString())] {
            return payrollPayReconcile(c, intents, company);
        });
    }
    return *w;
}

// The path from the button. Check again goes straight to payNow(), so the tests here are repeated
// there.
void CompanyPayrollScreen::pay(const PayrollBatch& batch) {
    if (!companyId_ || payBusy(batch.id)) return;
    runMoneyStep(payNow(this, window(), container_, batch), QStringLiteral("payroll payment"));
}

// Static, with everything passed by value: the coroutine keeps its own copy of the batch and goes
// on when the page is deleted during the wait. Each use of the page after the await needs a fresh
// test of self.
QCoro::Task<> CompanyPayrollScreen::payNow(QPointer<CompanyPayrollScreen> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                           PayrollBatch batch) {
    // Reached from the button and from Check again. Repeating the busy test stops a second payment
    // of the batch while the first is still running.
    if (!self || !self->companyId_ || self->payBusy(batch.id)) co_return;
    const di::LiveContainer live(c);
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    const QString id = batch.id;
    self->payWrite(id).setNewPaymentWords(&companyNewPaymentWords);
    // The key comes from the MoneyWrite and goes to the server with the batch id. The lambda holds
    // the repository and the id by copy, so it does not need the page.
    auto run = self->payWrite(id).run<bool>(self->payIntent(batch), [repo, id](QString key) { return moneyWriteCompleted(repo->process(id, key)); });
    MoneyWriteResult<bool> r = co_await std::move(run);
    // The row is given every outcome, silent ones included, before the early return below. The
    // retry it receives repeats this same coroutine for the same batch.
    if (self)
        self->payLost(id).after(self->payWrite(id), r, [self, c, batch] { return payNow(self, self ? self->window() : nullptr, c, batch); });
    if (r.silent) co_return;
    QWidget* where = payrollSaidIn(self, window);
    // Providers are invalidated even when there is no widget left to show a message in, because
    // the payment changed the data either way. A failure is shown as a snack, except when the
    // person cancelled the exit prompt.
    if (r.done()) {
        live.invalidate(payrollBatchesProvider);
        live.invalidate(payrollSummaryProvider);
        live.invalidate(payrollEmployeesProvider);
        live.invalidate(companyBalancesProvider);
        if (where)
            showAppSnack(where, tr2(QStringLiteral("صُرف الكشف. ينتظر كلّ موظف تأكيد استلامه."),
                                    QStringLiteral("Payroll paid. Each employee now confirms receipt.")));
    } else if (!where || r.unknown()) {
        // A lost answer is told on the batch's row, with "Check again".
    } else if (!moneyExitPromptCancelled(r.error)) {
        showAppSnack(where, payrollFailureText(r.error, "payroll payment"));
    }
}

// Starts the approval and decides where the keyboard goes meanwhile. After a success the row
// offers Pay now, so that button is named as the target in advance.
void CompanyPayrollScreen::approve(const PayrollBatch& batch) {
    if (approveBusy(batch.id)) return;
    // Recorded before syncBusy() runs and removed in runApprove() on success and on failure alike,
    // so a refused approval can be tried again.
    approving_.insert(batch.id);
    // Disabled while it holds the keyboard, the button would pass it on to the workspace's
    // bottom bar, which the next Space leaves the page by.
    if (QWidget* at = QApplication::focusWidget(); at && at->objectName() == QStringLiteral("payrollApprove_") + batch.id) {
        keyboardTo_ = QStringLiteral("payrollPay_") + batch.id;
        setProperty("marksOwnFocus", true);
        // The page holds the focus during the call. This has to happen before syncBusy() disables
        // the button.
        setFocus(Qt::OtherFocusReason);
    }
    syncBusy(batch.id);
    auto t = runApprove(this, window(), container_, batch.id);
    Q_UNUSED(t);
}

// The outcome is kept in an exception pointer, so that success and failure share the clean-up and
// the message below.
QCoro::Task<> CompanyPayrollScreen::runApprove(QPointer<CompanyPayrollScreen> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                               QString batchId) {
    const di::LiveContainer live(c);
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto task = repo->approve(batchId);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->approving_.erase(batchId);
        // The button is enabled again before keyboardToShown() looks for it, as that function
        // skips disabled widgets. In the other order a refused approval would leave the keyboard
        // on the page.
        self->syncBusy(batchId);
        // Refused, the batch still asks for approval: the keyboard goes back to its button.
        if (failure && !self->keyboardTo_.isEmpty()) self->keyboardTo_ = QStringLiteral("payrollApprove_") + batchId;
        self->keyboardToShown();
    }
    if (!failure) {
        // Rereading the batches is what turns the approval row into a payable one. The keyboard
        // waiting for Pay now gets there in the rebuild that follows.
        live.invalidate(payrollBatchesProvider);
        live.invalidate(payrollSummaryProvider);
        live.invalidate(payrollEmployeesProvider);
        live.invalidate(companyBalancesProvider);
    }
    QWidget* where = payrollSaidIn(self, window);
    if (!where) co_return;
    showAppSnack(where, failure ? payrollFailureText(failure, "payroll approval")
                                : tr2(QStringLiteral("تمّت موافقتك. يمكن صرف الكشف الآن."), QStringLiteral("Approved. The payroll can be paid now.")));
}

void CompanyPayrollScreen::openInviteSheet() {
    if (!companyId_) return;
    di::ProviderContainer* c = container_;
    const QString company = *companyId_;
    openPayrollSheet<PayrollInviteSheet>(this, [c, company] { return new PayrollInviteSheet(*c, company); });
}

// Takes the employees from the copy made by the last rebuild. With one ACTIVE, one PAUSED and one
// TERMINATED link, the sheet gets a single amount field.
void CompanyPayrollScreen::openBatchSheet() {
    if (!companyId_) return;
    std::vector<PayrollEmployee> linked;
    for (const PayrollEmployee& e : employees_)
        if (e.status == u"ACTIVE") linked.push_back(e);
    if (linked.empty()) {
        showAppSnack(this, tr2(QStringLiteral("لا موظف مربوط بعد. ينتظر الكشف موافقة موظف واحد على الأقل."),
                               QStringLiteral("No linked employee yet. At least one employee must accept first.")));
        return;
    }
    di::ProviderContainer* c = container_;
    const QString company = *companyId_;
    // The sheet works on this snapshot: a link that changes while it is open does not add or
    // remove a field.
    openPayrollSheet<PayrollBatchSheet>(this, [c, company, linked] { return new PayrollBatchSheet(*c, company, linked); });
}

void CompanyPayrollScreen::openEmployeeSheet(const PayrollEmployee& employee) {
    // The status is tested here too, so the rule does not depend on the tile having no tap action.
    if (!companyId_ || employee.status == u"TERMINATED") return;
    di::ProviderContainer* c = container_;
    const QString company = *companyId_;
    openPayrollSheet<PayrollEmployeeSheet>(this, [c, company, employee] { return new PayrollEmployeeSheet(*c, company, employee); });
}

// ---- Invite

PayrollInviteSheet::PayrollInviteSheet(di::ProviderContainer& c, QString companyId, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)) {
    setObjectName(QStringLiteral("payrollInviteSheet"));
    QVBoxLayout* l = payrollSheetColumn(this, tr2(QStringLiteral("أضف موظفًا"), QStringLiteral("Add an employee")));
    who_ = payrollField(l, tr2(QStringLiteral("هاتف الموظف أو رقم حسابه في CorvelPay"), QStringLiteral("Employee's phone or Corvel Pay account number")),
                        QStringLiteral("payrollInviteWho"));
    title_ = payrollField(l, tr2(QStringLiteral("الوظيفة (اختياري)"), QStringLiteral("Job title (optional)")), QStringLiteral("payrollInviteTitle"));
    send_ = companyActionButton(tr2(QStringLiteral("أرسل الدعوة"), QStringLiteral("Send the invitation")), QStringLiteral("send"),
                          QStringLiteral("payrollInviteSend"));
    send_->setMinimumHeight(44);
    styleAsGoldButton(send_);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    l->addWidget(send_);
    l->addStretch(1);
}

// The typed text is read as either an account or a phone number, and both optionals are passed on
// as payrollInviteeOf() filled them. Text it cannot read ends the call before anything is marked
// busy.
void PayrollInviteSheet::send() {
    if (busy_) return;
    const std::optional<PayrollInvitee> who = payrollInviteeOf(who_->text());
    if (!who) return;
    // Set before the coroutine starts, so a second press cannot send a second invitation during
    // the wait.
    busy_ = true;
    send_->setEnabled(false);
    auto t = runSend(this, window(), container_, companyId_, who->account, title_->text().trimmed(), who->phone);
    Q_UNUSED(t);
}

QCoro::Task<> PayrollInviteSheet::runSend(QPointer<PayrollInviteSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                          QString companyId, std::optional<QString> account, QString jobTitle, std::optional<QString> phone) {
    const di::LiveContainer live(c);
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto task = repo->invite(std::move(companyId), std::move(account), std::move(jobTitle), std::move(phone));
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // Released on both outcomes. After a failure the sheet stays open with the text still in
        // it, ready for another try.
        self->busy_ = false;
        self->send_->setEnabled(true);
    }
    if (!failure) live.invalidate(payrollEmployeesProvider);
    // The window comes first here, with the sheet as the fallback, because the sheet closes after
    // a success and would take the message with it.
    QWidget* where = payrollSaidIn(window, self);
    if (where)
        showAppSnack(where, failure ? payrollFailureText(failure, "payroll invitation")
                                    : tr2(QStringLiteral("أُرسلت الدعوة. يوافق الموظف عليها من «رواتبي» في تطبيقه."),
                                          QStringLiteral("Invitation sent. The employee accepts it from My salaries in his app.")));
    // Emitted last, since it closes the overlay that holds this sheet.
    if (!failure && self) Q_EMIT self->finished();
}

// ---- Batch

PayrollBatchSheet::PayrollBatchSheet(di::ProviderContainer& c, QString companyId, const std::vector<PayrollEmployee>& linked, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)), write_([this] { return key_.take(); }) {
    setObjectName(QStringLiteral("payrollBatchSheet"));
    // Shares the app's kept intents with this write, so a payroll whose answer was lost can be
    // recognised when the same one is sent again.
    write_.useIntents(c.read(moneyIntentsProvider));
    QVBoxLayout* l = payrollSheetColumn(this, tr2(QStringLiteral("كشف رواتب جديد"), QStringLiteral("New payroll")));
    name_ = payrollField(l, tr2(QStringLiteral("اسم الكشف (مثل: راتب أكتوبر)"), QStringLiteral("Payroll name (e.g. October salary)")),
                         QStringLiteral("payrollBatchRef"));
    const QString amountWord = tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP"));
    amounts_.reserve(linked.size());
    for (const PayrollEmployee& e : linked) {
        auto* amount = new PayrollAmountField(payrollPersonName(e.displayName, e.publicAccountId) + QStringLiteral(" · ") + amountWord);
        amount->setObjectName(QStringLiteral("payrollAmount_") + e.employeeId);
        l->addWidget(amount);
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The employee id is kept beside its field, so create() does not have to recover it from
        // the object name or rely on the order of the linked list.
        amounts_.emplace_back(e.employeeId, amount);
    }
    create_ = companyActionButton(tr2(QStringLiteral("أنشئ الكشف"), QStringLiteral("Create the payroll")), QStringLiteral("playlist_add_check"),
                            QStringLiteral("payrollBatchCreate"));
    create_->setMinimumHeight(44);
    styleAsGoldButton(create_);
    connect(create_, &QPushButton::clicked, this, [this] { create(); });
    l->addWidget(create_);
    l->addStretch(1);
    write_.setOnBusyChanged([this] { create_->setEnabled(!write_.busy()); });
}

// Reads all the fields and has payrollBatchDraftOf() turn them into a draft. Without a usable
// draft nothing is sent and the sheet stays as it was typed.
void PayrollBatchSheet::create() {
    if (write_.busy()) return;
    std::vector<std::pair<QString, QString>> typed;
    typed.reserve(amounts_.size());
    for (const auto& [employeeId, field] : amounts_) typed.emplace_back(employeeId, field->text());
    const std::optional<PayrollBatchDraft> draft = payrollBatchDraftOf(name_->text(), typed);
    if (!draft) {
        showAppSnack(this, tr2(QStringLiteral("اكتب اسم الكشف ومبلغًا لموظف واحد على الأقل"),
                               QStringLiteral("Enter a payroll name and an amount for at least one employee")));
        return;
    }
    qint64 total = 0;
    // Total and detail identify this payroll. October salary with 150000 for e1 and 200000 for e2
    // gives a total of 350000 and the detail October salary|e1=150000|e2=200000. The detail keeps
    // apart two payrolls that have the same total but a different split.
    QString detail = draft->reference;
    for (const auto& [employeeId, minor] : draft->amounts) {
        total += minor;
        detail += u'|' + employeeId + u'=' + QString::number(minor);
    }
    std::shared_ptr<PayrollRepository> repo = container_->read(payrollRepositoryProvider);
    const QString company = companyId_;
    write_.setNewPaymentWords(&companyNewPaymentWords);
    // The request works on copies of the company and the draft, so it can finish after the sheet
    // has closed, and edits made meanwhile do not change what is sent.
    auto run = write_.run<PayrollBatchCreated>({QStringLiteral("payroll-batch"), company, QString::number(total), detail},
                                               [repo, company, d = *draft](QString key) {
                                                   return repo->createBatch(company, d.amounts, key, d.reference);
                                               });
    auto t = finishCreate(this, window(), container_, std::move(run));
    Q_UNUSED(t);
}

// Waits for the running write and tells its outcome. The task is moved in, so the coroutine owns
// it and does not need the sheet to stay alive.
QCoro::Task<> PayrollBatchSheet::finishCreate(QPointer<PayrollBatchSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                              QCoro::Task<MoneyWriteResult<PayrollBatchCreated>> run) {
    const di::LiveContainer live(c);
    MoneyWriteResult<PayrollBatchCreated> r = co_await std::move(run);
    if (r.silent) co_return;
    if (r.done()) live.invalidate(payrollBatchesProvider);
    // A success is told in the window because the sheet is about to close. Anything else is told
    // in the sheet, where the typed amounts are still at hand.
    QWidget* where = r.done() ? payrollSaidIn(window, self) : payrollSaidIn(self, window);
    if (where) {
        if (r.done()) {
            // A result without a value counts as not needing a second approval, which gives the
            // ordinary message.
            const bool dual = r.value && r.value->needsDual;
            showAppSnack(where, dual ? tr2(QStringLiteral("يحتاج موافقة زميل (مبلغ كبير)"), QStringLiteral("Needs a colleague's approval (large amount)"))
                                     : tr2(QStringLiteral("أُنشئ الكشف. اضغط «اصرف الآن» لدفعه من الخزينة."),
                                           QStringLiteral("Payroll created. Press Pay now to pay it from the treasury.")));
        } else if (r.unknown()) {
            showAppSnack(where, moneyOutcomeUnknownText());
        } else {
            showAppSnack(where, payrollFailureText(r.error, "payroll batch creation"));
        }
    }
    // An unknown outcome does not close the sheet: the same payroll can be sent again from it,
    // with the same intent as long as the fields are unchanged.
    if (r.done() && self) Q_EMIT self->finished();
}

// ---- Employee

PayrollEmployeeSheet::PayrollEmployeeSheet(di::ProviderContainer& c, QString companyId, PayrollEmployee employee, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)), employee_(std::move(employee)) {
    setObjectName(QStringLiteral("payrollEmployeeSheet"));
    QVBoxLayout* l = payrollSheetColumn(this, tr2(QStringLiteral("إدارة الموظف"), QStringLiteral("Manage employee")) + QStringLiteral(" · ") +
                                                  payrollPersonName(employee_.displayName, employee_.publicAccountId));
    reason_ = payrollField(l, tr2(QStringLiteral("السبب"), QStringLiteral("Reason")), QStringLiteral("payrollReason"));
    // Adds one action button and records it for setBusy(). The click handler copies the action,
    // because this helper and its parameters are gone once the constructor returns.
    const auto add = [this, l](PayrollLinkAction a, const QString& text, const QString& name) {
        QPushButton* b = companyActionButton(text, {}, name);
        connect(b, &QPushButton::clicked, this, [this, a] { run(a); });
        l->addWidget(b);
        buttons_.push_back(b);
        return b;
    };
    // The status chooses the actions: ACTIVE offers pause and end, PAUSED offers resume and end,
    // and another status offers only end.
    if (employee_.status == u"ACTIVE")
        add(PayrollLinkAction::pause, tr2(QStringLiteral("أوقف رواتبه مؤقتًا"), QStringLiteral("Pause his salaries")), QStringLiteral("payrollPauseBtn"));
    if (employee_.status == u"PAUSED")
        add(PayrollLinkAction::resume, tr2(QStringLiteral("استأنف رواتبه"), QStringLiteral("Resume his salaries")), QStringLiteral("payrollResumeBtn"));
    QPushButton* end = add(PayrollLinkAction::terminate, tr2(QStringLiteral("أنهِ ارتباطه بالشركة"), QStringLiteral("End his link to the company")),
                           QStringLiteral("payrollTerminateBtn"));
    end->setFlat(true);
    end->setStyleSheet(QStringLiteral("color: #E5575B;"));
    l->addStretch(1);
}

// The flag stops run() and the buttons show it. All of them are disabled together, so pausing and
// ending the same link cannot be sent at once.
void PayrollEmployeeSheet::setBusy(bool on) {
    busy_ = on;
    for (QPushButton* b : buttons_) b->setEnabled(!on);
}

// A button press leaves force at its default. It is passed as true from runAction(), after the
// person has confirmed the return of unreceived salaries.
void PayrollEmployeeSheet::run(PayrollLinkAction action, bool force) {
    if (busy_) return;
    // Trimmed before the test, so a reason made of spaces counts as empty.
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty()) {
        showAppSnack(this, tr2(QStringLiteral("اكتب السبب أولًا."), QStringLiteral("Write the reason first.")));
        return;
    }
    setBusy(true);
    auto t = runAction(this, window(), container_, companyId_, employee_.linkId, action, force, reason);
    Q_UNUSED(t);
}

QCoro::Task<> PayrollEmployeeSheet::runAction(QPointer<PayrollEmployeeSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                              QString companyId, QString linkId, PayrollLinkAction action, bool force, QString reason) {
    const di::LiveContainer live(c);
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    // The failure is carried out of the catch block because the confirmation further down has to
    // be awaited, and C++ does not allow co_await inside a handler.
    std::exception_ptr failure;
    try {
        auto task = repo->setEmployeeState(companyId, linkId, action, force, reason);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // On success the sheet stays busy until it closes, so no further action can be started on a
    // link that has just changed.
    if (!failure) {
        live.invalidate(payrollEmployeesProvider);
        live.invalidate(payrollSummaryProvider);
        live.invalidate(companyBalancesProvider);
        // The window is preferred for the message, as the sheet goes away right after it.
        if (QWidget* where = payrollSaidIn(window, self)) {
            QString said;
            switch (action) {
                case PayrollLinkAction::pause: said = tr2(QStringLiteral("أُوقفت رواتبه مؤقتًا."), QStringLiteral("His salaries are paused.")); break;
                case PayrollLinkAction::resume: said = tr2(QStringLiteral("استؤنفت رواتبه."), QStringLiteral("His salaries are resumed.")); break;
                case PayrollLinkAction::terminate: said = tr2(QStringLiteral("أُنهي ارتباطه بالشركة."), QStringLiteral("His link to the company ended.")); break;
            }
            showAppSnack(where, said);
        }
        if (self) Q_EMIT self->finished();
        co_return;
    }
    // The sheet was closed during the call: the failure is still told in the window if there is
    // one, but the confirmation below is not offered.
    if (!self) {
        if (window) showAppSnack(window, payrollFailureText(failure, "payroll link change"));
        co_return;
    }
    // Has to come before the confirmation, since run() returns at once while the sheet is busy and
    // the forced attempt would be dropped.
    self->setBusy(false);
    // Ending a link with salaries not yet received asks first: they go back to the treasury.
    if (companyErrorCodeOf(failure) == u"EMPLOYEE_HAS_PENDING_HOLDS" && action == PayrollLinkAction::terminate && !force) {
        // Reached only on an attempt without force. The forced one skips this branch, so a second
        // refusal is shown as an error and does not ask again.
        AppConfirmDialogOptions o;
        o.title = tr2(QStringLiteral("له رواتب لم يستلمها بعد"), QStringLiteral("He has salaries not yet received"));
        o.message = tr2(QStringLiteral("إنهاء الارتباط الآن يعيد رواتبه التي لم يستلمها إلى خزينة الشركة. هل تتابع؟"),
                        QStringLiteral("Ending the link now returns the salaries he hasn't received to the company treasury. Continue?"));
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.confirmLabel = tr2(QStringLiteral("أنهِ وأعِد المال للخزينة"), QStringLiteral("End and return the money"));
        o.confirmColor = QColor(0xE5, 0x57, 0x5B);
        auto ask = showAppConfirmDialog(self, o);
        const bool yes = co_await std::move(ask);
        // The sheet may have gone while the dialog was open, so self is tested again after the
        // answer. run() rereads the reason field, and if it is empty by now the person is asked
        // for it.
        if (yes && self) self->run(PayrollLinkAction::terminate, true);
        co_return;
    }
    showAppSnack(self, payrollFailureText(failure, "payroll link change"));
}
