#pragma once

// The PDF rasteriser the vault draws pages with. The default refuses (the screens then offer
// "Open the file"); the vault module puts the Qt PDF one in its place.

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"

class VaultPdfRasteriser {
public:
    using PageFn = std::function<bool(int index, const QImage& page)>;
    virtual ~VaultPdfRasteriser() = default;
    // Up to `limit` pages at `dpi`; throws when the document cannot be drawn.
    virtual QCoro::Task<std::vector<QImage>> pages(QByteArray pdf, int dpi, int limit) = 0;
    // The same, handing each page to `onPage` as soon as it is drawn; `onPage` answers false
    // to stop drawing. Answers the number of pages handed over.
    virtual QCoro::Task<int> stream(QByteArray pdf, int dpi, int limit, PageFn onPage) {
        auto t = pages(std::move(pdf), dpi, limit);
        const std::vector<QImage> all = co_await std::move(t);
        int n = 0;
        for (const QImage& img : all) {
            ++n;
            if (!onPage(n - 1, img)) break;
        }
        co_return n;
    }
};

class NoVaultPdfRasteriser : public VaultPdfRasteriser {
public:
    QCoro::Task<std::vector<QImage>> pages(QByteArray, int, int) override {
        throw std::runtime_error("no_pdf_rasteriser");
        co_return {};
    }
};

extern const di::Provider<std::shared_ptr<VaultPdfRasteriser>> vaultPdfRasteriserProvider;
