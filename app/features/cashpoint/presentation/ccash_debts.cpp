/*
 * Shows the debts owed to the point and the sheets for recording a payment, reading one customer's
 * statement and adding a debt. The panel and the statement sheet are bound to providers and
 * rebuild their whole body on each value they receive. The two entry sheets check the typed
 * amount, write through the debts repository and then invalidate the providers the change affects,
 * which is how the bound views learn of it. Their submits are coroutines that may outlast the
 * sheet, so whatever is used after the wait is a local copy or is reached through a guarded
 * pointer.
 */
#include "app/features/cashpoint/presentation/ccash_debts.h"
#include "app/core/money/display_formats.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using namespace ccash;

namespace {

QString debtsStillOwedText() { return tr2(QStringLiteral("المتبقّي عليه"), QStringLiteral("Still owed")); }

// Reads minor units sent as text: " 12345 " gives 12345, while "", "12.5" or a number past 64 bits
// gives none. The settle sheet then skips both its prefilled amount and its upper limit, so none
// must not be confused with zero.
std::optional<qint64> debtsWhole(const QString& minor) {
    bool ok = false;
    const qint64 v = minor.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Keeps an amount in left-to-right order inside a right-to-left screen. Plain text format stops
// the label from reading the value as markup.
QLabel* debtsLtrValue(const QString& value, const QColor& color) {
    auto* l = new QLabel(moneyLeftToRight(value));
    l->setLayoutDirection(Qt::LeftToRight);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color:%1;font-weight:700;font-size:14px;background:transparent;border:none;").arg(color.name()));
    return l;
}

// Builds one card. `owner` is the context of the click connection and the widget the sheet opens
// over, so the click does nothing once the owner is gone. The container is held as a bare pointer
// and must outlive the card.
QWidget* debtRow(di::ProviderContainer* c, const CcashDebt& d, QWidget* owner) {
    const bool overdue = d.isOverdue();
    const QColor warn = QColor::fromRgba(ccash_ui::kWarning);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("debtRow_") + d.id);
    // An overdue debt changes three colours together: the border, the amount and the detail line.
    // The border is written with its alpha part in the style sheet, or the half transparency set
    // here would be lost.
    QColor border = overdue ? warn : domain_look::panelBorder();
    if (overdue) border.setAlphaF(0.5);
    // The rule is bound to the card's object name, so the labels and the button inside do not take
    // on the border.
    card->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                            .arg(card->objectName(), domain_look::panelFill().name(), border.name(QColor::HexArgb)));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 6);
    col->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(ccash_ui::text(displayNameOf(d.customerName, d.customerPhone), 14, 700), 1);
    top->addWidget(debtsLtrValue(moneyFromMinor(d.remainingMinor), overdue ? warn : domain_look::textMain()));
    col->addLayout(top);
    col->addWidget(ccash_ui::text(debtDetailLine(d), 12, 400, 2, overdue ? warn : domain_look::textSecondary()));
    auto* settle = new IconLabelButton(u"check", tr2(QStringLiteral("سجّل سدادًا"), QStringLiteral("Record a payment")));
    settle->setObjectName(QStringLiteral("settleDebt_") + d.id);
    settle->setFlat(true);
    // The debt is captured by value because the list it came from is replaced on the next reload.
    // Dropping the task does not stop the sheet: a QCoro coroutine starts at once and runs on
    // without its task object.
    QObject::connect(settle, &QPushButton::clicked, owner, [c, d, owner] {
        auto t = showSettleDebtSheet(owner, *c, d);
        Q_UNUSED(t);
    });
    col->addWidget(settle, 0, Qt::AlignLeading);
    return card;
}

QString debtsDisplayName(const CcashCustomer& c) { return displayNameOf(c.name, c.phone); }

}  // namespace

