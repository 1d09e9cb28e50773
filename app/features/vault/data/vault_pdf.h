#pragma once

// PDF papers: the rasteriser drawn with Qt PDF, the first-page thumbnail, the PNG of one
// page, and the background filling of missing or stale PDF thumbnails.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/domain/vault_records.h"
#include "app/features/vault/presentation/item/vault_pdf_pages.h"

namespace di {
class ProviderContainer;
}
namespace platform {
class ImageEncoder;
}

// Pages one per turn of the event loop; a page callback answering false stops the drawing.
class QtVaultPdfRasteriser : public VaultPdfRasteriser {
public:
    QCoro::Task<std::vector<QImage>> pages(QByteArray pdf, int dpi, int limit) override;
    QCoro::Task<int> stream(QByteArray pdf, int dpi, int limit, PageFn onPage) override;
};

// The first page of a thumbnail run, handed from the drawing to the one who waits for it.
class VaultPdfFirstPage : public QObject {
    Q_OBJECT
public:
    QImage image;
    bool ended = false;
    bool stop = false;  // the waiter gave up
Q_SIGNALS:
    void done();
};

inline constexpr std::chrono::milliseconds kVaultPdfThumbWait{20000};

// The JPEG thumbnail of the first page at 60 dpi (at most 480 px, 380 KiB), or none: bytes
// that do not begin with "%PDF-", a drawing that fails or takes longer than `wait`.
QCoro::Task<std::optional<QByteArray>> vaultPdfThumb(std::shared_ptr<VaultPdfRasteriser> rasteriser,
                                                     std::shared_ptr<platform::ImageEncoder> encoder, QByteArray bytes,
                                                     std::chrono::milliseconds wait = kVaultPdfThumbWait);
// The page on white (transparent parts come out white), as PNG; throws when it cannot be made.
QByteArray vaultPdfPagePng(const QImage& page);

// Papers whose PDF thumbnail this run has tried to make; it only grows.
QSet<QString>& vaultPdfThumbTried();

// Makes thumbnails for up to 30 PDF papers that have none or a stale one, one after another,
// each paper at most once per run; `update` gets each paper that came back with a new one.
// Never fails; a paper that fails is left alone.
QCoro::Task<void> vaultFillPdfThumbs(di::ProviderContainer* container, std::vector<VaultItem> papers,
                                     std::function<void(const VaultItem&)> update);
