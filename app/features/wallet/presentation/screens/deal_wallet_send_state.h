#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"

// What the send sheet's state needs of its sheet.
class DealWalletSendSheetUi {
public:
    virtual ~DealWalletSendSheetUi() = default;
    virtual bool isOpen() const = 0;
    virtual void stateChanged() = 0;
    virtual void closeSheet() = 0;
    virtual void showMessage(const QString& text) = 0;
    // Reloads the quote provider and the wallet snapshot.
    virtual void reloadMoneyViews() = 0;
};

// The typed amount in minor units: "," removed, trimmed, at most two decimals.
std::optional<qint64> dealWalletTypedMinor(const QString& text);

// The send sheet's state: the typed amount, the quote shown, the error, busy and the
// pending quote. Only the answer to the latest change is applied; Confirm waits for it.
class DealWalletSendState : public std::enable_shared_from_this<DealWalletSendState> {
public:
    DealWalletSendState(std::shared_ptr<DealWalletSendRepository> repository, DealWalletSendQuote initial,
                        std::function<QString()> mintKey, std::shared_ptr<DealWalletSendSheetUi> ui);

    const DealWalletSendQuote& quote() const { return q_; }
    const std::optional<QString>& error() const { return error_; }
    bool busy() const { return send_.busy(); }
    bool quotePending() const { return pending_; }
    bool canConfirm() const { return !busy() && !pending_ && !error_ && dealWalletTypedMinor(text_).has_value(); }
    const QString& text() const { return text_; }
    // The key of the send under way or last unresolved; empty when none.
    QString idempotencyKey() const { return send_.pendingKey(); }

    // A change of the amount field; asks for a quote of the new amount at once.
    QCoro::Task<> requote(QString text);
    QCoro::Task<> send();
    // The send whose answer was lost, told in the sheet: "Check again" sends it once more under
    // its kept key (the money-exit prompt asks for a new authorization).
    LostAnswer& lostAnswer() { return lost_; }
    // The session's money intents: a sheet opened again finds the send's kept key and busy state.
    void useIntents(std::shared_ptr<MoneyIntents> intents) { send_.useIntents(std::move(intents)); }

private:
    static QCoro::Task<> askQuote(std::shared_ptr<DealWalletSendState> self, int ticket, qint64 typed);
    static QCoro::Task<> doSend(std::shared_ptr<DealWalletSendState> self, qint64 typed);
    static QCoro::Task<> rereadQuote(std::weak_ptr<DealWalletSendState> weak, qint64 typed);
    void changed();

    std::shared_ptr<DealWalletSendRepository> repository_;
    DealWalletSendQuote q_;
    std::function<QString()> mintKey_;
    std::shared_ptr<DealWalletSendSheetUi> ui_;
    QString text_;
    std::optional<QString> error_;
    bool pending_ = false;
    int counter_ = 0;
    MoneyWrite send_;
    LostAnswer lost_;
};

QString dealWalletSendTexts_nothingSent();
QString dealWalletSendTexts_outcomeUnknown();
