/*
 * Shows a paper full screen: a scroll area stacks pictures in one column and zooms them, a small
 * widget shows a cached thumbnail, and a PDF widget feeds rasterised pages into the scroll area.
 * The PDF widget starts its coroutine from the constructor; a callback counts a page, lets rebuild
 * create the view if it is missing, then adds the picture. Both coroutines hold a QPointer to
 * their widget and test it after waiting, because the widget can be deleted meanwhile.
 */
#include "app/features/vault/presentation/item/vault_item_views.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/data/vault_pdf.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/common/vault_files.h"
#include "app/features/vault/presentation/item/vault_pdf_pages.h"

namespace {
constexpr int kVaultZoomGap = 8;
constexpr double kVaultZoomStep = 1.25;
}  // namespace

// The limit is raised to at least 1 because setZoom clamps between 1 and maxZoom_, and std::clamp
// needs a lower bound that is not above the upper.
VaultZoomView::VaultZoomView(Fit fit, double maxZoom, QWidget* parent)
    : QScrollArea(parent), fit_(fit), maxZoom_(std::max(1.0, maxZoom)) {
    setFrameShape(QFrame::NoFrame);
    // The inner widget keeps its own size instead of the viewport's, so it can outgrow the view
    // and be scrolled.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | (fit == Fit::inside ? Qt::AlignVCenter : Qt::AlignTop));
    setStyleSheet(QStringLiteral("QScrollArea{background:black;} QWidget#vaultZoomInner{background:black;}"));
    setFocusPolicy(Qt::StrongFocus);
    // A Tab stop even when it shows pictures only: its pages are scrolled by keys.
    setProperty("ownTabStop", true);
    // Takes the keyboard for zoom and scrolling keys: a reader hears what it is.
    setAccessibleName(tr2(QStringLiteral("عرض الورقة"), QStringLiteral("Paper view")));
    inner_ = new QWidget;
    inner_->setObjectName(QStringLiteral("vaultZoomInner"));
    column_ = new QVBoxLayout(inner_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kVaultZoomGap);
    // Ties the inner widget's size to the layout's size hint, so it follows the fixed sizes
    // relayout gives the labels.
    column_->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(inner_);
}

void VaultZoomView::addPicture(const QPixmap& picture, const QString& key) {
    auto* l = new QLabel(inner_);
    l->setObjectName(key);
    l->setScaledContents(true);
    l->setPixmap(picture);
    // Pictures go in before the footer, so that it stays last however late a page arrives.
    const int at = footer_ ? column_->indexOf(footer_) : column_->count();
    column_->insertWidget(at, l, 0, Qt::AlignHCenter);
    pictures_.emplace_back(picture, l);
    namePictures();
    relayout();
}

void VaultZoomView::namePictures() {
    // Each page a reader reaches is named by its place among the pages shown.
    const QString of = QString::number(pictures_.size());
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const QString n = QString::number(i + 1);
        pictures_[i].second->setAccessibleName(tr2(QStringLiteral("الصفحة ") + n + QStringLiteral(" من ") + of,
                                                   QStringLiteral("Page ") + n + QStringLiteral(" of ") + of));
    }
}

void VaultZoomView::setFooter(QWidget* footer) {
    // The old footer is hidden at once because deleteLater waits for the event loop, and a hidden
    // widget takes no room in the layout until then.
    if (footer_) {
        footer_->hide();
        footer_->deleteLater();
    }
    footer_ = footer;
    if (footer) {
        footer->setParent(inner_);
        column_->addWidget(footer, 0, Qt::AlignHCenter);
        footer->show();
    }
    relayout();
}

