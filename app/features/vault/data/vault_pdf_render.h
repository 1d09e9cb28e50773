#pragma once

// Draws the pages of a PDF held in memory, one page per turn of the event loop, so the
// window never freezes. `cancel` (or deleting the object) stops before the next page. The
// PDF toolkit's form lives in the on-demand pdf library.

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <memory>

class VaultPdfRender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VaultPdfRender() override = default;

    // Draws up to `limit` pages from the first, at `dpi`. Each page comes through `page`
    // on its own turn; `finished` comes once, never inside this call: after the last page,
    // after a cancel, or (ok false) for bytes that are no readable PDF.
    virtual void start(QByteArray pdf, int dpi, int limit) = 0;
    virtual void cancel() = 0;
    virtual bool cancelled() const = 0;
    // The document's page count once it is read, else 0.
    virtual int pageCount() const = 0;

Q_SIGNALS:
    void page(int index, const QImage& image);
    void finished(bool ok);
};

// Throws OnDemandLibraryMissing when the pdf library is missing.
std::unique_ptr<VaultPdfRender> createVaultPdfRender();
