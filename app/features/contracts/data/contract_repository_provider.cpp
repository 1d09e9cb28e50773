#include "app/features/contracts/data/contract_repository_provider.h"

#include "app/core/samples/sample_world.h"

const di::Provider<std::shared_ptr<MockContractEscrowDeals>> contractDevEscrowDealsProvider{
    "contractDevEscrowDealsProvider", [](di::Ref& ref) {
        auto deals = std::make_shared<MockContractEscrowDeals>();
        deals->useWorld(ref.watch(sampleWorldProvider));
        return deals;
    }};

const di::Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider{
    "contractRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractRepository> {
        const bool dev = ref.watch(appConfigProvider).env() == AppEnv::dev;
        if (dev) {
            auto mock = std::make_shared<MockContractRepository>();
            mock->useEscrowDeals(ref.read(contractDevEscrowDealsProvider));
            mock->addActiveSample();
            if (std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider))
                mock->useMyName([world] { return world->displayName(); });
            di::ProviderContainer* container = &ref.container();
            mock->useSignedInUser([container]() -> std::pair<QString, QString> {
                try {
                    const std::optional<AuthUser> user = container->read(currentUserProvider);
                    if (user) return {user->userId, user->phoneNumber};
                } catch (...) {
                    // No sign-in in this container: the samples keep their own user.
                }
                return {};
            });
            return mock;
        }
        return std::make_shared<HttpContractRepository>(ref.watch(dioProvider), dev);
    }};

const di::Provider<std::shared_ptr<ContractEscrowDeals>> contractEscrowDealsProvider{
    "contractEscrowDealsProvider", [](di::Ref& ref) -> std::shared_ptr<ContractEscrowDeals> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return ref.read(contractDevEscrowDealsProvider);
        return std::make_shared<TradeApiEscrowDeals>(ref.watch(tradeRepositoryProvider));
    }};
