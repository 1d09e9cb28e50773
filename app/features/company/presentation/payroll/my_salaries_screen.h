#pragma once

// The employee's side of payroll, for any signed-in user: the companies that invite the user
// to their payroll (accept the link) and the salaries waiting to be received into the wallet
// (a money write keyed by the hold, with a busy flag per row), then the receipt.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <set>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/company/domain/payroll_records.h"

class QVBoxLayout;

class MySalariesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MySalariesScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void accept(const QString& invitationToken);
    void receive(const SalaryHold& hold);
    bool receiving(const QString& holdId) const;
    bool accepting(const QString& token) const { return accepting_.count(token) > 0; }

private:
    void rebuild();
    QWidget* invitationPanel(const PayrollInvitation& invitation);
    QWidget* holdsPanel();
    void syncBusy();
    MoneyWrite& claimWrite(const QString& holdId);
    static QCoro::Task<> runAccept(QPointer<MySalariesScreen> self, QPointer<QWidget> window, di::ProviderContainer* c, QString token);
    static QCoro::Task<> finishReceive(QPointer<MySalariesScreen> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                       QString holdId, QCoro::Task<MoneyWriteResult<bool>> run);

    di::ProviderContainer* container_;
    std::map<QString, std::unique_ptr<MoneyWrite>> claims_;
    std::set<QString> accepting_;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* slot_ = nullptr;
    QWidget* content_ = nullptr;
    di::Bindings bindings_{this};
};
