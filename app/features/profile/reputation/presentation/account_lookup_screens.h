#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/core/di/provider_scope.h"
#include "app/features/profile/reputation/data/account_lookup_repository.h"
#include "app/features/profile/reputation/data/public_trust_record.h"

class GoldCtaButton;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// "Find an account": type a number, search, open the result's public profile.
class FindAccountScreen : public QWidget {
    Q_OBJECT
public:
    explicit FindAccountScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~FindAccountScreen() override;
    QLineEdit* field() const { return field_; }
    void submit();
    const AccountLookupState& state() const { return controller_->state(); }

private:
    void render(const AccountLookupState& s);
    di::ProviderContainer& container_;
    std::shared_ptr<AccountLookupController> controller_;
    int listener_ = 0;
    QLineEdit* field_ = nullptr;
    QLabel* invalid_ = nullptr;
    GoldCtaButton* search_ = nullptr;
    QWidget* result_ = nullptr;
};

// The public standing of an account, the guaranteed-deal button and what buyers wrote lately.
class PublicTrustPanel : public QWidget {
    Q_OBJECT
public:
    PublicTrustPanel(di::ProviderContainer& container, QString publicAccountId, std::optional<QString> displayName, bool ownAccount,
                     QWidget* parent = nullptr);
    void showRecord(const std::optional<PublicTrustRecordDto>& record);

private:
    di::ProviderContainer& container_;
    QString publicAccountId_;
    std::optional<QString> displayName_;
    bool own_;
    di::Bindings bindings_{this};
};

// The standing warning of a record that is not "ACTIVE".
QString publicStandingWarning(const QString& standing);
// The last-deal line of a record.
QString lastCompletedDealLine(const std::optional<QString>& lastCompletedTradeAt);
// The query of "Start a guaranteed deal".
QList<QPair<QString, QString>> guaranteedDealQuery(const PublicTrustRecordDto& record, const std::optional<QString>& panelName);

// Another member's account as anyone may see it.
class PublicProfileScreen : public QWidget {
    Q_OBJECT
public:
    PublicProfileScreen(di::ProviderContainer& container, QString rawId, std::optional<PublicAccount> account, QWidget* parent = nullptr);

private:
    QCoro::Task<void> lookup();
    void showAccount(const PublicAccount& account);
    void showError(const QString& code);
    di::ProviderContainer& container_;
    QString rawId_;
    QVBoxLayout* body_ = nullptr;
};
