#pragma once

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>

#include "app/core/storage/secret_bytes.h"

// The store key: one locked buffer that the key source and the store share, zeroed when
// the last of them lets go.
using StoreKey = std::shared_ptr<const SecretBytes>;

// Where the protected store's encryption key lives.
class KeySource {
public:
    static constexpr std::size_t kKeySize = 32;

    virtual ~KeySource() = default;
    // The store key (kKeySize bytes), created on first use and the same on every later
    // call and run. Throws ProtectedStoreError when no key can be had.
    virtual QCoro::Task<StoreKey> storeKey() = 0;
};

inline StoreKey makeStoreKey(SecretBytes bytes) { return std::make_shared<const SecretBytes>(std::move(bytes)); }
