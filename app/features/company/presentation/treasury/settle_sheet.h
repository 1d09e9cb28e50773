#pragma once

// The external withdrawal: an amount, the destination's kind and reference, a confirmation,
// then one request whose key is minted at the first confirmed attempt. The key belongs to the
// withdrawal (amount, destination), kept in the session's money intents until a definite answer,
// so the same withdrawal typed again, here or in a sheet opened later, carries it. A refusal that
// asks for a second signature offers a dual-approval request for the same withdrawal instead,
// keyed the same way.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/company/domain/treasury_records.h"
#include "app/features/company/domain/treasury_rules.h"

class AppText;
class ModalOverlay;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// The new-payment question of a company withdrawal (or its dual-approval request): the amount and
// the destination with its account, never the company's id.
QString companySettleNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);

class SettleSheet : public QWidget {
    Q_OBJECT
public:
    explicit SettleSheet(di::ProviderContainer& c, QWidget* parent = nullptr);

    // "Withdraw": checks, asks, then sends.
    void submit();
    // "Open a dual-approval request".
    void openDualApproval();
    void chooseDestination(const QString& type);

    const QString& destination() const { return destination_; }
    // The key kept for the withdrawal the fields name now; nothing when none.
    std::optional<QString> heldKey() const;
    bool busy() const { return write_.busy() || dualWrite_.busy(); }
    bool needsDualApproval() const { return needsDual_; }
    const std::optional<QString>& error() const { return error_; }
    // The request whose answer was lost, told in the sheet with "Check again".
    LostAnswer& lostAnswer() { return lost_; }
    // What the reload after a lost request saw in the approvals (told, never taken as the answer).
    void showSeen(std::optional<QString> seen);

    // The withdrawal and its dual-approval request as money intents: amount, destination, account.
    static MoneyIntent settleIntent(const QString& companyId, qint64 amountMinor, const QString& type, const QString& reference);
    static MoneyIntent dualIntent(const QString& companyId, qint64 amountMinor, const QString& type, const QString& reference);

private:
    void edited();
    void render();
    // The typed withdrawal when it passes the checks; otherwise the error is shown and nothing.
    std::optional<treasury::SettleRequestCheck> checkedInput();
    static QCoro::Task<> runSubmit(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId, treasury::SettleRequestCheck check);
    static QCoro::Task<> runWithdraw(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId, treasury::SettleRequestCheck check,
                                     QString type);
    static QCoro::Task<> runDual(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId, qint64 amountMinor, QString type,
                                 QString reference);

    di::ProviderContainer* container_;
    MoneyWrite write_;
    MoneyWrite dualWrite_;
    // What the next minted withdrawal key is made of (the key's own format names them).
    qint64 mintAmount_ = 0;
    QString mintReference_;
    QString destination_ = QStringLiteral("BANK_ACCOUNT");
    std::optional<SettlementRequested> requested_;
    std::optional<QString> error_;
    LostAnswer lost_;
    bool needsDual_ = false;
    bool dualOpened_ = false;
    bool asking_ = false;

    QWidget* form_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* reference_ = nullptr;
    std::map<QString, QPushButton*> chips_;
    AppText* errorText_ = nullptr;
    QPushButton* dual_ = nullptr;
    QPushButton* withdraw_ = nullptr;
    QWidget* requestedBody_ = nullptr;
    AppText* deadline_ = nullptr;
    QWidget* dualBody_ = nullptr;
};

ModalOverlay* showSettleSheet(QWidget* context, di::ProviderContainer& c);

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString companyNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
