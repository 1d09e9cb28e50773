#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/di/provider.h"

// The protected key-value store of texts that all features share (tokens, preferences,
// drafts). Failures are thrown as ProtectedStoreError.
class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

class ProtectedStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's one protected store (an encrypted file in the application data
// folder, its key in the secret service), for the whole run.
std::shared_ptr<ProtectedStore> createProtectedStore();
inline const di::Provider<std::shared_ptr<ProtectedStore>> protectedStoreProvider{
    "protectedStoreProvider", [](di::Ref&) { return createProtectedStore(); }};