namespace ccash {

// The name wins, then the phone, then a general word. Only a missing value falls through; an empty
// string counts as present and is returned.
QString displayNameOf(const std::optional<QString>& name, const std::optional<QString>& phone) {
    if (name) return *name;
    if (phone) return *phone;
    return tr2(QStringLiteral("عميل"), QStringLiteral("Customer"));
}

// The original amount always comes first. The paid part appears for PARTIAL debts only, and the
// due day only when there is one, so an unpaid debt without a due date is a single part with no
// separator.
QString debtDetailLine(const CcashDebt& d) {
    QStringList parts{tr2(QStringLiteral("من "), QStringLiteral("of ")) + moneyInTextFromMinor(d.originalMinor)};
    if (d.isPartial()) parts << tr2(QStringLiteral("سدّد "), QStringLiteral("paid ")) + moneyInTextFromMinor(d.paidMinor);
    if (d.dueDate) parts << tr2(QStringLiteral("صالح حتى "), QStringLiteral("Valid until ")) + datePart(*d.dueDate);
    return parts.join(QStringLiteral(" · "));
}

}  // namespace ccash

// --- The panel ---

CcashDebtsPanel::CcashDebtsPanel(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashDebtsPanel"));
    // The layout must exist before the binding below, since `present` puts its widget into it.
    slot_ = new QVBoxLayout(this);
    slot_->setContentsMargins(0, 0, 0, 0);
    di::bindTo<di::AsyncValue<std::vector<CcashDebt>>>(bindings_, c, ccashDebtsProvider,
                                                       [this](const di::AsyncValue<std::vector<CcashDebt>>& v) { present(v); });
}

// Draws the list only for settled data. Loading and failure both collapse to an 8 pixel spacer,
// and that includes a reload that still carries the old list, so no row can be pressed while its
// figures are being fetched again.
void CcashDebtsPanel::present(const di::AsyncValue<std::vector<CcashDebt>>& v) {
    QWidget* next = nullptr;
    if (v.hasData() && !v.isLoading() && !v.hasError()) {
        auto* panel = new DomainPanel(tr2(QStringLiteral("الآجل"), QStringLiteral("Credit book")));
        if (v.data()->empty())
            panel->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("لا أحد عليه شيء الآن."), QStringLiteral("Nobody owes you right now.")), 13, 400, 2,
                                                    domain_look::textMuted()));
        panel->body()->setSpacing(8);
        // The panel, not the card, is passed as owner: cards are replaced with each new value,
        // while the panel stays.
        for (const CcashDebt& d : *v.data()) panel->body()->addWidget(debtRow(container_, d, this));
        next = panel;
    } else {
        next = new QWidget;
        next->setFixedHeight(8);
    }
    workspace_ui::replaceIn(slot_, body_, next);
}

// --- Settle ---

CcashSettleSheet::CcashSettleSheet(di::ProviderContainer& c, CcashDebt debt, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), debt_(std::move(debt)), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashSettleSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    // `sheetBody` hands back the inner column through `col`; the content goes there, and `outer`
    // holds just the body itself.
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("سجّل سدادًا"), QStringLiteral("Record a payment")), 18, 800));
    col->addWidget(new DomainStatRow(debtsStillOwedText(), moneyFromMinor(debt_.remainingMinor)));
    amount_ = ccash_ui::field(col, tr2(QStringLiteral("كم قبضتَ منه؟"), QStringLiteral("How much did you take?")), QStringLiteral("settleAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Offers full repayment as the default. 12345 is written as "123.45", without separators, and
    // `toMinor` reads that back as 12345, so submitting it untouched passes the limit check. A
    // zero or unreadable remainder leaves the field empty.
    if (const std::optional<qint64> remaining = debtsWhole(debt_.remainingMinor); remaining && *remaining > 0)
        amount_->setText(poundsText(*remaining));
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("هذا تسجيلٌ في دفترك أنّك قبضتَ منه: لا يحوّل CorvelPay شيئًا ولا يخصم من أحد."),
                                      QStringLiteral("This records in your book that you took the money: Corvel transfers nothing and charges nobody.")),
                                  12, 400, 3, domain_look::textMuted()));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("سجّله"), QStringLiteral("Record it")));
    submit_->setObjectName(QStringLiteral("submitSettle"));
    col->addWidget(submit_);
    // Must come last, as it gives the button its click action and needs `submit_` to exist.
    refresh();
}

