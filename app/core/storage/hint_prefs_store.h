/*
 * Declares an interface that remembers, by hint id, whether a hint was dismissed. Both calls are
 * coroutines to await, and the provider gives an instance built over the protected store.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"

// One-time hint flags; failures are absorbed.
class HintPrefsStore {
public:
    virtual ~HintPrefsStore() = default;
    virtual QCoro::Task<bool> isDismissed(QString hintId) = 0;
    virtual QCoro::Task<> dismiss(QString hintId) = 0;
};

std::shared_ptr<HintPrefsStore> createHintPrefsStore(std::shared_ptr<ProtectedStore> store);
extern const di::Provider<std::shared_ptr<HintPrefsStore>> hintPrefsStoreProvider;
