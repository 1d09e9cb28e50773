/*
 * Wires the flag controller to the repository, the signed-in user and the clock.
 */
#include "app/features/feature_flags/presentation/feature_flags_controller.h"

// Provides a function, not an instant, so each call reads the current UTC time.
const di::Provider<Clock> clockProvider{"clockProvider",
                                               [](di::Ref&) -> Clock { return [] { return QDateTime::currentDateTimeUtc(); }; }};

const di::Provider<std::shared_ptr<FeatureFlagsController>> featureFlagsProvider{
    "featureFlagsProvider", [](di::Ref& ref) {
        return std::make_shared<FeatureFlagsController>(ref.watch(featureFlagRepositoryProvider),
                                                        ref.watch(userContextProvider), ref.watch(clockProvider));
    }};
