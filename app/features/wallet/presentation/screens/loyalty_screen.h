#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/core/money/lost_answer.h"
#include "app/features/wallet/data/loyalty_repository.h"

class GoldCtaButton;
class QLineEdit;
class QVBoxLayout;

// 2500000 -> "2,500,000", -1500 -> "-1,500"; Latin digits.
QString loyaltyFmt(const LoyaltyPoints& points);
// The first tier above the lifetime points and how many are missing; nothing at the top.
std::optional<std::pair<LoyaltyTier, LoyaltyPoints>> loyaltyNextTier(const LoyaltyAccount& account, std::vector<LoyaltyTier> tiers);
QString loyaltyErrorText(const QString& code);
QString loyaltyHistoryLabel(const QString& type);
QString loyaltyReferralLine(const Referral& r);
QString loyaltyInviteLink(const std::optional<QString>& code);

// Points, tier, the redemption offer, the invite code, a friend's code and the history.
class LoyaltyScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoyaltyScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    GoldCtaButton* redeemButton() const { return redeem_; }
    GoldCtaButton* applyButton() const { return apply_; }
    QLineEdit* applyField() const { return applyField_; }
    QCoro::Task<> redeem(LoyaltyPoints points, QString money);
    QCoro::Task<> applyCode();

private:
    void rebuild();
    QWidget* buildHome(const LoyaltyHome& home);
    void refreshButtons();
    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    GoldCtaButton* redeem_ = nullptr;
    GoldCtaButton* apply_ = nullptr;
    QLineEdit* applyField_ = nullptr;
    QString typedCode_;
    bool redeemBusy_ = false;
    MoneyWrite redeemWrite_;  // the redeem's kept key
    LostAnswer lost_;         // the redemption whose answer was lost
    QCoro::Task<> redeemNow(LoyaltyPoints points);
    bool applyBusy_ = false;
    di::AsyncValue<LoyaltyHome> home_ = di::AsyncValue<LoyaltyHome>::loading();
    di::Bindings bindings_{this};
};
