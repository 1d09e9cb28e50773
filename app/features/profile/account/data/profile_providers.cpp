/*
 * Decides which ProfileRepository the application gets and wires up what it needs. The mock's edit
 * store has a provider of its own, apart from the repository that uses it, so kept edits remain
 * when the repository is rebuilt for another user.
 */
#include "app/features/profile/account/data/profile_providers.h"

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/presigned_transfer.h"
#include "app/features/profile/account/data/http_profile_repository.h"

std::shared_ptr<ProfileRepository> buildProfileRepository(di::Ref& ref) {
    const AppEnv env = ref.watch(appConfigProvider).env();
    // Any other environment falls through to the mock, so a new one that needs the server must be
    // added here.
    if (env == AppEnv::staging || env == AppEnv::prod)
        return std::make_shared<HttpProfileRepository>(ref.watch(dioProvider), std::make_shared<PresignedTransferClient>());
    auto mock = std::make_shared<MockProfileRepository>(ref.watch(currentUserProvider), ref.watch(mockProfileEditStoreProvider));
    mock->useWorld(ref.watch(sampleWorldProvider));
    return mock;
}

const di::Provider<std::shared_ptr<MockProfileEditStore>> mockProfileEditStoreProvider{
    "mockProfileEditStoreProvider", [](di::Ref& ref) {
        auto store = std::make_shared<MockProfileEditStore>();
        store->keepIn(ref.watch(profileDevKeepStoreProvider));
        return store;
    }};

// The default is a null pointer, which MockProfileEditStore accepts: it then skips reading,
// writing and removing.
const di::Provider<std::shared_ptr<ProtectedStore>> profileDevKeepStoreProvider{
    "profileDevKeepStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};

const di::Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider{"profileRepositoryProvider",
                                                                                        buildProfileRepository};
