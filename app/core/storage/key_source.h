#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <cstddef>

// Where the protected store's encryption key lives.
class KeySource {
public:
    static constexpr std::size_t kKeySize = 32;

    virtual ~KeySource() = default;
    // The store key (kKeySize bytes), created on first use and the same on every later
    // call and run. Throws ProtectedStoreError when no key can be had.
    virtual QCoro::Task<QByteArray> storeKey() = 0;
};
