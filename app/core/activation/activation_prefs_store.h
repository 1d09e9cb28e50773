#pragma once

// The two on-device flags of the home activation card: whether the user has watched a reel
// and whether the user dismissed the card. Only "true" is ever written; nothing clears them.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"

class ActivationPrefsStore {
public:
    virtual ~ActivationPrefsStore() = default;
    // Nothing when the key is unset or the store failed; true only for the text "true".
    virtual QCoro::Task<std::optional<bool>> readHasSeenReels() = 0;
    virtual QCoro::Task<std::optional<bool>> readCardDismissed() = 0;
    // A failure of the store is swallowed.
    virtual QCoro::Task<> writeHasSeenReels() = 0;
    virtual QCoro::Task<> writeCardDismissed() = 0;
};

std::shared_ptr<ActivationPrefsStore> createActivationPrefsStore(std::shared_ptr<ProtectedStore> store);

extern const di::Provider<std::shared_ptr<ActivationPrefsStore>> activationPrefsStoreProvider;
