/*
 * Reads the wallet summary from the top down: the summary reads its groups, the groups read the
 * Meeza group, and that reads its list of items, each level passing the next fromJson as a
 * function pointer.
 */
#include "app/core/contracts/wallet_summary_dto.h"

#include "app/core/contracts/contract_read.h"

using R = ContractRead;

WalletMeezaItemDto WalletMeezaItemDto::fromJson(const json::Object& j) {
    WalletMeezaItemDto d;
    d.msisdn = R::strOrNull(j, u"msisdn");
    d.isDefault = R::boolean(j, u"is_default");
    d.isFrozen = R::boolean(j, u"is_frozen");
    d.availableMinor = R::str(j, u"available_minor");
    return d;
}

WalletMeezaGroupDto WalletMeezaGroupDto::fromJson(const json::Object& j) {
    WalletMeezaGroupDto d;
    // Taken from its own key and not from the length of items, so the two may differ.
    d.count = R::integer(j, u"count");
    d.items = R::list(j, u"items", &WalletMeezaItemDto::fromJson);
    return d;
}

WalletGroupsDto WalletGroupsDto::fromJson(const json::Object& j) {
    WalletGroupsDto d;
    // This key is in capitals, unlike the others.
    d.meeza = R::object(j, u"MEEZA", &WalletMeezaGroupDto::fromJson);
    return d;
}

WalletSummaryDto WalletSummaryDto::fromJson(const json::Object& j) {
    WalletSummaryDto d;
    d.currency = R::str(j, u"currency");
    d.totalAvailableMinor = R::str(j, u"total_available_minor");
    d.totalLockedMinor = R::str(j, u"total_locked_minor");
    d.totalPendingMinor = R::str(j, u"total_pending_minor");
    d.wallets = R::object(j, u"wallets", &WalletGroupsDto::fromJson);
    return d;
}
