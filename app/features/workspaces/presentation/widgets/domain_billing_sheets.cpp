/*
 * Quotes and charges a domain's fee in one bottom sheet and creates a store in another. Both open
 * through the same helper, which gives the content a callback that closes the sheet with true; the
 * awaiting caller turns that result into a bool. Each content widget redraws from its own flags,
 * and its coroutines copy what they need before a wait, because the sheet can be gone when the
 * server answers. A completed payment refreshes the workspaces before it closes the sheet, while a
 * reported failure makes the sheet usable again and shows a message.
 */
#include "app/core/money/money_intents.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

QString billingPayFailedText() {
    return tr2(QStringLiteral("تعذّر إتمام الدفع. حاول مرة أخرى."), QStringLiteral("The payment could not be completed. Try again."));
}

QWidget* billingSpinner() {
    auto* bar = new QProgressBar;
    // A range of 0 to 0 puts QProgressBar in its busy mode, which shows activity without a
    // percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

ModalOverlay* billingOpenSheet(QWidget* context, std::function<QWidget*(std::function<void()> done)> build) {
    return openAppBottomSheet(
        context,
        [build](ModalOverlay* sheet) -> QWidget* {
            // A running payment holds a copy of the callback and can outlast the overlay, so the
            // overlay is tracked weakly and a late call does nothing.
            QPointer<ModalOverlay> s = sheet;
            return build([s] {
                if (s) s->close(QVariant(true));
            });
        },
        std::nullopt, std::nullopt);
}

// A sheet closed without a value counts as false, so dismissing it is never taken for a completed
// step.
QCoro::Task<bool> billingSheetResult(ModalOverlay* overlay) {
    const std::optional<QVariant> r = co_await ModalOverlay::result(overlay);
    co_return r && r->toBool();
}

// Re-reads what the server holds after a payment whose answer was lost.
QCoro::Task<void> billingReconcile(di::ProviderContainer* c, std::shared_ptr<DomainBillingRepository> repo) {
    // Taken before the first wait: a raw container pointer cannot tell whether its target still
    // exists, and this guard decides after the recheck whether `c` may be read again.
    const di::LiveContainer live(c);
    auto recheck = repo->recheckPending();
    co_await std::move(recheck);
    if (!live) co_return;
    auto refresh = c->read(workspaceControllerProvider.notifier)->refresh();
    co_await std::move(refresh);
}

}  // namespace

QString domainPaymentPriceText(const DomainQuote& q) {
    const QString price = moneyRun(q.priceText());
    return tr2(QStringLiteral("هذا المجال خارج حصّتك المجانية. الاشتراك ") + price + QStringLiteral(" جنيهًا شهريًّا، يُخصم من محفظتك."),
               QStringLiteral("This domain is outside your free allowance. The subscription is ") + price +
                   QStringLiteral(" EGP a month, charged from your wallet."));
}

// --- Payment ---

