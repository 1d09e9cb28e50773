/*
 * Separates the lookup of flags from where they come from: callers hold the interface, and the
 * local implementation answers from a vector filled in its constructor.
 */
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/features/feature_flags/domain/feature_flag.h"

// The table of flags by key.
class FeatureFlagRepository {
public:
    virtual ~FeatureFlagRepository() = default;
    virtual std::optional<FeatureFlag> flag(const QString& key) const = 0;
    // A reference into the repository's own storage, valid only while the repository lives.
    virtual const std::vector<FeatureFlag>& all() const = 0;
};

// Built once from the configuration's switches; nothing is fetched.
class LocalFeatureFlagRepository : public FeatureFlagRepository {
public:
    explicit LocalFeatureFlagRepository(const AppConfig& config);
    std::optional<FeatureFlag> flag(const QString& key) const override;
    const std::vector<FeatureFlag>& all() const override { return flags_; }

private:
    // No method changes it after construction, so a later configuration change needs a new
    // repository.
    std::vector<FeatureFlag> flags_;
};

extern const di::Provider<std::shared_ptr<FeatureFlagRepository>> featureFlagRepositoryProvider;
