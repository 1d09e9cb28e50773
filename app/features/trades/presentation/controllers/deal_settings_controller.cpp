/*
 * Loads the deal settings bundle and saves parts of it, publishing each outcome as a new state.
 * Saves merge the repository's answer into the current bundle, so no second load is needed. Each
 * coroutine takes a life token and its own repository pointer before it suspends, and checks the
 * token before touching the controller again.
 */
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"

QCoro::Task<void> DealSettingsController::load() {
    // A second call during a load returns at once, so two loads don't overlap.
    if (state().status == DealSettingsStatus::loading) co_return;
    std::weak_ptr<void> alive = aliveToken();
    setState(state().copyWith(DealSettingsStatus::loading));
    std::shared_ptr<DealSettingsRepository> repository = repository_;
    try {
        auto task = repository->fetch();
        DealSettingsBundle bundle = co_await std::move(task);
        if (alive.expired()) co_return;
        setState(DealSettingsState{DealSettingsStatus::loaded, std::move(bundle), std::nullopt});
    } catch (const DealSettingsException& e) {
        if (alive.expired()) co_return;
        const bool unavailable = e.code() == QStringLiteral("DEAL_SETTINGS_UNAVAILABLE");
        // Passing no bundle keeps the one already held, so a failed reload doesn't wipe loaded
        // settings.
        setState(state().copyWith(unavailable ? DealSettingsStatus::unavailable : DealSettingsStatus::failed, std::nullopt,
                                  e.code()));
    } catch (...) {
        if (alive.expired()) co_return;
        setState(state().copyWith(DealSettingsStatus::failed, std::nullopt, QStringLiteral("deal_settings_failed")));
    }
}

QCoro::Task<bool> DealSettingsController::save(DealSettings settings) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<DealSettingsRepository> repository = repository_;
    try {
        auto task = repository->save(std::move(settings));
        DealSettings saved = co_await std::move(task);
        if (!alive.expired())
            setState(state().copyWith(DealSettingsStatus::loaded, state().bundle.copyWith({.settings = std::move(saved)})));
        // True even if the controller has gone meanwhile: the save itself succeeded, only the
        // state update was skipped.
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::optional<DealSettingsException>> DealSettingsController::savePayoutAccount(PayoutAccount account) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<DealSettingsRepository> repository = repository_;
    try {
        auto task = repository->savePayoutAccount(std::move(account));
        PayoutAccount saved = co_await std::move(task);
        // Keeps the current status, so saving an account doesn't turn a failed or unfinished load
        // into a loaded one.
        if (!alive.expired())
            setState(state().copyWith(state().status, state().bundle.copyWith({.payoutAccount = std::move(saved)})));
        co_return std::nullopt;
    } catch (const DealSettingsException& e) {
        co_return e;
    } catch (...) {
        co_return DealSettingsException(QStringLiteral("payout_account_failed"));
    }
}

const di::StateNotifierProvider<DealSettingsController> dealSettingsControllerProvider{
    "dealSettingsControllerProvider",
    [](di::Ref& ref) { return std::make_shared<DealSettingsController>(ref.watch(dealSettingsRepositoryProvider)); }};
