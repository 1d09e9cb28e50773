#include "app/features/reels/data/reel_preferences_store.h"

QCoro::Task<std::optional<bool>> SecureReelPreferencesStore::readBool(QString key) {
    try {
        const auto stored = co_await store_->read(key);
        if (!stored) co_return std::nullopt;
        co_return *stored == QStringLiteral("true");
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> SecureReelPreferencesStore::writeBool(QString key, bool value) {
    try {
        const QString text = value ? QStringLiteral("true") : QStringLiteral("false");
        auto write = store_->write(key, text);
        co_await std::move(write);
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<ReelPreferencesStore>> reelPreferencesStoreProvider{
    "reelPreferencesStoreProvider",
    [](di::Ref& ref) { return std::make_shared<SecureReelPreferencesStore>(ref.watch(protectedStoreProvider)); }};
