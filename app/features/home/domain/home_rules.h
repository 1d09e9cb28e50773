#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/features/auth/domain/auth_user.h"
#include "app/features/home/data/home_services.h"
#include "app/features/wallet/domain/wallet_records.h"

// The name the header shows for the user and profile, in the active language.
QString homeHeaderName(const std::optional<AuthUser>& user, const std::optional<AccountProfile>& profile);
std::optional<QString> accountHumanName(const std::optional<AccountProfile>& profile);
// The avatar's letter: the first character of the trimmed name, else "?" ("؟" right to left).
QString homeAvatarInitial(const QString& name, bool rightToLeft);
// Nothing below 1, the count up to 99, then "99+".
std::optional<QString> homeBadgeText(int count);

// The overview card's headline and caption for one state of the wallet summary.
struct HomeOverviewTexts {
    QString headline;       // the amount for a provisioned wallet
    QStringList caption;    // lines
    bool amountHeadline = false;
};
enum class HomeWalletPhase { loading, failed, loaded };
HomeOverviewTexts homeOverviewTexts(HomeWalletPhase phase, const WalletSnapshot* snapshot, bool balancesVisible);

// One suggested step.
struct HomeStep {
    QString title;
    quint32 color;
    QString path;
};
std::vector<HomeStep> homeSuggestedSteps(bool verified);
