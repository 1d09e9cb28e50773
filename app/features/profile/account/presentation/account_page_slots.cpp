#include "app/features/profile/account/presentation/account_page_slots.h"

const di::Provider<AccountPageSlots> accountPageSlotsProvider{"accountPageSlotsProvider",
                                                                     [](di::Ref&) { return AccountPageSlots{}; }};
