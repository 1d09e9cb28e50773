/*
 * Each provider builds a callback that only shows the coming-soon notice on the given widget and
 * does nothing when that is null; the add flow neither reads the folder nor calls onAdded.
 */
#include "app/features/vault/presentation/screens/vault_slots.h"

const di::Provider<VaultAddFlow> vaultAddFlowProvider{
    "vaultAddFlowProvider", [](di::Ref&) -> VaultAddFlow {
        return [](QWidget* context, std::optional<QString>, std::function<void()>) {
            if (context) showComingSoonNotice(context);
        };
    }};

const di::Provider<VaultExportAll> vaultExportAllProvider{
    "vaultExportAllProvider", [](di::Ref&) -> VaultExportAll {
        return [](QWidget* context) {
            if (context) showComingSoonNotice(context);
        };
    }};
