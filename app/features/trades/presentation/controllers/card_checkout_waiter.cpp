/*
 * Asks the repository for the deal's status until the payment is seen or the deal can no longer be
 * paid. Timer ticks, returns to the application and direct calls all lead to poll(), which lets
 * one request run at a time. A final status goes through finish(), which emits done() once;
 * changed() reports the progress in between.
 */
#include "app/features/trades/presentation/controllers/card_checkout_waiter.h"

#include "app/core/l10n/runtime_localizations.h"

CardCheckoutWaiter::CardCheckoutWaiter(QString tradeId, std::shared_ptr<TradeRepository> repository, bool ownTimer,
                                       QObject* parent)
    : QObject(parent), tradeId_(std::move(tradeId)), repository_(std::move(repository)) {
    if (ownTimer) {
        timer_ = new QTimer(this);
        timer_->setInterval(kTickSeconds * 1000);
        connect(timer_, &QTimer::timeout, this, &CardCheckoutWaiter::tick);
        timer_->start();
    }
}

bool CardCheckoutWaiter::isFundedOrLater(TradeStatus s) {
    // A disputed deal counts as paid too. Statuses not listed, including the ended ones, give
    // false and go on to endedMessage().
    switch (s) {
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::active:
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted:
    case TradeStatus::buyerConfirmed:
    case TradeStatus::disputed:
    case TradeStatus::completed: return true;
    default: return false;
    }
}

std::optional<QString> CardCheckoutWaiter::endedMessage(TradeStatus s) {
    switch (s) {
    case TradeStatus::cancelled: return tr2(QStringLiteral("أُلغيت الصفقة، فلم يُحجز أيّ مبلغ"), QStringLiteral("The deal was cancelled, so nothing was held"));
    case TradeStatus::expired: return tr2(QStringLiteral("انتهت مهلة الصفقة، فلم يُحجز أيّ مبلغ"), QStringLiteral("The deal has expired, so nothing was held"));
    case TradeStatus::refunded: return tr2(QStringLiteral("رُدّ مبلغ هذه الصفقة"), QStringLiteral("The amount of this deal was refunded"));
    default: return std::nullopt;
    }
}

void CardCheckoutWaiter::tick() {
    if (finished_ || timedOut_) return;
    elapsedSeconds_ += kTickSeconds;
    // Ticks at 3 to 147 seconds poll, 49 in all; the 50th reaches 150 and gives up without
    // polling.
    if (elapsedSeconds_ < kGiveUpSeconds) {
        poll();
        return;
    }
    if (timer_) timer_->stop();
    timedOut_ = true;
    Q_EMIT changed();
}

// poll() does not look at timedOut_, so a payment seen after the time ran out can still finish the
// wait.
void CardCheckoutWaiter::resumed() { poll(); }

void CardCheckoutWaiter::finish(Outcome outcome, const QString& message) {
    if (finished_) return;
    finished_ = true;
    if (timer_) timer_->stop();
    Q_EMIT done(outcome, message);
}

QCoro::Task<void> CardCheckoutWaiter::poll() {
    if (checking_ || finished_) co_return;
    QPointer<CardCheckoutWaiter> self(this);
    checking_ = true;
    ++polls_;
    Q_EMIT changed();
    // The local copy keeps the repository alive during the await even if this object is deleted
    // meanwhile.
    std::shared_ptr<TradeRepository> repository = repository_;
    std::optional<TradeStatus> status;
    try {
        auto task = repository->fetchTrade(tradeId_);
        status = (co_await std::move(task)).status;
    } catch (...) {
        // The next tick or return to the application tries again.
    }
    // The object may have been deleted during the await, so no member may be touched before this
    // test.
    if (!self) co_return;
    checking_ = false;
    Q_EMIT changed();
    if (!status) co_return;
    if (isFundedOrLater(*status)) finish(Outcome::confirmed, QString());
    else if (auto message = endedMessage(*status)) finish(Outcome::ended, *message);
}
