/*
 * Shows a signed-in person the companies inviting them to be linked and the salary amounts waiting
 * to be received, with a button on each. Two providers feed the page, and a change in either one
 * rebuilds its content from scratch. Button state therefore lives outside the widgets, in claims_
 * for receiving and accepting_ for invitations, and both rebuild and syncBusy read it. A press
 * starts a static coroutine that holds guarded pointers, because the page may be closed before the
 * answer comes. On success the coroutine invalidates both providers, and the refreshed data
 * redraws the page.
 */
#include "app/features/company/presentation/payroll/my_salaries_screen.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/core/money/display_formats.h"

#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/payroll/payroll_batch_screen.h"
#include "app/features/company/presentation/payroll/payroll_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"


// Builds the fixed frame once; later changes touch just what sits in slot_. The slot is created
// before the bindings because their callback, rebuild, writes into it. The stretch added after the
// slot keeps short content at the top of the page.
MySalariesScreen::MySalariesScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("mySalariesScreen"));
    QScrollArea* page = workspace_ui::scrollPage(&column_);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(12);
    slot_ = new QVBoxLayout;
    slot_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(slot_);
    column_->addStretch(1);

    frameCompanyScreen(this, c, {tr2(QStringLiteral("رواتبي"), QStringLiteral("My salaries")), page, QString(), QStringLiteral("mySalariesRefresh"),
                                 [this] {
                                     container_->invalidate(myPayrollInvitationsProvider);
                                     container_->invalidate(mySalaryHoldsProvider);
                                 }});

    di::bindTo<di::AsyncValue<std::vector<PayrollInvitation>>>(bindings_, c, myPayrollInvitationsProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::vector<SalaryHold>>>(bindings_, c, mySalaryHoldsProvider, [this](const auto&) { rebuild(); });
}

// Makes a whole new content widget from the providers' current values and swaps it for the one in
// slot_. Pointers to old buttons or rows must not be kept across this call, which is why syncBusy
// looks buttons up by name.
void MySalariesScreen::rebuild() {
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    // Invitations that cannot be read are simply not shown.
    if (const auto* invitations = container_->read(myPayrollInvitationsProvider).valueOrNull())
        for (const PayrollInvitation& i : *invitations) l->addWidget(invitationPanel(i));
    l->addWidget(holdsPanel());
    workspace_ui::replaceIn(slot_, content_, content);
}

QWidget* MySalariesScreen::invitationPanel(const PayrollInvitation& invitation) {
    // A missing name and an empty one are treated alike, and both show a dash.
    const QString company = invitation.companyName && !invitation.companyName->isEmpty() ? *invitation.companyName : QStringLiteral("—");
    auto* panel = new DomainPanel(company + tr2(QStringLiteral(" تدعوك"), QStringLiteral(" invites you")));
    panel->setObjectName(QStringLiteral("payrollInvitation_") + invitation.invitationToken);
    panel->body()->addWidget(domain_look::text(
        tr2(QStringLiteral("وافق على الربط لتصلك رواتبك ومستحقّاتك من هذه الشركة عبر CorvelPay. لن يُسحب منك شيء."),
            QStringLiteral("Accept the link to receive your salary and dues from this company through Corvel Pay. Nothing is ever taken from you.")),
        13, 400, 4, domain_look::textSecondary()));
    QPushButton* b = companyActionButton(tr2(QStringLiteral("وافق على الربط"), QStringLiteral("Accept the link")), QStringLiteral("link"),
                                    QStringLiteral("payrollAccept_") + invitation.invitationToken);
    styleAsGoldButton(b);
    // Read from accepting_ at build time, so a rebuild during a running acceptance does not bring
    // back an enabled button.
    b->setEnabled(!accepting(invitation.invitationToken));
    // The token is copied into the handler, since the invitation reference is not ours to keep
    // after this method returns.
    connect(b, &QPushButton::clicked, this, [this, token = invitation.invitationToken] { accept(token); });
    panel->body()->addWidget(b);
    return panel;
}

