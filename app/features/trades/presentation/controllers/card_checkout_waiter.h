#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/features/trades/data/trade_repository.h"

// The wait for a card payment made in the browser: polls the deal every 3 s for 150 s,
// again on every return to the application and on request. The deal being funded (or any
// later stage) ends the wait confirmed; a cancelled, expired or refunded deal ends it
// with the reason, instead of waiting for ever.
class CardCheckoutWaiter : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickSeconds = 3;
    static constexpr int kGiveUpSeconds = 150;

    enum class Outcome { confirmed, ended };

    // With `ownTimer` false nothing ticks by itself; tests call tick().
    CardCheckoutWaiter(QString tradeId, std::shared_ptr<TradeRepository> repository, bool ownTimer = true,
                       QObject* parent = nullptr);

    bool checking() const { return checking_; }
    bool timedOut() const { return timedOut_; }
    int elapsedSeconds() const { return elapsedSeconds_; }
    bool finished() const { return finished_; }
    int polls() const { return polls_; }

    // One timer period passed.
    void tick();
    // The application came back to the foreground.
    void resumed();
    QCoro::Task<void> poll();

    static bool isFundedOrLater(TradeStatus status);
    // The message for a deal that can no longer be paid; nothing for other statuses.
    static std::optional<QString> endedMessage(TradeStatus status);

Q_SIGNALS:
    void changed();
    void done(CardCheckoutWaiter::Outcome outcome, const QString& message);

private:
    void finish(Outcome outcome, const QString& message);

    QString tradeId_;
    std::shared_ptr<TradeRepository> repository_;
    QTimer* timer_ = nullptr;
    bool checking_ = false;
    bool timedOut_ = false;
    bool finished_ = false;
    int elapsedSeconds_ = 0;
    int polls_ = 0;
};
