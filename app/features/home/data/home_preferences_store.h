#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/storage/protected_store.h"

// The home's small on-device preferences.
class HomePreferencesStore {
public:
    virtual ~HomePreferencesStore() = default;
    // True for "true", false for any other text, none when missing or the store fails.
    virtual QCoro::Task<std::optional<bool>> readCountryBannerDismissed() = 0;
    // Failures are ignored.
    virtual QCoro::Task<> writeCountryBannerDismissed(bool dismissed) = 0;
};

class SecureHomePreferencesStore : public HomePreferencesStore {
public:
    static inline const QString kCountryBannerKey = QStringLiteral("corvelpay.home.country_banner_dismissed");
    explicit SecureHomePreferencesStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<bool>> readCountryBannerDismissed() override;
    QCoro::Task<> writeCountryBannerDismissed(bool dismissed) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<HomePreferencesStore>> homePreferencesStoreProvider;

// Whether the country banner was closed; loading counts as not closed.
class CountryBannerDismissedController : public di::StateNotifier<di::AsyncValue<bool>> {
public:
    explicit CountryBannerDismissedController(std::shared_ptr<HomePreferencesStore> store)
        : StateNotifier(di::AsyncValue<bool>::loading()), store_(std::move(store)) {}
    QCoro::Task<> build();
    // Hidden at once and for the rest of the run, whatever the write does.
    QCoro::Task<> dismiss();

private:
    std::shared_ptr<HomePreferencesStore> store_;
    bool dismissed_ = false;
};

std::shared_ptr<CountryBannerDismissedController> buildCountryBannerDismissedController(di::Ref& ref);
extern const di::StateNotifierProvider<CountryBannerDismissedController> countryBannerDismissedProvider;
