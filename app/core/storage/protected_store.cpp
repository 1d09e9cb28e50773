/*
 * Provides the application's protected store, which the callback obtains from
 * createProtectedStore().
 */
#include "app/core/storage/protected_store.h"

const di::Provider<std::shared_ptr<ProtectedStore>> protectedStoreProvider{
    "protectedStoreProvider", [](di::Ref&) { return createProtectedStore(); }};
