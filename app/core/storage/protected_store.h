#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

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
