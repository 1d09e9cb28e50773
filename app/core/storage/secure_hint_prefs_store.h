#pragma once

#include <memory>

#include "app/core/storage/hint_prefs_store.h"
#include "app/core/storage/protected_store.h"

// One-time hint flags over the protected store: "true" under the hint's key once
// dismissed. Store failures read as "not dismissed" and lose a dismissal, nothing more.
class SecureHintPrefsStore : public HintPrefsStore {
public:
    static inline const QString kKeyPrefix = QStringLiteral("corvelpay.hints.dismissed.");

    explicit SecureHintPrefsStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}

    QCoro::Task<bool> isDismissed(QString hintId) override;
    QCoro::Task<> dismiss(QString hintId) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};