// Passes the current `busy_` to the button along with its action, so it has to be called after
// every change of that flag. The guarded pointer covers a click that arrives after the sheet is
// gone.
void CcashSettleSheet::refresh() {
    QPointer<CcashSettleSheet> self = this;
    ccash_ui::setBusy(submit_, busy_, [self] {
        if (!self) return;
        auto t = self->submit();
        Q_UNUSED(t);
    });
}

QCoro::Task<> CcashSettleSheet::submit() {
    // Nothing suspends between this test and setting the flag, so a second click during the save
    // finds it set and cannot record the payment twice.
    if (busy_) co_return;
    const std::optional<qint64> amount = toMinor(amount_->text());
    // `toMinor` accepts zero, so the lower bound is set here: "0.00" is refused, "0.01" passes as
    // 1 and "1,234.5" becomes 123450.
    if (!amount || *amount < 1) {
        ccash_ui::setError(error_, ccash_ui::invalidAmountText());
        co_return;
    }
    // Paying exactly the remainder is allowed. With 12345 left, "123.45" passes and "123.46" is
    // refused. If the remainder cannot be read, this check is skipped and the repository call
    // decides.
    if (const std::optional<qint64> remaining = debtsWhole(debt_.remainingMinor); remaining && *amount > *remaining) {
        ccash_ui::setError(error_, tr2(QStringLiteral("هذا أكثر من المتبقّي عليه."), QStringLiteral("That is more than is still owed.")));
        co_return;
    }
    // Taken before the wait because the sheet may be closed while the save runs. From then on
    // members are reached through `self` only, and the debt's customer id comes from the copy.
    QPointer<CcashSettleSheet> self = this;
    const di::LiveContainer c(container_);
    const CcashDebt debt = debt_;
    // The flag is set before `refresh`, which reads it.
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    refresh();
    // The local shared pointer keeps the repository alive for the whole wait.
    std::shared_ptr<CcashDebtsRepository> repo = c.get()->read(ccashDebtsRepositoryProvider);
    try {
        auto t = repo->settleDebt(debt.id, *amount);
        co_await std::move(t);
    } catch (...) {
        // On failure the sheet stays open with the typed amount, ready for another try. Returning
        // here also leaves the providers alone, as no payment is known to be recorded.
        if (self) {
            self->busy_ = false;
            self->refresh();
            ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
        }
        co_return;
    }
    // Runs even when the sheet is already gone, because the payment was recorded all the same. A
    // settlement touches the debts, the customers, the book with its summary, and the statement of
    // this one customer.
    c.invalidate(ccashDebtsProvider, ccashCustomersProvider, ccashBookProvider, ccashBookSummaryProvider, customerStatementProvider(debt.customerId));
    if (self && self->overlay_) self->overlay_->close(QVariant(true));
}

// --- Statement ---

CcashStatementSheet::CcashStatementSheet(di::ProviderContainer& c, CcashCustomer customer, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), customer_(std::move(customer)), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashStatementSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(debtsDisplayName(customer_), 18, 800));
    auto* add = new IconLabelButton(u"add", tr2(QStringLiteral("دَين جديد"), QStringLiteral("New debt")));
    add->setObjectName(QStringLiteral("newDebtForCustomer"));
    add->setMinimumHeight(44);
    styleAsGoldButton(add);
    connect(add, &QPushButton::clicked, this, [this] {
        // The window, container and customer are copied first, since closing the overlay may
        // destroy this sheet. Nothing after the close reads a member, and the new sheet opens over
        // the window rather than over this widget.
        QWidget* host = window();
        di::ProviderContainer* cp = container_;
        const CcashCustomer who = customer_;
        if (overlay_) overlay_->close(QVariant(false));
        auto t = showNewDebtSheet(host, *cp, who);
        Q_UNUSED(t);
    });
    col->addWidget(add, 0, Qt::AlignLeading);
    slot_ = new QVBoxLayout;
    col->addLayout(slot_);
    // Bound to this customer's id, so invalidating that id's statement after a payment refreshes
    // this sheet alone, not the statements of others.
    di::bindTo<di::AsyncValue<CustomerStatement>>(bindings_, c, customerStatementProvider(customer_.id),
                                                  [this](const di::AsyncValue<CustomerStatement>& v) { present(v); });
}

