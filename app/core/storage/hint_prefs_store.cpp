/*
 * Provides the hint flags' store, built over the shared protected store.
 */
#include "app/core/storage/hint_prefs_store.h"

const di::Provider<std::shared_ptr<HintPrefsStore>> hintPrefsStoreProvider{
    "hintPrefsStoreProvider", [](di::Ref& ref) { return createHintPrefsStore(ref.watch(protectedStoreProvider)); }};
