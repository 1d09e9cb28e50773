/*
 * Defines both providers with empty functions as their defaults, so a reader must test each one
 * before calling it.
 */
#include "app/features/profile/account/presentation/account_page_slots.h"

const di::Provider<AccountPageSlots> accountPageSlotsProvider{"accountPageSlotsProvider",
                                                                     [](di::Ref&) { return AccountPageSlots{}; }};
const di::Provider<AccountDomainsTile> accountDomainsTileProvider{"accountDomainsTileProvider", [](di::Ref&) { return AccountDomainsTile{}; }};
