#pragma once

// The company's dual approvals (decide or carry out a colleague's request) and its audit log,
// both on one list frame. Each card has its own busy flag; approving and executing are money
// exits run through a money write per card, and an execution carries one key per confirmed action.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/company/domain/approvals_records.h"

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class AppText;
class ModalOverlay;

// The list frame both screens share: loading, failure with a retry, empty text, or one row per item.
class CompanyTreasuryList : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString targetKey;
        QString refreshName;
        std::function<void()> refresh;
    };
    CompanyTreasuryList(di::ProviderContainer& c, const Options& options, QWidget* parent = nullptr);
    // Shows the state: nullptr rows while loading (or a failure when `failed`), else the rows.
    void showLoading();
    void showFailure(const QString& text);
    void showRows(const std::vector<QWidget*>& rows, const QString& emptyText);

private:
    void replace(QWidget* next);
    Options options_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

// The reason dialog's content: the text, its error, "Not yet" and "Reject".
class RejectReasonForm : public QWidget {
    Q_OBJECT
public:
    explicit RejectReasonForm(ModalOverlay* overlay);
    void confirm();

private:
    ModalOverlay* overlay_;
    QPlainTextEdit* reason_;
    AppText* counter_;
    AppText* error_;
};

enum class ApprovalAction { approve, execute };

class CompanyApprovalsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyApprovalsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void approve(const QString& requestId);
    void execute(const QString& requestId);
    void reject(const QString& requestId);
    bool busy(const QString& requestId) const;

private:
    void rebuild();
    QWidget* card(const DualApprovalRequest& r, const std::optional<QString>& userId, const QDateTime& moment);
    MoneyWrite& writeFor(const QString& requestId, ApprovalAction action);
    void syncBusy(const QString& requestId);
    static QCoro::Task<> finishDecision(QPointer<CompanyApprovalsScreen> self, di::ProviderContainer* c, QCoro::Task<MoneyWriteResult<bool>> run,
                                        std::optional<QString> said);
    static QCoro::Task<> runReject(QPointer<CompanyApprovalsScreen> self, di::ProviderContainer* c, QString requestId);

    di::ProviderContainer* container_;
    CompanyTreasuryList* list_;
    std::map<std::pair<QString, int>, std::unique_ptr<MoneyWrite>> writes_;
    std::set<QString> rejecting_;
    di::Bindings bindings_{this};
};

class CompanyAuditScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyAuditScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void rebuild();
    di::ProviderContainer* container_;
    CompanyTreasuryList* list_;
    di::Bindings bindings_{this};
};
