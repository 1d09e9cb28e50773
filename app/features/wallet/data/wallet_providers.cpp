/*
 * Picks the concrete class behind each wallet interface when its provider is built. For the four
 * repositories the environment decides: in dev a mock, elsewhere an HTTP class over the client
 * from dioProvider. The two device stores have no such branch, and both sit on the protected
 * store. The send mock is built around the wallet mock, so that the transfers it books show in
 * that wallet.
 */
#include "app/features/wallet/data/wallet_providers.h"

#include "app/core/samples/sample_world.h"
#include "app/core/session/sign_in_status.h"

// The return type is spelled out because the branches return pointers to different classes, which
// a deduced type could not cover.
const di::Provider<std::shared_ptr<WalletRepository>> walletRepositoryProvider{
    "walletRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<WalletRepository> {
        if (walletUsesMocks(ref.watch(appConfigProvider)))
            return std::make_shared<MockWalletRepository>(ref.watch(sampleWorldProvider));
        return std::make_shared<HttpWalletRepository>(ref.watch(dioProvider));
    }};

const di::Provider<std::shared_ptr<WalletSendRepository>> walletSendRepositoryProvider{
    "walletSendRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<WalletSendRepository> {
        if (walletUsesMocks(ref.watch(appConfigProvider))) {
            // The cast gives null when walletRepositoryProvider holds another kind of repository,
            // for instance an override; the mock then sends without a wallet and only numbers its
            // transfers.
            auto mock = std::make_shared<MockWalletSendRepository>(
                std::dynamic_pointer_cast<MockWalletRepository>(ref.watch(walletRepositoryProvider)));
            // read at each send: the person may sign in after the repository is made
            mock->useOwnPhone([container = &ref.container(), alive = std::weak_ptr<void>(ref.buildToken())] {
                // The token is tested first, so the raw container pointer is left alone once the
                // token has expired. The empty text returned then makes send skip its own-number
                // check.
                return alive.expired() ? QString() : container->read(signedInPhoneProvider);
            });
            return mock;
        }
        return std::make_shared<HttpWalletSendRepository>(ref.watch(dioProvider));
    }};

const di::Provider<std::shared_ptr<WalletAuthRepository>> walletAuthRepositoryProvider{
    "walletAuthRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<WalletAuthRepository> {
        if (walletUsesMocks(ref.watch(appConfigProvider))) return std::make_shared<MockWalletAuthRepository>();
        return std::make_shared<HttpWalletAuthRepository>(ref.watch(dioProvider), clientPlatformName());
    }};

const di::Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider{
    "depositRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DepositRepository> {
        if (walletUsesMocks(ref.watch(appConfigProvider))) return std::make_shared<MockDepositRepository>();
        return std::make_shared<HttpDepositRepository>(ref.watch(dioProvider));
    }};

// Dev has no mock here: the key goes through the protected store in every environment.
const di::Provider<std::shared_ptr<MoneyExitKeyStore>> moneyExitKeyStoreProvider{
    "moneyExitKeyStoreProvider", [](di::Ref& ref) -> std::shared_ptr<MoneyExitKeyStore> {
        return std::make_shared<SecureMoneyExitKeyStore>(ref.watch(protectedStoreProvider));
    }};

const di::Provider<std::shared_ptr<WalletPreferencesStore>> walletPreferencesStoreProvider{
    "walletPreferencesStoreProvider", [](di::Ref& ref) -> std::shared_ptr<WalletPreferencesStore> {
        return std::make_shared<SecureWalletPreferencesStore>(ref.watch(protectedStoreProvider));
    }};
