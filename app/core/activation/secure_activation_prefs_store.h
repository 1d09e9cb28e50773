/*
 * Implements the activation flags over a shared ProtectedStore: each public read or write passes
 * its flag's key to a common private helper, so the flags differ only in that key.
 */
#pragma once

#include <memory>

#include "app/core/activation/activation_prefs_store.h"

// The activation flags over the protected store.
class SecureActivationPrefsStore : public ActivationPrefsStore {
public:
    // Values already on a device are found by these texts: after a change to one, its stored
    // "true" is no longer reached and the flag reads as unset.
    static inline const QString kHasSeenReelsKey = QStringLiteral("corvelpay.activation.has_seen_reels");
    static inline const QString kCardDismissedKey = QStringLiteral("corvelpay.activation.card_dismissed");

    explicit SecureActivationPrefsStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}

    QCoro::Task<std::optional<bool>> readHasSeenReels() override;
    QCoro::Task<std::optional<bool>> readCardDismissed() override;
    QCoro::Task<> writeHasSeenReels() override;
    QCoro::Task<> writeCardDismissed() override;

private:
    QCoro::Task<std::optional<bool>> readBool(QString key);
    QCoro::Task<> writeBool(QString key);

    std::shared_ptr<ProtectedStore> store_;
};
