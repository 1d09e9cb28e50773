#pragma once

// The PDF rasteriser the vault draws pages with. This desktop build has no PDF library, so
// the default refuses and the screens offer "Open the file"; a build with one overrides it.

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"

class VaultPdfRasteriser {
public:
    virtual ~VaultPdfRasteriser() = default;
    // Up to `limit` pages at `dpi`; throws when the document cannot be drawn.
    virtual QCoro::Task<std::vector<QImage>> pages(QByteArray pdf, int dpi, int limit) = 0;
};

class NoVaultPdfRasteriser : public VaultPdfRasteriser {
public:
    QCoro::Task<std::vector<QImage>> pages(QByteArray, int, int) override {
        throw std::runtime_error("no_pdf_rasteriser");
        co_return {};
    }
};

inline const di::Provider<std::shared_ptr<VaultPdfRasteriser>> vaultPdfRasteriserProvider{
    "vaultPdfRasteriserProvider", [](di::Ref&) -> std::shared_ptr<VaultPdfRasteriser> { return std::make_shared<NoVaultPdfRasteriser>(); }};
