#include "app/features/vault/data/vault_pdf_render.h"

#include "app/platform/on_demand_library.h"

std::unique_ptr<VaultPdfRender> createVaultPdfRender() {
    return std::unique_ptr<VaultPdfRender>(platform::onDemandFunction<VaultPdfRender*()>(platform::OnDemandLibrary::pdf, "appPdfVaultRender")());
}
