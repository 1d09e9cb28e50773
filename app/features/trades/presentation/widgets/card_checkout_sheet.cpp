/*
 * Shows a waiting sheet while a card payment is completed in the browser and turns its end into a
 * single bool for the caller. A waiter does the polling; the sheet draws the waiter's state
 * whenever it changes and emits closed once the waiter is done or the user gives up. The coroutine
 * at the end opens the sheet, packs that signal into a two-item list, and unpacks it after the
 * await to decide between success, silence and a message.
 */
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/platform/app_lifecycle.h"

CardCheckoutWaitingSheet::CardCheckoutWaitingSheet(CardCheckoutWaiter* waiter, std::shared_ptr<platform::AppLifecycle> lifecycle,
                                                   QWidget* parent)
    : QWidget(parent), waiter_(waiter), lifecycle_(std::move(lifecycle)) {
    setObjectName(QStringLiteral("cardCheckoutWaitingSheet"));
    // The sheet takes ownership, so the waiter ends together with it. The caller must not delete
    // the waiter or keep it beyond the sheet.
    waiter_->setParent(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 20, 24, 24);
    col->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* spinner = new QProgressBar;
    // An empty range makes the progress bar run as a busy indicator, since the wait has no known
    // length.
    spinner->setRange(0, 0);
    spinner->setFixedSize(18, 18);
    spinner->setTextVisible(false);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("cardCheckoutTitle"));
    title_->setWordWrap(true);
    QFont f = title_->font();
    f.setBold(true);
    title_->setFont(f);
    head->addWidget(spinner);
    head->addWidget(title_, 1);
    col->addLayout(head);
    body_ = new QLabel;
    body_->setObjectName(QStringLiteral("cardCheckoutBody"));
    body_->setWordWrap(true);
    col->addWidget(body_);
    check_ = new QPushButton;
    check_->setObjectName(QStringLiteral("cardCheckoutCheck"));
    check_->setMinimumHeight(44);
    col->addWidget(check_);
    auto* close = new QPushButton(tr2(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    close->setObjectName(QStringLiteral("cardCheckoutClose"));
    close->setFlat(true);
    col->addWidget(close);

    // A press asks the waiter for a check at once; the button's new state comes back through the
    // changed signal, not from here.
    connect(check_, &QPushButton::clicked, waiter_, [w = waiter_] { w->poll(); });
    connect(close, &QPushButton::clicked, this, [this] {
        // Once the waiter has finished, its done signal carries the result. Emitting here as well
        // could report a confirmed payment as a plain close.
        if (waiter_->finished()) return;
        Q_EMIT closed(false, QString());
    });
    connect(waiter_, &CardCheckoutWaiter::changed, this, &CardCheckoutWaitingSheet::render);
    connect(waiter_, &CardCheckoutWaiter::done, this, [this](CardCheckoutWaiter::Outcome outcome, const QString& message) {
        Q_EMIT closed(outcome == CardCheckoutWaiter::Outcome::confirmed, message);
    });
    // The lifecycle may be null, and then only the waiter's own polling and the button remain. The
    // waiter is the receiver, so the connection ends when it is destroyed and the captured pointer
    // is not used after that.
    if (lifecycle_)
        connect(lifecycle_.get(), &platform::AppLifecycle::stateChanged, waiter_, [w = waiter_](platform::AppLifecycleState s) {
            if (s == platform::AppLifecycleState::resumed) w->resumed();
        });
    // The labels and the check button have no text until this first call, because changed has not
    // been emitted yet.
    render();
}

void CardCheckoutWaitingSheet::render() {
    // A timeout changes only the wording. The check button depends on checking() alone, so the
    // user can still ask again after it.
    const bool late = waiter_->timedOut();
    title_->setText(late ? tr2(QStringLiteral("لم يصلنا تأكيد الدفع بعد"), QStringLiteral("We haven't received payment confirmation yet"))
                         : tr2(QStringLiteral("بانتظار تأكيد الدفع…"), QStringLiteral("Waiting for payment confirmation…")));
    body_->setText(late ? tr2(QStringLiteral("إن أكملت الدفع فسيظهر حجز المبلغ خلال لحظات. يمكنك التحقق الآن، أو الإغلاق ومراجعة الصفقة لاحقًا."),
                              QStringLiteral("If you completed the payment, the hold will appear in moments. You can check now, or "
                                             "close and review the deal later."))
                        : tr2(QStringLiteral("أكمل الدفع في المتصفح ثم عُد إلى التطبيق. سنؤكد حجز المبلغ تلقائيًا بمجرد وصول الدفع."),
                              QStringLiteral("Complete the payment in the browser, then return to the app. We'll confirm the hold "
                                             "automatically as soon as the payment arrives.")));
    const bool checking = waiter_->checking();
    check_->setEnabled(!checking);
    check_->setText(checking ? tr2(QStringLiteral("جارٍ التحقق…"), QStringLiteral("Checking…"))
                             : tr2(QStringLiteral("تحقّقت من الدفع"), QStringLiteral("I've completed the payment")));
}

QCoro::Task<bool> showCardCheckoutWaitingSheet(QWidget* context, QString tradeId, std::shared_ptr<TradeRepository> trades,
                                               std::shared_ptr<platform::AppLifecycle> lifecycle) {
    // The page may be destroyed while the sheet is awaited, so it is followed through a QPointer
    // and tested before the message is shown on it.
    QPointer<QWidget> page(context);
    AppSheetBuilder build = [tradeId, trades, lifecycle](ModalOverlay* sheet) -> QWidget* {
        sheet->setDismissible(false);  // only the sheet's own buttons end the wait
        auto* waiter = new CardCheckoutWaiter(tradeId, trades);
        auto* content = new CardCheckoutWaitingSheet(waiter, lifecycle);
        QObject::connect(content, &CardCheckoutWaitingSheet::closed, sheet, [sheet](bool confirmed, const QString& message) {
            QVariantList v{confirmed, message};
            sheet->close(v);
        });
        return content;
    };
    auto task = showAppBottomSheet(context, std::move(build));
    const std::optional<QVariant> value = co_await std::move(task);
    // No value means the sheet went away without a result, which counts as not confirmed.
    if (!value) co_return false;
    const QVariantList v = value->toList();
    // The list is [confirmed, message]. The Close button gives [false, ""], so false is returned
    // with nothing shown; a deal that ended gives [false, reason], so the reason appears as a
    // snack; [true, ...] returns true and the message is not shown.
    const bool confirmed = !v.isEmpty() && v.at(0).toBool();
    const QString message = v.size() > 1 ? v.at(1).toString() : QString();
    if (!confirmed && !message.isEmpty() && page) showAppSnack(page, message);
    co_return confirmed;
}
