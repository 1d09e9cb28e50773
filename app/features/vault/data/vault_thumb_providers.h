#pragma once

#include <QCryptographicHash>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "app/platform/platform_providers.h"

// One folder per account inside the private folder (owner-only); the account id is
// hashed so the folder name says nothing about it.
extern const di::Provider<std::shared_ptr<VaultThumbCache>> vaultThumbCacheProvider;
