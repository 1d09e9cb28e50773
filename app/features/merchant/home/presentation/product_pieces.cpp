#include "app/features/merchant/home/presentation/product_pieces.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/home/presentation/product_pictures.h"

namespace merchant_home {

namespace {

const QColor kPictureTile(0xFF1B2230);

// Used for both measuring and drawing, so a capsule's width fits its text; a change made in only
// one of those places would break that.
QFont capsuleFont() {
    QFont f;
    f.setPixelSize(10);
    f.setWeight(QFont::ExtraBold);
    return f;
}

}  // namespace

void paintProductPicture(QPainter& p, const QRectF& box, const std::optional<QImage>& image, bool hasUrl, PictureFit fit, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    // The tile is filled before the clip is set, so a picture that leaves bars in contain mode
    // shows this colour in them.
    p.fillPath(clip, kPictureTile);
    if (image && !image->isNull()) {
        p.setClipPath(clip);
        QSizeF s = image->size();
        // A 400×400 picture in a 300×200 box becomes 300×300 for cover, with 50 cut off above and
        // below by the clip, and 200×200 for contain, with 50 of bare tile on either side.
        s.scale(box.size(), fit == PictureFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, *image);
    } else {
        // A third of the shorter side, at most 32: a 60×90 box gets an icon of 20, a 200×200 box
        // one of 32.
        const qreal icon = std::min<qreal>(32, std::min(box.width(), box.height()) / 3);
        symbols::paint(p, hasUrl ? u"broken_image" : u"image", QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                       domain_look::textMuted());
    }
    // Also drops the clip, so the caller can go on painting outside the box.
    p.restore();
}

// The icon wins when both are given: 13 for the glyph and 6 on each side make 25. Text gets 7 on
// each side. Callers use this to place a capsule against a right edge before painting it.
qreal capsuleWidth(const QString& text, const QString& icon) {
    if (!icon.isEmpty()) return 13 + 12;
    return QFontMetricsF(capsuleFont()).horizontalAdvance(text) + 14;
}

qreal paintCapsule(QPainter& p, const QPointF& topLeft, const QString& text, const QString& icon, const QColor& color) {
    const qreal w = capsuleWidth(text, icon);
    const QRectF box(topLeft, QSizeF(w, 20));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 204));
    p.drawRoundedRect(box, 10, 10);
    if (!icon.isEmpty()) {
        symbols::paint(p, icon, QRectF(box.center().x() - 6.5, box.center().y() - 6.5, 13, 13), color);
    } else {
        p.setFont(capsuleFont());
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
    return w;
}

ProductImageTile::ProductImageTile(std::optional<QImage> image, QString url, Fit fit, qreal radius, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), url_(std::move(url)), fit_(fit), radius_(radius) {}

void ProductImageTile::setBorder(const QColor& c) {
    border_ = c;
    update();
}

void ProductImageTile::setBusy(bool busy) {
    // Repeating the same state changes nothing, so a second setBusy(true) does not stack another
    // spinner.
    if (busy && !spinner_) {
        spinner_ = new AppSpinner(AppSpinner::Look{24, QColor::fromRgba(kDotGold), 2}, this);
        spinner_->setObjectName(QStringLiteral("productTileSpinner"));
        spinner_->move(width() / 2 - 12, height() / 2 - 12);
        spinner_->show();
    } else if (!busy && spinner_) {
        delete spinner_;
        spinner_ = nullptr;
    }
    update();
}

void ProductImageTile::setEmptyText(const QString& text, const QString& icon) {
    emptyText_ = text;
    emptyIcon_ = icon;
    update();
}

void ProductImageTile::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The widget is not reparented here, so it should already be a child of the tile; its position is
// in the tile's coordinates.
void ProductImageTile::placeAtTopEnd(QWidget* w) {
    corner_ = w;
    w->show();
    // The handler ignores its event, so a null one is enough to place the corner widget at once
    // instead of at the next resize.
    resizeEvent(nullptr);
}

void ProductImageTile::click() {
    if (action_) action_();
}

void ProductImageTile::resizeEvent(QResizeEvent*) {
    if (spinner_) spinner_->move(width() / 2 - 12, height() / 2 - 12);
    if (corner_) {
        // In a tile 100 wide, a corner widget 24 wide stands at x = 70 left to right and at x = 6
        // right to left.
        const int x = layoutDirection() == Qt::RightToLeft ? 6 : width() - corner_->width() - 6;
        corner_->move(x, 6);
        corner_->raise();
    }
}

