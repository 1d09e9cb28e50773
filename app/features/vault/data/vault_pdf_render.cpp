/*
 * Gets the page drawer from the on-demand pdf library and hands its ownership to the caller.
 */
#include "app/features/vault/data/vault_pdf_render.h"

#include "app/core/loader/on_demand_library.h"

std::unique_ptr<VaultPdfRender> createVaultPdfRender() {
    return std::unique_ptr<VaultPdfRender>(loader::onDemandFunction<VaultPdfRender*()>(loader::OnDemandLibrary::pdf, "appPdfVaultRender")());
}