void VaultZoomView::setZoom(double zoom) {
    const double z = std::clamp(zoom, 1.0, maxZoom_);
    // Zooming on at either limit gives the same value and ends here, without a new layout.
    if (qFuzzyCompare(z, zoom_)) return;
    // Keep the middle of what is seen in the middle.
    const double fx = horizontalScrollBar()->maximum() > 0 ? double(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum() : 0.5;
    const double fy = verticalScrollBar()->maximum() > 0 ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum() : 0.0;
    zoom_ = z;
    relayout();
    horizontalScrollBar()->setValue(int(fx * horizontalScrollBar()->maximum()));
    verticalScrollBar()->setValue(int(fy * verticalScrollBar()->maximum()));
}

// Sizes come from the original pictures each time, so rounding does not add up over repeated
// zooms. By width, a viewport of 832 leaves w = 800, a 1000 x 1400 page becomes 800 x 1120, and
// zoom 1.25 makes its label 1000 x 1400.
void VaultZoomView::relayout() {
    const QSize room = viewport()->size();
    const int w = std::max(40, room.width() - (fit_ == Fit::width ? 32 : 0));
    for (auto& [picture, label] : pictures_) {
        if (picture.isNull()) continue;
        QSize s = picture.size();
        if (fit_ == Fit::inside) s = s.scaled(room.boundedTo(QSize(std::max(40, room.width()), std::max(40, room.height()))), Qt::KeepAspectRatio);
        else s = QSize(w, int(double(picture.height()) * w / std::max(1, picture.width())));
        label->setFixedSize(std::max(1, int(s.width() * zoom_)), std::max(1, int(s.height() * zoom_)));
    }
    // setZoom uses the scroll ranges right after this call, so the new size has to be taken here.
    inner_->adjustSize();
}

void VaultZoomView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void VaultZoomView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A usual wheel notch is 120 units, so a delta of 240 gives two steps and multiplies the
        // zoom by 1.25 twice, 1.5625 in all; a negative delta divides.
        const int steps = event->angleDelta().y() / 120;
        if (steps) setZoom(zoom_ * std::pow(kVaultZoomStep, steps));
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void VaultZoomView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
        setZoom(zoom_ * kVaultZoomStep);
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        setZoom(zoom_ / kVaultZoomStep);
        return;
    }
    // The pages by keys as a reader's document: a screen at a time, a line, or to either end.
    QScrollBar* down = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageDown: down->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
        case Qt::Key_PageUp: down->triggerAction(QAbstractSlider::SliderPageStepSub); return;
        case Qt::Key_Space:
            down->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_Down: down->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
        case Qt::Key_Up: down->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
        case Qt::Key_End: down->setValue(down->maximum()); return;
        case Qt::Key_Home: down->setValue(down->minimum()); return;
        default: break;
    }
    QScrollArea::keyPressEvent(event);
}

void VaultZoomView::mouseDoubleClickEvent(QMouseEvent*) { setZoom(zoom_ > 1.0 ? 1.0 : std::min(2.5, maxZoom_)); }

// Without a cache the fallback is shown at once; a picture already cached is shown during
// construction, with no empty moment; otherwise load fetches it.
VaultThumbImage::VaultThumbImage(std::shared_ptr<VaultThumbCache> cache, QString url, QSize maxSize, QPixmap fallback,
                                 QWidget* parent)
    : QWidget(parent), max_(maxSize), fallback_(std::move(fallback)) {
    setObjectName(QStringLiteral("vaultThumbImage"));
    setFixedSize(0, 0);
    if (!cache) {
        present(fallback_.toImage(), false);
        return;
    }
    if (std::optional<QImage> ready = cache->cachedImage(url)) {
        present(*ready, true);
        return;
    }
    load(std::move(cache), std::move(url));
}

void VaultThumbImage::present(const QImage& picture, bool rounded) {
    if (picture.isNull()) return;
    picture_ = picture;
    rounded_ = rounded;
    // A thumbnail is scaled up or down to fit max_ with its ratio kept, 520 x 320 in 260 x 320
    // giving 260 x 160; a fallback is not enlarged.
    setFixedSize(rounded ? picture.size().scaled(max_, Qt::KeepAspectRatio) : picture.size().boundedTo(max_));
    update();
}

// cache and url are taken by value so that the coroutine's frame owns them after the constructor
// has returned.
QCoro::Task<void> VaultThumbImage::load(std::shared_ptr<VaultThumbCache> cache, QString url) {
    QPointer<VaultThumbImage> self(this);
    QImage img;
    try {
        auto t = cache->image(url);
        img = co_await std::move(t);
    } catch (...) {
        img = QImage();
    }
    if (!self) co_return;
    if (!img.isNull()) present(img, true);
    else present(fallback_.toImage(), false);
}

void VaultThumbImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (rounded_) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        p.setClipPath(clip);
    }
    p.drawImage(QRectF(rect()), picture_);
}

QWidget* vaultBusyIndicator(const QString& key, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(key);
    // Equal ends of zero put a QProgressBar in its busy state, with no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:#333;border:none;border-radius:2px;}"
                                      "QProgressBar::chunk{background:white;border-radius:2px;}"));
    return bar;
}