// Three outcomes: the statement, an error line, or a 60 pixel spacer while loading. Unlike the
// debts panel, a failure is told to the user here.
void CcashStatementSheet::present(const di::AsyncValue<CustomerStatement>& v) {
    QWidget* next = nullptr;
    if (v.hasData() && !v.isLoading() && !v.hasError()) {
        const CustomerStatement& s = *v.data();
        next = new QWidget;
        auto* col = new QVBoxLayout(next);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        // Each total is shown only when the reply carried it; a missing one is left out rather
        // than shown as zero.
        if (s.outstandingMinor)
            col->addWidget(new DomainStatRow(debtsStillOwedText(), moneyFromMinor(s.outstandingMinor), QColor::fromRgba(ccash_ui::kWarning)));
        if (s.paidMinor)
            col->addWidget(new DomainStatRow(tr2(QStringLiteral("المسدَّد"), QStringLiteral("Paid")), moneyFromMinor(s.paidMinor),
                                             QColor::fromRgba(ccash_ui::kSuccess)));
        col->addSpacing(8);
        if (s.lines.empty()) {
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("لا حركات مع هذا العميل بعد."), QStringLiteral("No activity with this customer yet.")), 13, 400,
                                          2, domain_look::textMuted()));
        } else {
            auto* list = new CcashTileList({});
            list->setObjectName(QStringLiteral("ccashStatementLines"));
            std::vector<CcashTileRow> rows;
            int i = 0;
            for (const CustomerStatementLine& l : s.lines) {
                // The title is the kind, else the description, else a dash. The description goes
                // below only when the kind has taken the title, so a line with no kind does not
                // show the same words twice.
                QStringList below;
                if (l.at) below << datePart(*l.at);
                if (l.kindLabel && l.description) below << *l.description;
                rows.push_back({QStringLiteral("statementLine_%1").arg(i++), l.kindLabel.value_or(l.description.value_or(QStringLiteral("—"))),
                                below.join(QStringLiteral(" · ")), moneyFromMinor(l.amountMinor), QStringLiteral("receipt_long"), std::nullopt,
                                false});
            }
            // Up to six rows set the height, 76 pixels each: two rows give 152, ten give 456. It
            // has to be worked out before the next line moves `rows` away.
            list->setFixedHeight(int(std::min<std::size_t>(rows.size(), 6) * 76));
            list->setRows(std::move(rows));
            col->addWidget(list);
        }
    } else if (v.hasError() && !v.isLoading()) {
        next = ccash_ui::text(ccash_ui::loadFailedText(), 13, 400, 2, domain_look::textMuted());
        next->setObjectName(QStringLiteral("ccashStatementError"));
    } else {
        next = new QWidget;
        next->setFixedHeight(60);
    }
    workspace_ui::replaceIn(slot_, body_, next);
}

// --- New debt ---

CcashNewDebtSheet::CcashNewDebtSheet(di::ProviderContainer& c, CcashCustomer customer, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), customer_(std::move(customer)), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashNewDebtSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("دَين جديد"), QStringLiteral("New debt")), 18, 800));
    col->addWidget(ccash_ui::text(debtsDisplayName(customer_), 14, 400, 1, domain_look::textSecondary()));
    amount_ = ccash_ui::field(col, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("debtAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    description_ = ccash_ui::field(col, tr2(QStringLiteral("ما هي؟"), QStringLiteral("What is it for?")), QStringLiteral("debtDescription"));
    // The missing shift has its own line in the warning colour, apart from `error_`, because it
    // asks the user for a different step than a failed save does.
    notice_ = ccash_ui::errorLine(QColor::fromRgba(ccash_ui::kWarning));
    notice_->setObjectName(QStringLiteral("debtNoShiftNotice"));
    notice_->setStyleSheet(notice_->styleSheet() + QStringLiteral("font-weight:700;"));
    col->addWidget(notice_);
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral(u"\u200FCorvelPay يسجّل الدَّين ويذكّر به، ولا يحصّله ولا يضمنه — الدَّين بينك وبين عميلك."),
                                      QStringLiteral("Corvel records the debt and can remind, but does not collect it and does not guarantee it — the debt is "
                                                     "between you and your customer.")),
                                  12, 400, 3, domain_look::textMuted()));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("سجّل الدَّين"), QStringLiteral("Record the debt")));
    submit_->setObjectName(QStringLiteral("submitDebt"));
    col->addWidget(submit_);
    refresh();
}

