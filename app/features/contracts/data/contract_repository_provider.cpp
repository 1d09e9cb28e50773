/*
 * Chooses the contract repository for the environment and supplies the deal operations that go
 * with it. In dev it builds the in-memory contracts and connects them by callbacks to the sample
 * deals, the sample world and the signed-in user; elsewhere it builds the HTTP repository. Both
 * providers watch the same trade repository provider, which is what keeps contracts and deals on
 * the same data.
 */
#include "app/features/contracts/data/contract_repository_provider.h"

#include "app/core/samples/sample_world.h"

namespace {
// A sample contract's escrow and fee deals are deals of the deals' samples, so the contract
// page, the deal page and the deal list read one deal.
void wireDevContractDeals(MockContractRepository& contracts, di::Ref& ref) {
    // Null when the trade repository is not the in-memory one; the contracts then get none of the
    // deal callbacks.
    auto trades = std::dynamic_pointer_cast<MockTradeRepository>(ref.watch(tradeRepositoryProvider));
    if (!trades) return;
    // The callbacks hold weak pointers, so the contracts do not keep the deals alive; once those
    // are gone, a call does nothing.
    std::weak_ptr<MockTradeRepository> weak = trades;
    contracts.useDealOpener([weak](const MockTradeRepository::ContractDeal& deal) {
        if (const std::shared_ptr<MockTradeRepository> deals = weak.lock()) deals->addContractDeal(deal);
    });
    contracts.useOtherSide([weak](const QString& tradeId) {
        if (const std::shared_ptr<MockTradeRepository> deals = weak.lock()) deals->contractPageRead(tradeId);
    });
    if (std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider)) {
        std::weak_ptr<SampleWorld> weakWorld = world;
        contracts.useDealStage([weakWorld](const QString& tradeId) -> std::optional<QString> {
            if (const std::shared_ptr<SampleWorld> w = weakWorld.lock()) return w->dealStatus(tradeId);
            return std::nullopt;
        });
    }
}
}  // namespace

const di::Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider{
    "contractRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractRepository> {
        const bool dev = ref.watch(appConfigProvider).env() == AppEnv::dev;
        if (dev) {
            auto mock = std::make_shared<MockContractRepository>();
            // Wiring comes first so that the callbacks are already in place while addActiveSample
            // runs.
            wireDevContractDeals(*mock, ref);
            mock->addActiveSample();
            if (std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider)) {
                // Name and verification are read from the world at each call, so later changes to
                // it are seen.
                mock->useMyName([world] { return world->displayName(); });
                mock->useMyVerified([world] { return world->verified(); });
            }
            // The callback outlives this builder's ref, so it keeps the container's address
            // instead. That pointer owns nothing: the container must still exist whenever the
            // callback runs.
            di::ProviderContainer* container = &ref.container();
            mock->useSignedInUser([container]() -> std::pair<QString, QString> {
                try {
                    const std::optional<AuthUser> user = container->read(currentUserProvider);
                    if (user) return {user->userId, user->phoneNumber};
                } catch (...) {
                    // No sign-in in this container: the samples keep their own user.
                }
                // Nobody signed in and a failed lookup both give two empty strings.
                return {};
            });
            return mock;
        }
        return std::make_shared<HttpContractRepository>(ref.watch(dioProvider), dev);
    }};

const di::Provider<std::shared_ptr<ContractEscrowDeals>> contractEscrowDealsProvider{
    "contractEscrowDealsProvider", [](di::Ref& ref) -> std::shared_ptr<ContractEscrowDeals> {
        return std::make_shared<TradeApiEscrowDeals>(ref.watch(tradeRepositoryProvider));
    }};