VaultPdfPages::VaultPdfPages(di::ProviderContainer& container, VaultItem item, std::function<void()> onOpen, int pageLimit,
                             QWidget* parent)
    : QWidget(parent), container_(container), item_(std::move(item)), onOpen_(std::move(onOpen)), limit_(std::max(1, pageLimit)) {
    setObjectName(QStringLiteral("vaultPdfView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // rebuild comes first so that the waiting box stands while draw waits; draw runs up to its
    // first wait inside the constructor.
    rebuild();
    draw();
}

QWidget* VaultPdfPages::openButton(bool text) {
    auto* b = new QPushButton(tr2(QStringLiteral(u"افتح الملفّ"), QStringLiteral("Open the file")));
    b->setObjectName(QStringLiteral("vaultOpenFile"));
    b->setFlat(text);
    b->setStyleSheet(text ? QStringLiteral("QPushButton{color:white;background:transparent;border:none;padding:10px;text-decoration:underline;}")
                          : vault_ui::buttonCss(true));
    std::function<void()> open = onOpen_;
    connect(b, &QPushButton::clicked, this, [open] {
        if (open) open();
    });
    return b;
}

void VaultPdfPages::rebuild() {
    // Failure is tested first because failed_ implies pages_ == 0, which would otherwise pass for
    // still waiting. This branch adds its widgets anew on each run, which works because draw
    // reaches it only in its last rebuild.
    if (failed_) {
        if (waiting_) {
            waiting_->hide();
            waiting_->deleteLater();
        }
        layout_->addStretch(1);
        layout_->addWidget(openButton(false), 0, Qt::AlignCenter);
        layout_->addStretch(1);
        return;
    }
    if (pages_ == 0) {
        if (waiting_) return;
        auto* box = new QWidget(this);
        waiting_ = box;
        auto* col = new QVBoxLayout(box);
        col->addStretch(1);
        if (item_.thumbUrl && !item_.thumbStale)
            col->addWidget(new VaultThumbImage(container_.read(vaultThumbCacheProvider), *item_.thumbUrl, QSize(260, 320), {}, box), 0,
                           Qt::AlignCenter);
        col->addWidget(vaultBusyIndicator(QStringLiteral("vaultPdfWaiting"), box), 0, Qt::AlignCenter);
        col->addStretch(1);
        layout_->addWidget(box, 1);
        return;
    }
    // Created once, at the first page; later calls reuse it, so zoom and scroll position are not
    // lost as pages arrive.
    if (!view_) {
        if (waiting_) {
            waiting_->hide();
            waiting_->deleteLater();
        }
        view_ = new VaultZoomView(VaultZoomView::Fit::width, 5.0, this);
        view_->setObjectName(QStringLiteral("vaultPdfPages"));
        layout_->addWidget(view_, 1);
    }
    // The busy bar stays until done_, then gives way to the open button or a plain 16 px margin.
    // These widgets are made without a parent because setFooter takes them over.
    if (!done_) view_->setFooter(vaultBusyIndicator(QStringLiteral("vaultPdfMore")));
    else if (truncated_) view_->setFooter(openButton(true));
    else {
        auto* space = new QWidget;
        space->setFixedHeight(16);
        view_->setFooter(space);
    }
}

QCoro::Task<void> VaultPdfPages::draw() {
    QPointer<VaultPdfPages> self(this);
    auto repo = container_.read(vaultRepositoryProvider);
    auto pdf = container_.read(vaultPdfRasteriserProvider);
    const QString id = item_.id;
    const int limit = limit_;
    try {
        auto u = repo->itemUrl(id, false);
        const QString url = co_await std::move(u);
        if (!self) co_return;
        auto b = repo->fetchBytes(url);
        const QByteArray bytes = co_await std::move(b);
        if (!self) co_return;
        if (!vaultLooksPdf(bytes)) throw VaultStateError(QStringLiteral("not_pdf"));
        // One page past the limit tells a longer paper apart; it is not shown.
        VaultPdfRasteriser::PageFn onPage = [self, limit](int, const QImage& page) {
            if (!self) return false;
            // With a limit of 3, four pages are asked for: three raise pages_ to 3, and a fourth
            // call finds 3 >= 3, sets truncated_ and stops the drawing.
            if (self->pages_ >= limit) {
                self->truncated_ = true;
                return false;
            }
            // Counted before rebuild, which creates view_ only when pages_ is above zero;
            // addPicture needs that view.
            ++self->pages_;
            self->rebuild();  // the first page brings the list
            self->view_->addPicture(QPixmap::fromImage(page), QStringLiteral("vaultPdfPage"));
            return true;
        };
        auto t = pdf->stream(bytes, kDpi, limit + 1, std::move(onPage));
        co_await std::move(t);
    } catch (...) {
        if (!self) co_return;
        failed_ = pages_ == 0;
    }
    if (!self) co_return;
    // Set before the last rebuild, or the busy footer would stay under the pages.
    done_ = true;
    rebuild();
}
