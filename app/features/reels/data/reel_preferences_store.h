#pragma once

// The two playback choices that survive restarts: muted, and moving on to the next reel
// when one ends.

#include <memory>

#include "app/core/storage/protected_store.h"

inline const QString kReelsMutedKey = QStringLiteral("corvelpay.reels.muted");
inline const QString kReelsAutoPlayNextKey = QStringLiteral("corvelpay.reels.autoplay_next");

class ReelPreferencesStore {
public:
    virtual ~ReelPreferencesStore() = default;
    virtual QCoro::Task<std::optional<bool>> readMuted() = 0;
    virtual QCoro::Task<> writeMuted(bool value) = 0;
    virtual QCoro::Task<std::optional<bool>> readAutoPlayNext() = 0;
    virtual QCoro::Task<> writeAutoPlayNext(bool value) = 0;
};

// Storage errors read as nothing and are swallowed on writing.
class SecureReelPreferencesStore : public ReelPreferencesStore {
public:
    explicit SecureReelPreferencesStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<bool>> readMuted() override { return readBool(kReelsMutedKey); }
    QCoro::Task<> writeMuted(bool value) override { return writeBool(kReelsMutedKey, value); }
    QCoro::Task<std::optional<bool>> readAutoPlayNext() override { return readBool(kReelsAutoPlayNextKey); }
    QCoro::Task<> writeAutoPlayNext(bool value) override { return writeBool(kReelsAutoPlayNextKey, value); }

private:
    QCoro::Task<std::optional<bool>> readBool(QString key);
    QCoro::Task<> writeBool(QString key, bool value);
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<ReelPreferencesStore>> reelPreferencesStoreProvider;
