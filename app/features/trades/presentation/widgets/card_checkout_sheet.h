#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/features/trades/presentation/controllers/card_checkout_waiter.h"

class QLabel;
class QPushButton;
class ModalOverlay;

namespace platform {
class AppLifecycle;
}

// The sheet over the deal page while a card payment completes in the browser. It polls
// through its waiter and checks again whenever the application comes back to the front.
class CardCheckoutWaitingSheet : public QWidget {
    Q_OBJECT
public:
    CardCheckoutWaitingSheet(CardCheckoutWaiter* waiter, std::shared_ptr<platform::AppLifecycle> lifecycle,
                             QWidget* parent = nullptr);
    CardCheckoutWaiter* waiter() const { return waiter_; }

Q_SIGNALS:
    // confirmed: the deal is funded; otherwise closed by the user or ended with `message`.
    void closed(bool confirmed, const QString& message);

private:
    void render();

    CardCheckoutWaiter* waiter_;
    std::shared_ptr<platform::AppLifecycle> lifecycle_;
    QLabel* title_;
    QLabel* body_;
    QPushButton* check_;
};

// Shows the sheet as a bottom sheet that neither a tap beside it nor Escape closes. True
// when the payment was confirmed; a deal that ended meanwhile shows why and gives false.
QCoro::Task<bool> showCardCheckoutWaitingSheet(QWidget* context, QString tradeId, std::shared_ptr<TradeRepository> trades,
                                               std::shared_ptr<platform::AppLifecycle> lifecycle);
