#pragma once

#include <QString>

#include <vector>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/domain/wallet_records.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"

// What the send flow needs of its screen. `mounted()` turns false once the screen is gone;
// every step that would touch the screen checks it first.
class MoneyIntents;
class WalletRepository;

class SendMoneyUi {
public:
    virtual ~SendMoneyUi() = default;
    virtual bool mounted() const = 0;
    // true: Continue, false: Cancel, nothing: closed from outside.
    virtual QCoro::Task<std::optional<bool>> confirmTransfer(QString phone, QString amountText,
                                                             std::optional<QString> savedName) = 0;
    virtual QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode) = 0;
    // Completes when the receipt is closed.
    virtual QCoro::Task<> showReceipt(WalletSendResult result) = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void invalidateWallet() = 0;
    // Pops the page when the router can.
    virtual void leave() = 0;
};

using SendMoneySleep = std::function<QCoro::Task<>(int ms)>;

struct SendMoneyDeps {
    std::shared_ptr<WalletAuthRepository> auth;
    std::shared_ptr<WalletSendRepository> send;
    SendMoneySleep sleep;                                         // the waits between attempts
    std::function<QString()> mintKey;                             // the transfer's idempotency key
    std::function<std::optional<QString>(const QString&)> savedName;  // the address book's name of a number
    std::shared_ptr<MoneyIntents> intents;                        // the session's: a page opened again finds the key
    std::shared_ptr<WalletRepository> wallet;                     // its movements give a hint after a lost answer
};

// A lost answer: the wallet's movements are read again, and an equal transfer there is a hint
// (`hint`), never the answer: the key stays until this transfer is sent under it again.
QCoro::Task<> sendMoneyReconcile(std::shared_ptr<WalletRepository> wallet, MoneyIntent intent, std::shared_ptr<std::optional<QString>> hint);
// "A transfer of EGP 200 to 010… at 14:03 is in your movements." for the newest equal transfer.
std::optional<QString> sendMoneyMovementHint(const std::vector<WalletTransactionDto>& rows, const MoneyIntent& intent);
// A recipient as the questions and hints name it: "010…".
QString sendMoneyShortPhone(const QString& target);

struct SendMoneyInput {
    TxRail rail = TxRail::internal;
    QString phone;
    QString amount;  // as typed
    QString note;
};

// One transfer: up to three attempts with the same key and authorization, on connection
// failures only (400 ms, then 800 ms apart); the third such failure is "outcome_unknown".
QCoro::Task<WalletSendResult> sendWithRetry(std::shared_ptr<WalletSendRepository> repository, WalletSendRequest request,
                                            SendMoneySleep sleep);

// The snack text of a refused transfer / of a refused PIN or authorization.
QString sendMoneyRefusalText(const QString& code);
QString sendMoneyAuthText(const WalletAuthException& e);

// Keeps one flow at a time: a second submit while one runs does nothing.
// The same-payment question of a transfer: "A transfer of 200.00 EGP to 010… at 14:05 may already
// have gone through. Is this the same transfer?"
QString sendMoneySameTransferText(const MoneyIntent& intent, const QDateTime& at);

class SendMoneyFlow : public std::enable_shared_from_this<SendMoneyFlow> {
public:
    SendMoneyFlow(SendMoneyDeps deps, std::shared_ptr<SendMoneyUi> ui)
        : deps_(std::move(deps)), ui_(std::move(ui)), transfer_(deps_.mintKey) {
        transfer_.useIntents(deps_.intents);
        transfer_.setSamePaymentWords(&sendMoneySameTransferText);
        if (deps_.wallet)
            transfer_.setReconcile([this, wallet = deps_.wallet, hint = hint_] {
                const std::optional<MoneyIntent> intent = transfer_.pendingIntent();
                return sendMoneyReconcile(wallet, intent.value_or(MoneyIntent{}), hint);
            });
    }
    bool sending() const { return sending_; }
    // The key kept for a transfer whose outcome is unknown; the same transfer sent again reuses it.
    QString pendingKey() const { return transfer_.pendingKey(); }
    std::function<void()> onSendingChanged;
    QCoro::Task<> submit(SendMoneyInput input);
    // The transfer whose answer was lost, told on the page: its "Check again" repeats it under
    // its kept key with a new authorization (the PIN again).
    LostAnswer& lostAnswer() { return lost_; }

private:
    static QCoro::Task<> run(std::shared_ptr<SendMoneyFlow> self, SendMoneyInput input, bool again);
    static QCoro::Task<> steps(std::shared_ptr<SendMoneyFlow> self, SendMoneyInput input, bool again);
    void setSending(bool on);
    SendMoneyDeps deps_;
    std::shared_ptr<SendMoneyUi> ui_;
    MoneyWrite transfer_;
    bool sending_ = false;
    LostAnswer lost_;
    std::shared_ptr<std::optional<QString>> hint_ = std::make_shared<std::optional<QString>>();
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString walletNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
