#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/money/money_write.h"
#include "app/features/trades/data/deal_seal_repository.h"

// One line of the contract's history: "• Version 2 · <date>", and " ⚠" for a tampered version.
QString sealVersionLine(int version, const QString& date, bool tampered);
// The same line as a reader hears it: the drawn mark gives way to " (altered)", said once.
QString sealVersionSpoken(int version, const QString& date, bool tampered);

// Sealing a deal's contract from its panel: the quote, the yes-or-no, the paid seal.
class DealSealFlow : public QObject {
    Q_OBJECT
public:
    struct Steps {
        std::function<QCoro::Task<SealQuote>(QString tradeId)> quote;
        std::function<QCoro::Task<DealSeal>(QString tradeId, QString key)> issue;
        std::function<QCoro::Task<bool>(QString feeText)> confirm;
        std::function<void(const QString&)> snack;
        // Reads the page again; after a lost answer the seal stays blocked until it has.
        std::function<QCoro::Task<void>()> reload;
        std::function<QString()> newKey;
        std::shared_ptr<MoneyIntents> intents;  // the session's: a page opened again finds the seal's key
    };
    DealSealFlow(QString tradeId, Steps steps, QObject* parent = nullptr);
    static Steps over(std::shared_ptr<DealSealRepository> repository, Steps steps);

    bool busy() const { return busy_; }
    // The key kept for a seal whose outcome is unknown; empty after a definite answer.
    QString key() const { return seal_.pendingKey(); }
    // Never fails: a refusal shows its text, anything else is reported and shows the
    // generic text.
    QCoro::Task<void> seal();

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);
    QString tradeId_;
    Steps steps_;
    bool busy_ = false;
    // One key per seal at this fee until a definite answer, so a repeated seal is recognised.
    MoneyWrite seal_;
};