DomainPaymentSheet::DomainPaymentSheet(di::ProviderContainer& c, QString domainType, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), container_(&c), domainType_(std::move(domainType)), onDone_(std::move(onDone)), pay_(c.read(moneyIntentsProvider)) {
    setObjectName(QStringLiteral("domainPaymentSheet"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 24);
    column_->setSpacing(14);
    column_->addWidget(workspace_ui::text(tr2(QStringLiteral("تفعيل المجال"), QStringLiteral("Activate domain")), 18, 800, 1));
    // loading_ starts out true, so this first pass draws the spinner before the quote is asked
    // for.
    rebuild();
    // A QCoro task starts at once and runs on after its handle is dropped, so the constructor does
    // not wait; loadQuote() redraws the sheet when the answer comes.
    auto t = loadQuote();
    Q_UNUSED(t);
}

QCoro::Task<> DomainPaymentSheet::loadQuote() {
    QPointer<DomainPaymentSheet> self = this;
    std::shared_ptr<DomainBillingRepository> repo = container_->read(domainBillingRepositoryProvider);
    auto t = repo->quote(domainType_);
    std::optional<DomainQuote> q = co_await std::move(t);
    // The sheet may have been deleted during the wait, so no member is touched before this check.
    if (!self) co_return;
    // An empty answer is stored as it is: with loading_ off, rebuild() then shows the failure text
    // and offers no pay button.
    quote_ = q;
    loading_ = false;
    rebuild();
}

// Builds a new body for one of three states: waiting for the quote, no quote, or a quote with its
// button. Call it after changing loading_, quote_ or paying_, since the widgets do not follow
// those fields by themselves.
void DomainPaymentSheet::rebuild() {
    auto* next = new QWidget;
    auto* col = new QVBoxLayout(next);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    if (loading_) {
        col->addWidget(billingSpinner());
    } else if (!quote_) {
        AppText* t = workspace_ui::text(billingPayFailedText(), 14, 400, 3, domain_look::textSecondary());
        t->setObjectName(QStringLiteral("domainPayFailure"));
        col->addWidget(t);
    } else {
        AppText* t = workspace_ui::text(domainPaymentPriceText(*quote_), 14, 400, 4, domain_look::textSecondary());
        t->setObjectName(QStringLiteral("domainPayPrice"));
        col->addWidget(t);
        QPointer<DomainPaymentSheet> self = this;
        auto* b = new GoldCtaButton(tr2(QStringLiteral("ادفع وفعّل"), QStringLiteral("Pay and activate")),
                                    paying_ ? std::function<void()>() : std::function<void()>([self] {
                                        if (!self) return;
                                        auto t = self->pay();
                                        Q_UNUSED(t);
                                    }),
                                    paying_);
        b->setObjectName(QStringLiteral("domainPayConfirm"));
        b->setEnabled(!paying_);
        col->addWidget(b);
    }
    // pay() gets here from inside the click of a button that lives in the old body. Deleting that
    // body directly would destroy a widget whose handler is still running, so it is hidden now and
    // deleted later by the event loop.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = next;
    column_->addWidget(body_);
    workspace_ui::showWithParent(body_);
}

QCoro::Task<> DomainPaymentSheet::pay() {
    // A second call during a payment ends here. The quote has to exist because its price is read
    // below.
    if (paying_ || !quote_) co_return;
    // What is needed after the waits is copied into locals first; members are then reached only
    // through `self`, once it has been checked.
    QPointer<DomainPaymentSheet> self = this;
    di::ProviderContainer* c = container_;
    QPointer<QWidget> window = this->window();
    const QString type = domainType_;
    std::function<void()> done = onDone_;
    std::shared_ptr<DomainBillingRepository> repo = c->read(domainBillingRepositoryProvider);
    pay_.setReconcile([c, repo] { return billingReconcile(c, repo); });
    // Set before the request starts, so a further call is refused and the redrawn button is
    // disabled.
    paying_ = true;
    rebuild();
    // The fee as quoted: the same domain at another price is another payment.
    const QString price = QString::fromStdString(quote_->priceMinor.str());
    pay_.setNewPaymentWords(&domainFeeNewPaymentWords);
    // Step name, domain type and quoted price describe the payment, and the key handed to the
    // closure goes to the server with it. The closure holds the repository and the type by value,
    // so sending does not read the sheet's fields.
    auto run = pay_.run<bool>({QStringLiteral("domain_pay"), type, price, QString()}, [repo, type](QString key) -> QCoro::Task<bool> {
        return moneyWriteCompleted(repo->pay(type, key));
    });
    const di::LiveContainer live(c);
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) {
        // Nothing was sent and nothing needs saying: the sheet stays usable.
        if (self) {
            self->paying_ = false;
            self->rebuild();
        }
        co_return;
    }
    if (r.done() && live) {
        // The refresh is finished before the sheet closes, so a caller woken by the result does
        // not run ahead of it. paying_ stays true on this path, which keeps the button off until
        // the sheet is gone.
        auto refresh = c->read(workspaceControllerProvider.notifier)->refresh();
        co_await std::move(refresh);
        if (self && done) done();
        if (window) showAppSnack(window, tr2(QStringLiteral("تم الدفع وفُتح المجال."), QStringLiteral("Paid — the domain is open.")));
        co_return;
    }
    if (!self) co_return;
    self->paying_ = false;
    self->rebuild();
    QString message = billingPayFailedText();
    // When the answer was lost the fee may have been charged, so this text must not say that the
    // payment failed.
    if (r.unknown()) {
        message = moneyOutcomeUnknownText();
    } else {
        // The error comes as a stored exception, and rethrowing it is how its type is found.
        // Insufficient balance gets its own text; other failures, or no stored error, keep the
        // general one.
        try {
            if (r.error) std::rethrow_exception(r.error);
        } catch (const DomainBillingException& e) {
            if (e.failure() == DomainBillingFailure::insufficientBalance)
                message = tr2(QStringLiteral("رصيد محفظتك لا يكفي."), QStringLiteral("Your wallet balance is not enough."));
        } catch (...) {
        }
    }
    if (window) showAppSnack(window, message);
}

QCoro::Task<bool> showDomainPaymentSheet(QWidget* context, di::ProviderContainer& c, QString domainType) {
    // The builder keeps this pointer and the sheet uses it until it closes, so the container must
    // outlive the sheet.
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = billingOpenSheet(context, [container, domainType](std::function<void()> done) -> QWidget* {
        return new DomainPaymentSheet(*container, domainType, std::move(done));
    });
    auto t = billingSheetResult(overlay);
    co_return co_await std::move(t);
}

// --- Store set-up ---

