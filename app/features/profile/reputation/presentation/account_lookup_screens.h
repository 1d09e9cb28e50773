#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/core/di/provider_scope.h"
#include "app/features/auth/domain/account_profile.h"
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
    // The viewer's own account is known once their profile has loaded: the panel shows anew.
    void setOwnAccount(bool own);
    bool ownAccount() const { return own_; }

private:
    di::ProviderContainer& container_;
    QString publicAccountId_;
    std::optional<QString> displayName_;
    bool own_;
    std::optional<PublicTrustRecordDto> record_;
    di::Bindings bindings_{this};
};

// Whether the signed-in member's profile (loaded or not) names this public account.
bool isOwnPublicAccount(const di::AsyncValue<AccountProfile>& profile, const QString& publicAccountId);

// The account behind one raw id text of a public profile, kept while a profile screen for it
// is shown: "lookup_invalid" without any request when the text is no valid account number.
extern const di::FutureProviderFamily<PublicAccount, QString> publicProfileControllerProvider;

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

    PublicTrustPanel* trustPanel() const { return panel_; }

private:
    void follow(const di::AsyncValue<PublicAccount>& v);
    void showAccount(const PublicAccount& account);
    void showError(const QString& code);
    void clearBody();
    di::ProviderContainer& container_;
    QString rawId_;
    QVBoxLayout* body_ = nullptr;
    QPointer<PublicTrustPanel> panel_;
    QString shownAccountId_;
    di::Bindings bindings_{this};
};
