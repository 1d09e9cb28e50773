#pragma once

// Built into a library of its own with the PDF toolkit, so only this file's source sees
// it: the header holds plain core and picture types.

#include <QByteArray>
#include <QImage>
#include <QObject>

class QBuffer;
class QPdfDocument;

// Draws the pages of a PDF held in memory, one page per turn of the event loop, so the
// window never freezes. `cancel` (or deleting the object) stops before the next page.
class VaultPdfRender : public QObject {
    Q_OBJECT
public:
    explicit VaultPdfRender(QObject* parent = nullptr);
    ~VaultPdfRender() override;

    // Draws up to `limit` pages from the first, at `dpi`. Each page comes through `page`
    // on its own turn; `finished` comes once, never inside this call: after the last page,
    // after a cancel, or (ok false) for bytes that are no readable PDF.
    void start(QByteArray pdf, int dpi, int limit);
    void cancel();
    bool cancelled() const { return cancelled_; }
    // The document's page count once it is read, else 0.
    int pageCount() const;

Q_SIGNALS:
    void page(int index, const QImage& image);
    void finished(bool ok);

private:
    void onStatus();
    void step(int index);
    void finish(bool ok);

    QByteArray bytes_;
    QBuffer* buffer_ = nullptr;
    QPdfDocument* doc_ = nullptr;
    int dpi_ = 72;
    int last_ = -1;
    bool started_ = false;
    bool drawing_ = false;
    bool cancelled_ = false;
    bool done_ = false;
};
