/*
 * Combines a flag looked up by key with the signed-in user to give a plain yes or no. The canShow
 * methods only fix the key and go through isEnabled, so the rules for unknown keys and
 * capabilities sit in one place.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/feature_flags/data/feature_flag_repository.h"

using Clock = std::function<QDateTime()>;

extern const di::Provider<Clock> clockProvider;

// Answers whether a chat feature is offered in this build to the signed-in user.
class FeatureFlagsController {
public:
    // The user is held as given, so the answers for another user need another controller.
    FeatureFlagsController(std::shared_ptr<FeatureFlagRepository> repository, std::optional<UserContext> user, Clock clock)
        : repository_(std::move(repository)), user_(std::move(user)), clock_(std::move(clock)) {}

    bool isEnabled(const QString& key) const {
        const std::optional<FeatureFlag> flag = repository_->flag(key);
        // A key missing from the table counts as off, so a mistyped key hides its feature without
        // an error.
        if (!flag) return false;
        // Calling an empty std::function would throw, hence the test.
        if (clock_) (void)clock_();  // no flag depends on the time yet
        return flag->isEnabledFor(user_);
    }

    bool canShowChatDeal() const { return isEnabled(QStringLiteral("chat.deal")); }
    bool canShowChatTools() const { return isEnabled(QStringLiteral("chat.tools")); }
    bool canShowChatMessageTools() const { return isEnabled(QStringLiteral("chat.message_tools")); }
    bool canShowChatTempId() const { return isEnabled(QStringLiteral("chat.temp_id")); }
    bool canShowChatClubs() const { return isEnabled(QStringLiteral("chat.clubs")); }
    bool canShowChatCalls() const { return isEnabled(QStringLiteral("chat.calls")); }

private:
    std::shared_ptr<FeatureFlagRepository> repository_;
    // None still passes an enabled flag that requires no capabilities, but fails one that requires
    // some.
    std::optional<UserContext> user_;
    Clock clock_;
};

// Rebuilt whenever the signed-in user changes.
extern const di::Provider<std::shared_ptr<FeatureFlagsController>> featureFlagsProvider;
