/*
 * Builds the thumbnail cache around a callback that works out the folder anew on each call, so it
 * follows the account signed in at that moment. The callback answers none once the build token has
 * expired or the private root cannot be had.
 */
#include "app/features/vault/data/vault_thumb_providers.h"

const di::Provider<std::shared_ptr<VaultThumbCache>> vaultThumbCacheProvider{
    "vaultThumbCacheProvider", [](di::Ref& ref) -> std::shared_ptr<VaultThumbCache> {
        std::shared_ptr<platform::PrivateFiles> files = ref.read(platform::privateFilesProvider);
        di::ProviderContainer* container = &ref.container();
        std::weak_ptr<void> alive = ref.buildToken();
        auto folder = [files, container, alive]() -> std::optional<QString> {
            // The container is held by raw pointer, so the token must be tested before the read
            // below.
            if (alive.expired() || !files) return std::nullopt;
            const AuthState& state = container->read(currentAuthStateProvider);
            const QString account = state.user ? state.user->userId : QString();
            const QByteArray tag = QCryptographicHash::hash(
                (account.isEmpty() ? QStringLiteral("anonymous") : account).toUtf8(), QCryptographicHash::Sha256);
            try {
                // The 24 hex digits stand for the first 12 of the hash's 32 bytes.
                return files->root() + QStringLiteral("/vault_thumbs/") + QString::fromLatin1(tag.toHex().left(24));
            } catch (...) {
                return std::nullopt;
            }
        };
        return std::make_shared<VaultThumbCache>(folder, HttpVaultRepository::makeBareClient());
    }};
