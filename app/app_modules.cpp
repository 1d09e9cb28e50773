/*
 * Gathers the feature modules and the platform module into one fixed list that the root reads when
 * it builds its container. rootOverrides passes the list to composeModules and appends its own
 * overrides behind the result, so what a module contributes comes ahead of the root's
 * configuration, window and brand values. A feature left out of the list adds nothing to that
 * composition, even when its header is included here.
 */
#include "app/app_modules.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/features/activation/activation_module.h"
#include "app/features/agents/agents_module.h"
#include "app/features/app_update/app_update_module.h"
#include "app/features/arbitration/arbitration_module.h"
#include "app/features/auth/auth_module.h"
#include "app/features/cashpoint/cashpoint_module.h"
#include "app/features/chat/chat_module.h"
#include "app/features/contracts/contracts_module.h"
#include "app/features/creator_market/creator_market_module.h"
#include "app/features/company/company_module.h"
#include "app/features/freelance/freelance_module.h"
#include "app/features/home/home_module.h"
#include "app/features/identity/identity_module.h"
#include "app/features/inspections/inspections_module.h"
#include "app/features/experts/experts_module.h"
#include "app/features/ledger/ledger_module.h"
#include "app/features/marketer/marketer_module.h"
#include "app/features/merchant/books/merchant_books_module.h"
#include "app/features/merchant/merchant_module.h"
#include "app/features/merchant/ops/merchant_ops_module.h"
#include "app/features/merchant/promote/merchant_promote_module.h"
#include "app/features/notifications/notifications_module.h"
#include "app/features/profile/profile_module.h"
#include "app/features/reels/reels_module.h"
#include "app/features/support/support_module.h"
#include "app/features/terms/terms_module.h"
#include "app/features/trades/trades_module.h"
#include "app/features/vault/vault_module.h"
#include "app/features/wallet/wallet_module.h"
#include "app/features/workspaces/workspaces_module.h"
#include "app/platform/platform_module.h"

// Hands out a reference to the same vector on every call, so callers may keep it or the pointers
// in it for the whole run.
const std::vector<const FeatureModule*>& appModules() {
    // Built on the first call rather than at program load, so no module function runs during
    // static initialisation. The entries are addresses of references, hence never null, and the
    // vector does not own them. Position matters: platformModule stands last, behind every
    // feature.
    static const std::vector<const FeatureModule*> modules{
        &authModule(),
        &termsModule(),
        &appUpdateModule(),
        &tradesModule(),
        &chatModule(),
        &ledgerModule(),
        &walletModule(),
        &contractsModule(),
        &vaultModule(),
        &notificationsModule(),
        &supportModule(),
        &reelsModule(),
        &homeModule(),
        &activationModule(),
        &profileModule(),
        &identityModule(),
        &workspacesModule(),
        &marketerModule(),
        &merchantModule(),
        &merchantBooksModule(),
        &merchantOpsModule(),
        &merchantPromoteModule(),
        &creatorMarketModule(),
        &companyModule(),
        &cashpointModule(),
        &inspectionsModule(),
        &freelanceModule(),
        &expertsModule(),
        &arbitrationModule(),
        &agentsModule(),
        &platform::platformModule(),
    };
    return modules;
}
