/*
 * Builds a fixed table of flags from the configuration and looks them up by key; the provider
 * hands it out behind the repository interface.
 */
#include "app/features/feature_flags/data/feature_flag_repository.h"

LocalFeatureFlagRepository::LocalFeatureFlagRepository(const AppConfig& config) {
    // Each row is key, enabled, required capabilities. The innovation rows are off, so
    // isEnabledFor gives false before it looks at the capabilities. The chat rows require none, so
    // the configuration's switch alone decides.
    flags_ = {
        {QStringLiteral("innovation.hub"), false, {Capability::innovationHub}},
        {QStringLiteral("innovation.promotions"), false, {Capability::promotions}},
        {QStringLiteral("innovation.rewards"), false, {Capability::rewards}},
        {QStringLiteral("innovation.campaign_games"), false, {Capability::campaignGames}},
        {QStringLiteral("chat.deal"), config.dealChatEnabled(), {}},
        {QStringLiteral("chat.tools"), config.chatToolsEnabled(), {}},
        {QStringLiteral("chat.message_tools"), config.chatMessageToolsEnabled(), {}},
        {QStringLiteral("chat.temp_id"), config.chatTempIdEnabled(), {}},
        {QStringLiteral("chat.clubs"), config.dealChatEnabled(), {}},
        {QStringLiteral("chat.calls"), config.chatCallsEnabled(), {}},
    };
}

std::optional<FeatureFlag> LocalFeatureFlagRepository::flag(const QString& key) const {
    for (const auto& f : flags_)
        if (f.key == key) return f;
    // An unknown key is no error here; FeatureFlagsController reads it as off.
    return std::nullopt;
}

const di::Provider<std::shared_ptr<FeatureFlagRepository>> featureFlagRepositoryProvider{
    "featureFlagRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FeatureFlagRepository> {
        return std::make_shared<LocalFeatureFlagRepository>(ref.watch(appConfigProvider));
    }};
