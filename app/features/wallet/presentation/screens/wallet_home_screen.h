#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <utility>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/domain/wallet_records.h"

class QPushButton;
class QVBoxLayout;

// The big balance as shown: (integer part, fraction part); hidden balances read
// "••••••" with no fraction, a text without "." gets ".00".
std::pair<QString, QString> walletBalanceParts(const QString& totalText, bool visible);
inline const QString kWalletMask = QStringLiteral("••••••");

// The personal wallet's home: balances, Send and Receive, the deal wallet, the state tiles,
// the virtual IBAN and the latest five transactions.
class WalletHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit WalletHomeScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    QPushButton* lockToggle() const { return lockToggle_; }
    QCoro::Task<> toggleLock();

private:
    void rebuild();
    QWidget* buildBody(const WalletSnapshot& s);
    QWidget* buildHeader(const std::optional<QString>& msisdn);
    QWidget* buildBalanceHero(const QString& total);
    QWidget* buildCtaRow(bool frozen);
    QWidget* buildAvailable(const QString& spendable);
    QWidget* buildDealWallet(const QString& amount);
    QWidget* buildStates(const WalletSnapshot& s);
    QWidget* buildRecent(const WalletSnapshot& s);
    void showFrozenNotice();

    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    QPushButton* lockToggle_ = nullptr;
    di::AsyncValue<WalletSnapshot> wallet_ = di::AsyncValue<WalletSnapshot>::loading();
    bool visible_ = true;
    bool lockEnabled_ = false;
    bool unlocked_ = false;
    bool contactsAsked_ = false;
    QMap<QString, QString> names_;
    di::Bindings bindings_{this};
};
