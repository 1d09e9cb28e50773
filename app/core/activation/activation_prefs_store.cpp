/*
 * Builds the activation flags' store over the protected store that the container provides.
 */
#include "app/core/activation/activation_prefs_store.h"

const di::Provider<std::shared_ptr<ActivationPrefsStore>> activationPrefsStoreProvider{
    "activationPrefsStoreProvider", [](di::Ref& ref) { return createActivationPrefsStore(ref.watch(protectedStoreProvider)); }};
