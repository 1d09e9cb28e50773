/*
 * Remembers whether the country banner was dismissed and publishes that as a state. The provider
 * builds the controller and starts the read at once, while a dismissal is published first and
 * stored afterwards. Storage failures stay hidden: a failed read counts as not dismissed, and a
 * failed write leaves the dismissal in memory only.
 */
#include "app/features/home/data/home_preferences_store.h"

QCoro::Task<std::optional<bool>> SecureHomePreferencesStore::readCountryBannerDismissed() {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        std::optional<QString> v = co_await store->read(kCountryBannerKey);
        if (!v) co_return std::nullopt;
        // Stored text other than "true" gives false, while a missing entry or a failed read gives
        // no value.
        co_return *v == QLatin1String("true");
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> SecureHomePreferencesStore::writeCountryBannerDismissed(bool) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        const QString value = QStringLiteral("true");
        co_await store->write(kCountryBannerKey, value);
    } catch (...) {
    }
}

QCoro::Task<> CountryBannerDismissedController::build() {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<HomePreferencesStore> store = store_;
    std::optional<bool> v;
    try {
        v = co_await store->readCountryBannerDismissed();
    } catch (...) {
        v.reset();
    }
    // Expiry is tested first because dismissed_ belongs to the controller, which may be gone after
    // the await. If the user dismissed the banner during the read, the older stored value must not
    // bring it back.
    if (alive.expired() || dismissed_) co_return;
    setState(di::AsyncValue<bool>::data(v.value_or(false)));
}

QCoro::Task<> CountryBannerDismissedController::dismiss() {
    dismissed_ = true;
    setState(di::AsyncValue<bool>::data(true));
    std::shared_ptr<HomePreferencesStore> store = store_;
    co_await store->writeCountryBannerDismissed(true);
}

std::shared_ptr<CountryBannerDismissedController> buildCountryBannerDismissedController(di::Ref& ref) {
    auto c = std::make_shared<CountryBannerDismissedController>(ref.watch(homePreferencesStoreProvider));
    auto first = c->build();
    Q_UNUSED(first);
    return c;
}

const di::Provider<std::shared_ptr<HomePreferencesStore>> homePreferencesStoreProvider{
    "homePreferencesStoreProvider", [](di::Ref& ref) -> std::shared_ptr<HomePreferencesStore> {
        return std::make_shared<SecureHomePreferencesStore>(ref.watch(protectedStoreProvider));
    }};

const di::StateNotifierProvider<CountryBannerDismissedController> countryBannerDismissedProvider{
    "countryBannerDismissedProvider", buildCountryBannerDismissedController};