void ProductImageTile::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the tile does nothing, which lets the user slide off to cancel a press.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void ProductImageTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The inset leaves room for the 1 px border, whose stroke reaches half a pixel beyond this box
    // and would otherwise be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // The order matters: a busy tile hides its picture, the prompt needs an icon and neither image
    // nor address, and everything else goes to the common painter.
    if (spinner_) {
        paintProductPicture(p, box, std::nullopt, false, fit_, radius_);
        // The spinner stands where the icon would.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(box, radius_, radius_);
        p.fillPath(clip, kPictureTile);
    } else if (!emptyIcon_.isEmpty() && (!image_ || image_->isNull()) && url_.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(box, radius_, radius_);
        p.fillPath(clip, kPictureTile);
        const QColor gold = QColor::fromRgba(kDotGold);
        const bool small = height() < 100;
        const qreal icon = small ? 20 : 30;
        // In a tile 80 high the centre is 40, so the icon spans 22 to 42 and the text starts at
        // 44.
        const qreal top = box.center().y() - (small ? 18 : 26);
        symbols::paint(p, emptyIcon_, QRectF(box.center().x() - icon / 2, top, icon, icon), gold);
        QFont f = font();
        f.setPixelSize(small ? 11 : 13);
        p.setFont(f);
        p.setPen(domain_look::textSecondary());
        p.drawText(QRectF(box.left(), top + icon + 2, box.width(), 20), Qt::AlignHCenter | Qt::AlignTop, emptyText_);
    } else {
        paintProductPicture(p, box, image_, !url_.isEmpty(), fit_, radius_);
    }
    if (border_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(*border_, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, radius_, radius_);
    }
}

ProductGallery::ProductGallery(QStringList urls, ProductPictures* pictures, QWidget* parent)
    : QWidget(parent), urls_(std::move(urls)), pictures_(pictures) {
    setObjectName(QStringLiteral("merchantProductGallery"));
    setFixedHeight(260);
    // Any arriving picture repaints the gallery, whichever page is open; paintEvent() then asks
    // for the current address again.
    if (pictures_) connect(pictures_, &ProductPictures::arrived, this, qOverload<>(&QWidget::update));
}

void ProductGallery::setPage(int page) {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (urls_.isEmpty()) return;
    page_ = std::clamp(page, 0, int(urls_.size()) - 1);
    update();
}

void ProductGallery::mouseReleaseEvent(QMouseEvent* e) {
    // A tap on the end half turns to the next page, on the start half to the one before.
    if (urls_.size() < 2) return;
    // In a gallery 400 wide, a tap at x = 300 goes forward left to right and back right to left.
    // setPage() clamps, so a forward tap on the last page stays there.
    const bool endHalf = (e->position().x() > width() / 2) != (layoutDirection() == Qt::RightToLeft);
    setPage(page_ + (endHalf ? 1 : -1));
}

void ProductGallery::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = QRectF(rect());
    if (urls_.isEmpty()) {
        paintProductPicture(p, box, std::nullopt, false, PictureFit::contain, 14);
        return;
    }
    const QString& url = urls_[page_];
    paintProductPicture(p, box, pictures_ ? pictures_->picture(url) : std::nullopt, !url.isEmpty(), PictureFit::contain, 14);
    if (urls_.size() < 2) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Dots of 6 with gaps of 6: three pages take 18 + 12 = 30, so the first dot starts 15 left of
    // the centre and each next one 12 further on.
    const qreal total = urls_.size() * 6 + (urls_.size() - 1) * 6;
    qreal x = box.center().x() - total / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < urls_.size(); ++i) {
        // Dots are drawn from left to right, so right to left the index is mirrored: with three
        // pages the leftmost dot stands for page 2 and the rightmost for page 0.
        const int shown = rtl ? int(urls_.size()) - 1 - i : i;
        QColor c = shown == page_ ? QColor::fromRgba(kDotGold) : QColor(0x9A, 0xA3, 0xB2);
        if (shown != page_) c.setAlphaF(0.5);
        p.setBrush(c);
        p.drawEllipse(QRectF(x, box.bottom() - 10 - 6, 6, 6));
        x += 12;
    }
}

void clearLayoutLater(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() leaves the widget in place until the event loop runs, so it is hidden
            // now to keep it from showing beside its replacement.
            w->hide();
            w->setObjectName(QString());
            for (QObject* child : w->findChildren<QObject*>()) child->setObjectName(QString());
            w->deleteLater();
        }
        // Nested layouts are emptied first, because for them the item deleted next is the layout
        // itself.
        if (QLayout* inner = item->layout()) clearLayoutLater(inner);
        delete item;
    }
}

QWidget* summaryRow(const QString& icon, const QString& label, const QString& value, bool last) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(12, 8, 12, 0);
    col->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new AppIconView(symbols::icon(icon, domain_look::textSecondary()), 18, domain_look::textSecondary()));
    row->addWidget(domain_look::text(label, 13, 400, 1, QColor(0xFF8A93A6)), 1);
    row->addWidget(domain_look::text(bidi::isolate(value), 13, 700, 1, domain_look::textMain()));
    col->addLayout(row);
    if (!last) {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        col->addWidget(rule);
    } else {
        col->addSpacing(4);
    }
    return w;
}

QWidget* textSection(const QString& title, const QString& body) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(domain_look::text(title, 14, 800, 1, domain_look::textMain()));
    col->addWidget(domain_look::text(bidi::isolate(body), 13, 400, 30, QColor(0xFF8A93A6)));
    return w;
}

}  // namespace merchant_home
