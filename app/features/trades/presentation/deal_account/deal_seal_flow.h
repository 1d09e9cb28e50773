#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/features/trades/data/deal_seal_repository.h"

// Sealing a deal's contract from its panel: the quote, the yes-or-no, the paid seal.
class DealSealFlow : public QObject {
    Q_OBJECT
public:
    struct Steps {
        std::function<QCoro::Task<SealQuote>(QString tradeId)> quote;
        std::function<QCoro::Task<DealSeal>(QString tradeId, QString key)> issue;
        std::function<QCoro::Task<bool>(QString feeText)> confirm;
        std::function<void(const QString&)> snack;
        std::function<void()> reload;
        std::function<QString()> newKey;
    };
    DealSealFlow(QString tradeId, Steps steps, QObject* parent = nullptr);
    static Steps over(std::shared_ptr<DealSealRepository> repository, Steps steps);

    bool busy() const { return busy_; }
    const QString& key() const { return key_; }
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
    // One key for every attempt from this panel, so a repeated seal is recognised.
    QString key_;
};
