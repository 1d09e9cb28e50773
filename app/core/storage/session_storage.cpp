/*
 * Builds the session storage on the store that protectedStoreProvider supplies.
 */
#include "app/core/storage/session_storage.h"

const di::Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider{
    "sessionStorageProvider", [](di::Ref& ref) { return createSessionStorage(ref.watch(protectedStoreProvider)); }};