// Picks one of three states. A readable value wins, even an empty list; the error text appears
// when there is no value but an error, and the spinner when there is neither.
QWidget* MySalariesScreen::holdsPanel() {
    auto* panel = new DomainPanel(tr2(QStringLiteral("بانتظار استلامك"), QStringLiteral("Waiting for you")));
    panel->setObjectName(QStringLiteral("payrollHolds"));
    const auto& value = container_->read(mySalaryHoldsProvider);
    if (const auto* holds = value.valueOrNull()) {
        if (holds->empty()) {
            AppText* none = domain_look::text(tr2(QStringLiteral("لا رواتب تنتظرك الآن."), QStringLiteral("Nothing waiting for you right now.")), 13, 400,
                                              2, domain_look::textSecondary());
            none->setObjectName(QStringLiteral("payrollHoldsEmpty"));
            panel->body()->addWidget(none);
        }
        for (const SalaryHold& h : *holds) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("payrollHold_") + h.holdId);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            line->setSpacing(8);
            QString label = h.companyName && !h.companyName->isEmpty() ? *h.companyName : QStringLiteral("—");
            // The reference is joined on when there is one: no company name and reference "A7"
            // gives "— · A7".
            if (h.reference && !h.reference->isEmpty()) label += QStringLiteral(" · ") + *h.reference;
            line->addWidget(domain_look::text(label, 13, 500, 2, domain_look::textMain()), 1);
            AppText* amount = domain_look::text(moneyLeftToRight(moneyFromMinor(h.amountMinor, QStringLiteral("EGP"))), 13, 700, 1, domain_look::textMain());
            // Keeps the amount's layout left to right when the page itself runs right to left in
            // Arabic.
            amount->setLayoutDirection(Qt::LeftToRight);
            line->addWidget(amount);
            QPushButton* b = companyActionButton(tr2(QStringLiteral("استلم"), QStringLiteral("Receive")), QStringLiteral("lock"),
                                            QStringLiteral("payrollClaim_") + h.holdId);
            styleAsGoldButton(b);
            b->setEnabled(!receiving(h.holdId));
            // The hold is captured by value, because the list it comes from belongs to the
            // provider and may be replaced before the press.
            connect(b, &QPushButton::clicked, this, [this, h] { receive(h); });
            line->addWidget(b);
            panel->body()->addWidget(row);
        }
    } else if (value.hasError()) {
        AppText* failed = domain_look::text(tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")), 13, 400, 2,
                                            domain_look::textSecondary());
        failed->setObjectName(QStringLiteral("payrollHoldsError"));
        panel->body()->addWidget(failed);
    } else {
        panel->body()->addWidget(centredSpinner(80, AppSpinner::Look{}));
    }
    return panel;
}

// A hold that was never pressed has no entry and counts as idle. find is used because operator[]
// would insert a null pointer, which the busy check would then dereference.
bool MySalariesScreen::receiving(const QString& holdId) const {
    auto it = claims_.find(holdId);
    return it != claims_.end() && it->second->busy();
}

// Updates the existing buttons in place instead of rebuilding. The id is what follows the prefix
// in the object name, so names and offsets must change together: "payrollClaim_" has 13
// characters, and "payrollClaim_h1" gives "h1".
void MySalariesScreen::syncBusy() {
    // Nothing has been built before the first rebuild, so there are no buttons to update.
    if (!content_) return;
    for (QPushButton* b : content_->findChildren<QPushButton*>()) {
        const QString name = b->objectName();
        if (name.startsWith(u"payrollClaim_")) b->setEnabled(!receiving(name.mid(13)));
        else if (name.startsWith(u"payrollAccept_")) b->setEnabled(!accepting(name.mid(14)));
    }
}

// Creates the hold's write on first use and returns the same object afterwards, so its busy state
// outlasts rebuilds. The map owns it through a pointer, and the reference stays valid while other
// holds are added.
MoneyWrite& MySalariesScreen::claimWrite(const QString& holdId) {
    std::unique_ptr<MoneyWrite>& w = claims_[holdId];
    if (!w) {
        // The claim's key is the hold's, so every press and retry of one hold is one claim.
        w = std::make_unique<MoneyWrite>([holdId] { return payrollClaimKey(holdId); });
        w->useIntents(container_->read(moneyIntentsProvider));
        w->setOnBusyChanged([this] { syncBusy(); });
        // Captures the container and not the page, as refreshing the holds needs nothing from the
        // widget.
        w->setReconcile([c = container_]() -> QCoro::Task<void> {
            c->invalidate(mySalaryHoldsProvider);
            co_return;
        });
    }
    return *w;
}

