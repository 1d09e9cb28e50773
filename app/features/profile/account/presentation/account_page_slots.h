#pragma once

// What the account page shows of parts built elsewhere: the reputation part fills the trust
// score card and the trust-record share; the business workspaces feature fills the domains
// tile. Until then the card takes no space, the share row is not offered and the tile opens
// the workspaces by route name.

#include <QString>

#include <functional>

#include "app/core/di/provider_container.h"

class QWidget;

struct AccountPageSlots {
    // The own trust score card; null: nothing shown.
    std::function<QWidget*(di::ProviderContainer&, QWidget* parent)> trustScoreCard;
    // Opens the share sheet of the user's public trust record; empty: no share row.
    std::function<void(QWidget* context, di::ProviderContainer&, const QString& publicAccountId)> shareTrustRecord;
};

extern const di::Provider<AccountPageSlots> accountPageSlotsProvider;

// The "My Domains" tile with its count, the business workspaces' own; null: the page's own row
// to the "my-domains" route.
using AccountDomainsTile = std::function<QWidget*(di::ProviderContainer&, QWidget* parent)>;
extern const di::Provider<AccountDomainsTile> accountDomainsTileProvider;
