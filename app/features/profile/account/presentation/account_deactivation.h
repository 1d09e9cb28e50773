#pragma once

// "Delete account": stops when a deletion is pending, offers the vault's files first, asks once
// more, sends the request and explains each refusal. And the staging tools card.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/auth/domain/account_profile.h"
#include "app/features/profile/common/account_feedback.h"

// What the flow says and asks, so the order of its steps is tested without dialogs.
class AccountDeactivationUi {
public:
    virtual ~AccountDeactivationUi() = default;
    virtual bool pageOpen() const = 0;
    virtual QCoro::Task<bool> confirm(AppConfirmDialogOptions options) = 0;
    virtual QCoro::Task<> info(QString title, QString message, AccountFeedbackTone tone, std::optional<QString> icon) = 0;
    virtual void snack(QString message, AccountFeedbackTone tone) = 0;
    virtual QCoro::Task<> exportVault() = 0;
};

// The two questions of the flow.
AppConfirmDialogOptions accountVaultOfferDialog();
AppConfirmDialogOptions accountDeleteConfirmDialog();

// The dialogs over `page`.
std::shared_ptr<AccountDeactivationUi> accountDeactivationWidgetUi(QWidget* page);

QCoro::Task<> runDeactivateAccountFlow(std::shared_ptr<AccountDeactivationUi> ui, di::ProviderContainer& container, AccountProfile profile);
QCoro::Task<> showDeactivateAccountFlow(QWidget* context, di::ProviderContainer& container, AccountProfile profile);

// Entries to screens production does not offer; takes no space in "prod".
class StagingToolsCard : public QWidget {
    Q_OBJECT
public:
    explicit StagingToolsCard(di::ProviderContainer& container, QWidget* parent = nullptr);
};
