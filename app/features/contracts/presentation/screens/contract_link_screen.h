#pragma once

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/contracts/domain/contract.h"

class AppRouter;
class GoldCtaButton;
class QVBoxLayout;

// The page behind a contract's share link: shows the invitation and joins the contract.
class ContractLinkScreen : public QWidget {
    Q_OBJECT
public:
    ContractLinkScreen(di::ProviderContainer& container, QString token, QWidget* parent = nullptr);

    QCoro::Task<void> resolve();
    QCoro::Task<void> join();
    const std::optional<ContractInvite>& invite() const { return invite_; }
    const std::optional<QString>& errorText() const { return error_; }
    // The text of the message view, when one is shown.
    std::optional<QString> messageText() const;

private:
    void rebuild();
    void openContract(const QString& contractId);
    AppRouter* router() const;

    di::ProviderContainer& container_;
    QString token_;
    std::optional<ContractInvite> invite_;
    std::optional<QString> error_;
    bool joining_ = false;
    QVBoxLayout* body_;
};

QWidget* buildContractLinkScreen(di::ProviderContainer& container, const QString& token);