// Called once by the constructor and again whenever `busy_` changes, so the button's state follows
// the flag.
void CcashNewDebtSheet::refresh() {
    QPointer<CcashNewDebtSheet> self = this;
    ccash_ui::setBusy(submit_, busy_, [self] {
        if (!self) return;
        auto t = self->submit();
        Q_UNUSED(t);
    });
}

QCoro::Task<> CcashNewDebtSheet::submit() {
    if (busy_) co_return;
    // Only a lower limit applies, as a new debt has no remainder to compare with. The description
    // may be left empty.
    const std::optional<qint64> amount = toMinor(amount_->text());
    if (!amount || *amount < 1) {
        ccash_ui::setError(error_, ccash_ui::invalidAmountText());
        co_return;
    }
    QPointer<CcashNewDebtSheet> self = this;
    const di::LiveContainer c(container_);
    // Read and trimmed before the wait. A description of spaces alone becomes empty and is sent as
    // none, not as an empty text.
    const QString description = description_->text().trimmed();
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    // Both lines are cleared, or a notice from an earlier try would stay beside the new result.
    ccash_ui::setError(notice_, std::nullopt);
    refresh();
    std::shared_ptr<CcashDebtsRepository> repo = c.get()->read(ccashDebtsRepositoryProvider);
    // The handlers only note what went wrong; the screen is updated once, after the try block, for
    // both kinds of failure.
    bool noShift = false;
    try {
        auto t = repo->createDebt(customer_.id, description.isEmpty() ? std::nullopt : std::optional<QString>(description), *amount);
        co_await std::move(t);
        // Outside the `self` check, so the lists are refreshed even if the user closed the sheet
        // during the save.
        c.invalidate(ccashDebtsProvider, ccashCustomersProvider);
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    } catch (const NoOpenShiftException&) {
        noShift = true;
    } catch (...) {
    }
    // Success has already returned, so only failures get here. With the sheet gone there is
    // nowhere to show a message, and the members must not be touched.
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
    if (noShift)
        ccash_ui::setError(self->notice_, tr2(QStringLiteral("افتح وردية أوّلًا — الدَّين يُسجَّل داخل وردية."),
                                              QStringLiteral("Open a shift first — a debt is recorded inside one.")));
    else
        ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
}

// --- Openers ---

QCoro::Task<void> showSettleDebtSheet(QWidget* context, di::ProviderContainer& c, CcashDebt debt) {
    // The builder captures a pointer to the container and its own copy of the debt, not references
    // to this function's parameters.
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container, debt](ModalOverlay* sheet) -> QWidget* {
        return new CcashSettleSheet(*container, debt, sheet);
    });
    // The task ends with the overlay's result, whose value is dropped; the submit has already
    // invalidated what needs reloading.
    co_await ModalOverlay::result(overlay);
}

QCoro::Task<void> showCustomerStatementSheet(QWidget* context, di::ProviderContainer& c, CcashCustomer customer) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container, customer](ModalOverlay* sheet) -> QWidget* {
        return new CcashStatementSheet(*container, customer, sheet);
    });
    // The statement can grow long, so this sheet gets its own height limit.
    if (overlay) overlay->setMaxHeightFraction(0.85);
    co_await ModalOverlay::result(overlay);
}

QCoro::Task<void> showNewDebtSheet(QWidget* context, di::ProviderContainer& c, CcashCustomer customer) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container, customer](ModalOverlay* sheet) -> QWidget* {
        return new CcashNewDebtSheet(*container, customer, sheet);
    });
    co_await ModalOverlay::result(overlay);
}