// Starts the claim and returns at once; the outcome is handled in finishReceive. A second press on
// a hold whose claim is running is dropped here, even if its button was still enabled.
void MySalariesScreen::receive(const SalaryHold& hold) {
    if (receiving(hold.holdId)) return;
    std::shared_ptr<PayrollRepository> repo = container_->read(payrollRepositoryProvider);
    const QString id = hold.holdId;
    claimWrite(id).setNewPaymentWords(&companyNewPaymentWords);
    // The lambda shares ownership of the repository, so it stays alive for the request if the page
    // goes away.
    auto run = claimWrite(id).run<bool>({QStringLiteral("payroll-claim"), id, hold.amountMinor, QString()},
                                        [repo, id](QString) { return moneyWriteCompleted(repo->claim(id)); });
    // window() is taken now, because it can no longer be asked for once the page has been
    // destroyed.
    auto t = finishReceive(this, window(), container_, id, std::move(run));
    Q_UNUSED(t);
}

QCoro::Task<> MySalariesScreen::finishReceive(QPointer<MySalariesScreen> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                              QString holdId, QCoro::Task<MoneyWriteResult<bool>> run) {
    const di::LiveContainer live(c);
    MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) co_return;
    // Worked out after the wait, since either widget may have gone meanwhile. Messages go to the
    // page if it survives, otherwise to its window.
    QWidget* where = self ? static_cast<QWidget*>(self) : window.data();
    if (r.done()) {
        live.invalidate(myPayrollInvitationsProvider);
        live.invalidate(mySalaryHoldsProvider);
        if (where) showAppSnack(where, tr2(QStringLiteral("أُضيف المبلغ إلى محفظتك"), QStringLiteral("Added to your wallet")));
        // The receipt opens only while this page is shown.
        if (self && self->isVisible()) {
            auto receipt = showPayrollReceipt(self.data(), c, holdId);
            co_await std::move(receipt);
        }
    } else if (!where) {
    } else if (r.unknown()) {
        showAppSnack(where, moneyOutcomeUnknownText());
    } else if (!moneyExitPromptCancelled(r.error)) {
        showAppSnack(where, payrollFailureText(r.error, "salary claim"));
    }
}

void MySalariesScreen::accept(const QString& invitationToken) {
    if (accepting(invitationToken)) return;
    // Marked before the request starts, so a second press returns at the check above.
    accepting_.insert(invitationToken);
    syncBusy();
    auto t = runAccept(this, window(), container_, invitationToken);
    Q_UNUSED(t);
}

QCoro::Task<> MySalariesScreen::runAccept(QPointer<MySalariesScreen> self, QPointer<QWidget> window, di::ProviderContainer* c, QString token) {
    const di::LiveContainer live(c);
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    // The exception is kept so that the clean-up below runs for success and failure alike, and the
    // message is chosen afterwards.
    std::exception_ptr failure;
    try {
        auto task = repo->accept(token);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // Released before the providers are invalidated, so a rebuild that follows does not draw
        // the button as still busy.
        self->accepting_.erase(token);
        self->syncBusy();
    }
    // A failed acceptance leaves the lists as they are, and the re-enabled button allows another
    // try.
    if (!failure) {
        live.invalidate(myPayrollInvitationsProvider);
        live.invalidate(mySalaryHoldsProvider);
    }
    QWidget* where = self ? static_cast<QWidget*>(self) : window.data();
    if (!where) co_return;
    showAppSnack(where, failure ? payrollFailureText(failure, "payroll invitation acceptance")
                                : tr2(QStringLiteral("رُبطت بالشركة. ستصلك رواتبها هنا."), QStringLiteral("Linked. Its salaries will arrive here.")));
}
