/*
 * Provides the store of the chosen language, built over the shared protected store.
 */
#include "app/core/storage/locale_preferences_store.h"

const di::Provider<std::shared_ptr<LocalePreferencesStore>> localePreferencesStoreProvider{
    "localePreferencesStoreProvider",
    [](di::Ref& ref) { return createLocalePreferencesStore(ref.watch(protectedStoreProvider)); }};
