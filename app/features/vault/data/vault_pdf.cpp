/*
 * Draws PDF papers into images and turns a first page into a thumbnail. Both rasteriser calls end
 * in `stream`, which drives one VaultPdfRender and passes each page to a callback. vaultPdfThumb
 * starts that drawing as a separate coroutine and shares a VaultPdfFirstPage with it, so either
 * side can end first. vaultFillPdfThumbs takes papers one by one: fetch the bytes, make the
 * thumbnail, upload it, drop the cached pictures, then tell the caller.
 */
#include "app/features/vault/data/vault_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include "app/core/async/signal_within.h"
#include "app/core/di/provider_container.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/data/vault_pdf_render.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_providers.h"

QCoro::Task<std::vector<QImage>> QtVaultPdfRasteriser::pages(QByteArray pdf, int dpi, int limit) {
    auto all = std::make_shared<std::vector<QImage>>();
    // The callback shares ownership of the vector, so copies of it fill the same one. It answers
    // true every time, which leaves the stop to `limit` or the end of the document.
    PageFn keep = [all](int, const QImage& img) {
        all->push_back(img);
        return true;
    };
    auto t = stream(std::move(pdf), dpi, limit, std::move(keep));
    co_await std::move(t);
    co_return std::vector<QImage>(*all);
}

QCoro::Task<int> QtVaultPdfRasteriser::stream(QByteArray pdf, int dpi, int limit, PageFn onPage) {
    std::unique_ptr<VaultPdfRender> render = createVaultPdfRender();
    VaultPdfRender* r = render.get();
    int handed = 0;
    // The slot refers to `handed` and `onPage` in this coroutine's frame, which stays suspended
    // until `finished`. The page that gets a false answer is still counted.
    QObject::connect(r, &VaultPdfRender::page, r, [r, &handed, &onPage](int index, const QImage& image) {
        ++handed;
        // Pages come with a clear background; papers are shown on white.
        QImage page(image.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            p.drawImage(0, 0, image);
        }
        if (!onPage(index, page)) r->cancel();
    });
    r->start(std::move(pdf), dpi, limit);
    // `finished` is not sent inside `start`, so waiting from here cannot miss it. A drawing
    // stopped by the callback also ends with ok true and does not throw.
    const bool ok = co_await qCoro(r, &VaultPdfRender::finished);
    if (!ok) throw std::runtime_error("pdf_unreadable");
    co_return int(handed);
}

namespace {
// Draws the first page into `out`; runs on after its waiter has given up, then stops.
QCoro::Task<void> vaultPdfDrawFirst(std::shared_ptr<VaultPdfRasteriser> rasteriser, QByteArray bytes,
                                    std::shared_ptr<VaultPdfFirstPage> out) {
    try {
        VaultPdfRasteriser::PageFn first = [out](int, const QImage& img) {
            if (!out->stop) out->image = img;
            return false;  // the first page is all a thumbnail needs
        };
        auto t = rasteriser->stream(std::move(bytes), 60, 1, std::move(first));
        co_await std::move(t);
    } catch (...) {
        out->image = QImage();
    }
    // Set before the signal, so a waiter woken by `done` already reads it as true.
    out->ended = true;
    Q_EMIT out->done();
}
}  // namespace

QCoro::Task<std::optional<QByteArray>> vaultPdfThumb(std::shared_ptr<VaultPdfRasteriser> rasteriser,
                                                     std::shared_ptr<platform::ImageEncoder> encoder, QByteArray bytes,
                                                     std::chrono::milliseconds wait) {
    if (!rasteriser || !encoder || !vaultLooksPdf(bytes)) co_return std::nullopt;
    auto run = std::make_shared<VaultPdfFirstPage>();
    // A QCoro task starts at once and runs on when its handle is dropped; `run` is shared, so it
    // lives until both coroutines are through with it.
    vaultPdfDrawFirst(rasteriser, std::move(bytes), run);
    // The drawing may have failed before its first wait. `done` has then gone by, and waiting for
    // it would take the full `wait`.
    if (!run->ended) {
        async::SignalWithin w(run.get(), &VaultPdfFirstPage::done, wait);
        co_await w;
    }
    if (!run->ended) {
        run->stop = true;
        co_return std::nullopt;
    }
    if (run->image.isNull()) co_return std::nullopt;
    try {
        const QByteArray png = vaultPdfPagePng(run->image);
        co_return vaultThumb(*encoder, png);
    } catch (...) {
        co_return std::nullopt;
    }
}

QByteArray vaultPdfPagePng(const QImage& page) {
    if (page.isNull() || page.width() < 1 || page.height() < 1) throw std::runtime_error("pdf_page_empty");
    QImage canvas(page.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter must end before `canvas` is saved, hence the inner block.
        QPainter p(&canvas);
        p.drawImage(0, 0, page);
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!canvas.save(&buf, "PNG") || png.isEmpty()) throw std::runtime_error("pdf_page_png");
    return png;
}

QSet<QString>& vaultPdfThumbTried() {
    static QSet<QString> tried;
    return tried;
}

QCoro::Task<void> vaultFillPdfThumbs(di::ProviderContainer* container, std::vector<VaultItem> papers,
                                     std::function<void(const VaultItem&)> update) {
    std::vector<VaultItem> todo;
    QSet<QString>& tried = vaultPdfThumbTried();
    for (const VaultItem& i : papers) {
        // Counts the papers chosen, not those looked at. Papers past the thirtieth are not marked
        // as tried, so a later call can take them.
        if (todo.size() >= 30) break;
        if (i.contentType != QLatin1String("application/pdf")) continue;
        if (i.thumbUrl && !i.thumbStale) continue;
        if (tried.contains(i.id)) continue;
        // Marked before the work starts, so an overlapping call skips this paper and a failure is
        // not retried in this run.
        tried.insert(i.id);
        todo.push_back(i);
    }
    if (todo.empty() || !container) co_return;
    // Everything is taken now: the container is not touched after the first wait.
    std::shared_ptr<VaultRepository> repo = container->read(vaultRepositoryProvider);
    std::shared_ptr<VaultPdfRasteriser> rasteriser = container->read(vaultPdfRasteriserProvider);
    std::shared_ptr<platform::ImageEncoder> encoder = container->read(platform::imageEncoderProvider);
    std::shared_ptr<VaultThumbCache> cache = container->read(vaultThumbCacheProvider);
    for (const VaultItem& paper : todo) {
        // A failure at any step ends this paper alone; the loop goes on with the next.
        try {
            auto u = repo->itemUrl(paper.id, true);
            const QString url = co_await std::move(u);
            auto b = repo->fetchBytes(url);
            const QByteArray bytes = co_await std::move(b);
            auto th = vaultPdfThumb(rasteriser, encoder, bytes);
            const std::optional<QByteArray> thumb = co_await std::move(th);
            if (!thumb) continue;
            auto up = repo->addThumb(paper.id, *thumb);
            const std::optional<VaultItem> updated = co_await std::move(up);
            // Cache keys leave out the query part, so the new address may share its key with the
            // old picture. Both are dropped before `update`, so a redraw it sets off does not find
            // the old one.
            if (cache) {
                cache->forget(paper.thumbUrl);
                if (updated) cache->forget(updated->thumbUrl);
            }
            if (updated && update) update(*updated);
        } catch (...) {
        }
    }
}
