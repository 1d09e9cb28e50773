// The PDF toolkit's page drawing of the vault's papers (the on-demand pdf library).
#include <QBuffer>
#include <QPdfDocument>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "app/features/vault/data/vault_pdf_render.h"
#include "app/core/loader/on_demand_library.h"

namespace {

class QtPdfVaultRender final : public VaultPdfRender {
public:
    QtPdfVaultRender();
    ~QtPdfVaultRender() override;
    void start(QByteArray pdf, int dpi, int limit) override;
    void cancel() override;
    bool cancelled() const override { return cancelled_; }
    int pageCount() const override;

private:
    void onStatus();
    void step(int index);
    void finish(bool ok);

    QByteArray bytes_;
    // Reads straight from `bytes_`, which must therefore stay unchanged while the document is in
    // use.
    QBuffer* buffer_ = nullptr;
    QPdfDocument* doc_ = nullptr;
    int dpi_ = 72;
    int last_ = -1;
    bool started_ = false;
    // Set at the first Ready, so a repeated status does not start a second run of pages.
    bool drawing_ = false;
    bool cancelled_ = false;
    bool done_ = false;
};

QtPdfVaultRender::QtPdfVaultRender() = default;

QtPdfVaultRender::~QtPdfVaultRender() { cancelled_ = true; }

int QtPdfVaultRender::pageCount() const {
    return doc_ && doc_->status() == QPdfDocument::Status::Ready ? doc_->pageCount() : 0;
}

void QtPdfVaultRender::start(QByteArray pdf, int dpi, int limit) {
    if (started_) return;
    started_ = true;
    dpi_ = std::max(1, dpi);
    // Index of the last page wanted: limit 3 gives 2, later cut to 1 for a two-page document. A
    // limit of 0 gives -1, and the first `step` finishes with ok true.
    last_ = limit - 1;
    bytes_ = std::move(pdf);
    buffer_ = new QBuffer(&bytes_, this);
    buffer_->open(QIODevice::ReadOnly);
    doc_ = new QPdfDocument(this);
    connect(doc_, &QPdfDocument::statusChanged, this, [this] { onStatus(); });
    // The first look waits for the next turn too, so nothing is signalled inside `start`.
    QPointer<QtPdfVaultRender> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->doc_->load(self->buffer_);
        // The status may have changed during `load` and been handled through the signal already;
        // `drawing_` and `done_` then make this second look do nothing.
        self->onStatus();
    });
}

// Only sets a flag; the next `step` sees it and finishes with ok true.
void QtPdfVaultRender::cancel() { cancelled_ = true; }

void QtPdfVaultRender::onStatus() {
    if (done_ || !doc_) return;
    switch (doc_->status()) {
    case QPdfDocument::Status::Ready: {
        if (drawing_) return;
        drawing_ = true;
        if (doc_->pageCount() < 1) {
            finish(false);
            return;
        }
        last_ = std::min(last_, doc_->pageCount() - 1);
        QPointer<QtPdfVaultRender> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->step(0);
        });
        break;
    }
    case QPdfDocument::Status::Error:
        finish(false);
        break;
    default:
        break;
    }
}

void QtPdfVaultRender::step(int index) {
    if (done_) return;
    if (cancelled_ || index > last_) {
        finish(true);
        return;
    }
    const QSizeF points = doc_->pagePointSize(index);
    // A point is 1/72 inch: a page 595 points wide at 60 dpi gives 595 * 60 / 72 = 495.8, so 496
    // pixels. The floor of 1 keeps the size from being empty.
    const QSize pixels(std::max(1, int(std::lround(points.width() * dpi_ / 72.0))),
                       std::max(1, int(std::lround(points.height() * dpi_ / 72.0))));
    const QImage image = doc_->render(index, pixels);
    QPointer<QtPdfVaultRender> self(this);
    Q_EMIT page(index, image);
    // A slot of `page` may have deleted this object, so `self` is tested before a member is read.
    if (!self || done_) return;
    // The next page waits for the next turn, so input and painting go first.
    QTimer::singleShot(0, this, [self, index] {
        if (self) self->step(index + 1);
    });
}

// The first result wins. The signal waits for another turn, so its slots do not run inside `load`
// or `step`.
void QtPdfVaultRender::finish(bool ok) {
    if (done_) return;
    done_ = true;
    QPointer<QtPdfVaultRender> self(this);
    QTimer::singleShot(0, this, [self, ok] {
        if (self) Q_EMIT self->finished(ok);
    });
}

}  // namespace

// createVaultPdfRender looks this function up by name and takes ownership of the object.
APP_ON_DEMAND_EXPORT VaultPdfRender* appPdfVaultRender() { return new QtPdfVaultRender; }
