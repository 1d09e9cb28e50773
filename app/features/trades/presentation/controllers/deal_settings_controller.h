#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trades_providers.h"

enum class DealSettingsStatus { initial, loading, loaded, failed, unavailable };

struct DealSettingsState {
    DealSettingsStatus status = DealSettingsStatus::initial;
    DealSettingsBundle bundle;
    std::optional<QString> errorCode;

    // Keeps the bundle unless one is given; the error code is always the given one, so a
    // copy without it clears it.
    DealSettingsState copyWith(DealSettingsStatus s, std::optional<DealSettingsBundle> b = std::nullopt,
                               std::optional<QString> error = std::nullopt) const {
        return DealSettingsState{s, b ? std::move(*b) : bundle, std::move(error)};
    }
};

// The deal settings every deal screen reads; one for the whole run.
class DealSettingsController : public di::StateNotifier<DealSettingsState> {
public:
    explicit DealSettingsController(std::shared_ptr<DealSettingsRepository> repository)
        : StateNotifier(DealSettingsState{}), repository_(std::move(repository)) {}

    QCoro::Task<void> load();
    QCoro::Task<bool> save(DealSettings settings);
    // The refusal, or nothing when the account was saved.
    QCoro::Task<std::optional<DealSettingsException>> savePayoutAccount(PayoutAccount account);

private:
    std::shared_ptr<DealSettingsRepository> repository_;
};

extern const di::StateNotifierProvider<DealSettingsController> dealSettingsControllerProvider;
