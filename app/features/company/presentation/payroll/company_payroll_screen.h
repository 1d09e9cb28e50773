#pragma once

// The company's payroll page: the summary, the employees linked to its payroll and the
// batches with their state; invite an employee, manage one link, create a batch, approve one
// that waits for a second member and pay one from the treasury (a money write with its key
// and busy flag per batch).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/company/data/payroll_repository.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CompanyPayrollScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyPayrollScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    static QString batchStatus(const QString& status);

    void pay(const PayrollBatch& batch);
    void approve(const PayrollBatch& batch);
    bool payBusy(const QString& batchId) const;
    bool approveBusy(const QString& batchId) const { return approving_.count(batchId) > 0; }
    void openInviteSheet();
    void openBatchSheet();
    void openEmployeeSheet(const PayrollEmployee& employee);

private:
    void rebuild();
    QWidget* summaryPanel();
    QWidget* employeesPanel();
    QWidget* batchesPanel();
    QWidget* batchRow(const PayrollBatch& batch);
    void syncBusy(const QString& batchId);
    MoneyIntent payIntent(const PayrollBatch& batch) const;
    MoneyWrite& payWrite(const QString& batchId);
    // The batch's payment whose answer was lost, told on its row with "Check again".
    LostAnswer& payLost(const QString& batchId);
    static QCoro::Task<> payNow(QPointer<CompanyPayrollScreen> self, QPointer<QWidget> window, di::ProviderContainer* c, PayrollBatch batch);
    static QCoro::Task<> runApprove(QPointer<CompanyPayrollScreen> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                    QString batchId);

    di::ProviderContainer* container_;
    std::optional<QString> companyId_;
    std::optional<QString> userId_;
    std::vector<PayrollEmployee> employees_;
    std::map<QString, std::unique_ptr<MoneyWrite>> pays_;
    std::map<QString, std::unique_ptr<LostAnswer>> lost_;
    std::set<QString> approving_;
    // The control the keyboard goes to once the page shows it (the batch's "Pay now" after its
    // approval); meanwhile the page holds the keyboard its busy button could not keep.
    QString keyboardTo_;
    void keyboardToShown();
    std::map<QString, PayrollBatch> shownBatches_;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* slot_ = nullptr;
    QWidget* content_ = nullptr;
    di::Bindings bindings_{this};
};

// Invite an employee by phone or account number, with an optional job title.
class PayrollInviteSheet : public QWidget {
    Q_OBJECT
public:
    PayrollInviteSheet(di::ProviderContainer& c, QString companyId, QWidget* parent = nullptr);
    void send();
    bool busy() const { return busy_; }

Q_SIGNALS:
    void finished();

private:
    static QCoro::Task<> runSend(QPointer<PayrollInviteSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                 QString companyId, std::optional<QString> account, QString jobTitle, std::optional<QString> phone);
    di::ProviderContainer* container_;
    QString companyId_;
    QLineEdit* who_;
    QLineEdit* title_;
    QPushButton* send_;
    bool busy_ = false;
};

// A new batch: its name and an amount per linked employee. One key per sheet, minted at the
// first valid attempt, so a create repeated after a lost reply is the same batch.
class PayrollBatchSheet : public QWidget {
    Q_OBJECT
public:
    PayrollBatchSheet(di::ProviderContainer& c, QString companyId, const std::vector<PayrollEmployee>& linked, QWidget* parent = nullptr);
    void create();
    bool busy() const { return write_.busy(); }

Q_SIGNALS:
    void finished();

private:
    static QCoro::Task<> finishCreate(QPointer<PayrollBatchSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                      QCoro::Task<MoneyWriteResult<PayrollBatchCreated>> run);
    di::ProviderContainer* container_;
    QString companyId_;
    QLineEdit* name_;
    std::vector<std::pair<QString, QLineEdit*>> amounts_;
    QPushButton* create_;
    PayrollSheetKey key_;
    MoneyWrite write_;
};

// One employee's link: pause, resume or end it, with a reason.
class PayrollEmployeeSheet : public QWidget {
    Q_OBJECT
public:
    PayrollEmployeeSheet(di::ProviderContainer& c, QString companyId, PayrollEmployee employee, QWidget* parent = nullptr);
    void run(PayrollLinkAction action, bool force = false);
    bool busy() const { return busy_; }

Q_SIGNALS:
    void finished();

private:
    void setBusy(bool on);
    static QCoro::Task<> runAction(QPointer<PayrollEmployeeSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                   QString companyId, QString linkId, PayrollLinkAction action, bool force, QString reason);
    di::ProviderContainer* container_;
    QString companyId_;
    PayrollEmployee employee_;
    QLineEdit* reason_;
    std::vector<QPushButton*> buttons_;
    bool busy_ = false;
};
