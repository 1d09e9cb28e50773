#pragma once

// The clip page's money actions without widgets: buying, offering and taking a counter price,
// each through its own money-write step (the key kept for its intent until a definite
// answer), with the invalidations callers rely on even when the page closed meanwhile.

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/creator_market/domain/creator_records.h"

namespace di {
class ProviderContainer;
}

// What the actions need of their page; a page that is gone is never called.
class ClipFlowUi {
public:
    virtual ~ClipFlowUi() = default;
    virtual void say(const QString& text) = 0;
    virtual QCoro::Task<void> payFailed(std::exception_ptr error, QString requiredMinor) = 0;
    virtual void busyChanged() = 0;
};

class ClipMoneyActions {
public:
    ClipMoneyActions(di::ProviderContainer& container, std::weak_ptr<ClipFlowUi> ui);
    ~ClipMoneyActions();

    // True while any of the three is running: their buttons are disabled.
    bool busy() const;
    // After the confirmation sheet said yes.
    QCoro::Task<void> buy(QString listingId, QString kind, QString priceMinor);
    QCoro::Task<void> offer(QString listingId, QString kind, qint64 amountMinor, QString note);
    QCoro::Task<void> acceptCounter(QString listingId, QString offerId, QString counterMinor);
    // The last write whose answer was lost: the page shows it with "Check again".
    bool hasLostAnswer() const;
    LostAnswer& lostAnswer();
    // Keys held for intents whose answer was lost (tests).
    QString pendingBuyKey() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
