/*
 * Defines the provider whose factory makes the rasteriser that throws instead of drawing.
 */
#include "app/features/vault/presentation/item/vault_pdf_pages.h"

const di::Provider<std::shared_ptr<VaultPdfRasteriser>> vaultPdfRasteriserProvider{
    "vaultPdfRasteriserProvider", [](di::Ref&) -> std::shared_ptr<VaultPdfRasteriser> { return std::make_shared<NoVaultPdfRasteriser>(); }};