StoreSetupSheet::StoreSetupSheet(di::ProviderContainer& c, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), container_(&c), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("storeSetupSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(12);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("أنشئ متجرك"), QStringLiteral("Create your store")), 18, 800, 1));
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("اكتب اسم متجرك لتبدأ. تستطيع تعديل بقيّة التفاصيل لاحقًا."),
                                          QStringLiteral("Enter your store name to start. You can fill in the rest later.")),
                                      14, 400, 3, domain_look::textSecondary()));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("merchantSetupNameField"));
    // refresh() writes the same limit into the counter's text, so the two numbers must change
    // together.
    name_->setMaxLength(60);
    name_->setPlaceholderText(tr2(QStringLiteral("اسم المتجر"), QStringLiteral("Store name")));
    name_->setAccessibleName(tr2(QStringLiteral("اسم المتجر"), QStringLiteral("Store name")));
    col->addWidget(name_);
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("merchantSetupCounter"));
    // Fixed left to right so that 5/60 keeps its order in the Arabic layout too.
    counter_->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(counter_, 0, Qt::AlignTrailing);
    QPointer<StoreSetupSheet> self = this;
    submit_ = new GoldCtaButton(tr2(QStringLiteral("إنشاء المتجر"), QStringLiteral("Create store")));
    submit_->setObjectName(QStringLiteral("merchantSetupSubmit"));
    col->addWidget(submit_);
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return does not go through the button, so the button's disabled state gives no protection
    // here and the condition is asked again.
    connect(name_, &QLineEdit::returnPressed, this, [self] {
        if (self && self->canSubmit()) {
            auto t = self->submit();
            Q_UNUSED(t);
        }
    });
    refresh();
    // Focus waits for a turn of the event loop, because the sheet is not yet in its overlay while
    // this constructor runs.
    QTimer::singleShot(0, name_, [f = QPointer<QLineEdit>(name_)] {
        if (f) f->setFocus();
    });
}

// Spaces at the ends do not count: " a " trims to one character and is refused, while "ab " trims
// to two and passes.
bool StoreSetupSheet::canSubmit() const { return !submitting_ && name_->text().trimmed().size() >= 2; }

void StoreSetupSheet::refresh() {
    // Counts the raw text, as the field's own limit does: " ab " shows 4/60 although submit()
    // sends only "ab".
    counter_->setText(QStringLiteral("%1/60").arg(name_->text().size()));
    QPointer<StoreSetupSheet> self = this;
    submit_->setAction(canSubmit() ? std::function<void()>([self] {
        if (!self) return;
        auto t = self->submit();
        Q_UNUSED(t);
    })
                                   : std::function<void()>());
    submit_->setLoading(submitting_);
    submit_->setEnabled(canSubmit());
}

QCoro::Task<> StoreSetupSheet::submit() {
    const QString name = name_->text().trimmed();
    // This method is public and can be called without the button, so it checks the length and the
    // running request itself.
    if (name.size() < 2 || submitting_) co_return;
    QPointer<StoreSetupSheet> self = this;
    di::ProviderContainer* c = container_;
    QPointer<QWidget> window = this->window();
    std::function<void()> done = onDone_;
    submitting_ = true;
    refresh();
    std::shared_ptr<DomainBillingRepository> repo = c->read(domainBillingRepositoryProvider);
    try {
        auto t = repo->createStore(name);
        co_await std::move(t);
    } catch (const StoreSetupException& e) {
        // If the sheet was dismissed meanwhile, the failure is not reported.
        if (!self) co_return;
        self->submitting_ = false;
        self->refresh();
        if (window)
            showAppSnack(window, e.failure() == StoreSetupFailure::nameTaken
                                     ? tr2(QStringLiteral("هذا الاسم مستخدم. جرّب اسمًا آخر."), QStringLiteral("That name is taken. Try another."))
                                     : tr2(QStringLiteral("تعذّر إنشاء المتجر. حاول مرة أخرى."), QStringLiteral("Could not create the store. Try again.")));
        co_return;
    }
    // The merchant's figures and book load again (a step the merchant feature fills).
    if (const MoneyViewStep& books = c->read(merchantBooksRefreshProvider)) books(*c);
    // submitting_ is left true after a success, so a second store cannot be sent while the sheet
    // closes.
    if (self && done) done();
    if (window) showAppSnack(window, tr2(QStringLiteral("تم إنشاء متجرك."), QStringLiteral("Your store is ready.")));
}

QCoro::Task<bool> showStoreSetupSheet(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = billingOpenSheet(context, [container](std::function<void()> done) -> QWidget* {
        return new StoreSetupSheet(*container, std::move(done));
    });
    auto t = billingSheetResult(overlay);
    co_return co_await std::move(t);
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString domainFeeNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // Only the intent's amount and the time go into the sentence; its other parts stay out of what
    // the user reads.
    return newPaymentStepWords(tr2(QStringLiteral("دفع سابق لرسوم النطاق"), QStringLiteral("An earlier payment of the domain fee")),
                               i.amount, at, tr2(QStringLiteral("هل تدفعها مرة أخرى؟"), QStringLiteral("Pay it again?")));
}
