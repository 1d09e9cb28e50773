/*
 * Lists a showroom's offerings as painted rows with a thumbnail, title, price and availability
 * pill. OfferingsModel holds the products and a pointer to the picture source; OfferingDelegate
 * reads both through the model and asks for the picture at each paint. When a picture arrives
 * later, the model reports the rows that use it as changed, which makes the view paint them again.
 * OfferingsView ties the two together and turns a click into offeringChosen.
 */
#include "app/features/merchant/presentation/showroom/offerings_list.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"

namespace showroom {

// The source is kept as a plain pointer and used at once, so it must not be null and must outlive
// the painting.
OfferingsModel::OfferingsModel(PictureSource* pictures, QObject* parent) : QAbstractListModel(parent), pictures_(pictures) {
    connect(pictures_, &PictureSource::arrived, this, [this](const QString& url) {
        // Products may share a cover, so the search goes on after a match. A product without a
        // cover never equals the address.
        for (int i = 0; i < int(products_.size()); ++i)
            if (products_[std::size_t(i)].coverImageUrl == url) Q_EMIT dataChanged(index(i), index(i));
    });
}

void OfferingsModel::setProducts(std::vector<MerchantProduct> products) {
    beginResetModel();
    products_ = std::move(products);
    endResetModel();
}

int OfferingsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(products_.size()); }

QVariant OfferingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(products_.size())) return {};
    const MerchantProduct& p = products_[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return p.title;
    if (role == Qt::UserRole) return p.id;
    return {};
}

OfferingDelegate::OfferingDelegate(OfferingsModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QSize OfferingDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The view lays its rows out as if it had no scroll bar; a row as wide as that would slide
    // under the bar once it shows.
    int width = option.rect.width();
    // Outside an item view the cast gives null and the offered width stands. With 400 px offered
    // and a viewport of 386 px the row becomes 386 px wide.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) width = std::min(width, view->viewport()->width());
    return QSize(width, kRowHeight);
}

void OfferingDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MerchantProduct& product = model_->product(index.row());
    const AppPalette& pal = AppTheme::of(option.widget).palette;
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool soldOut = product.soldOut();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // 4 px off the top and bottom leave 8 px between neighbouring cards.
    const QRectF card = QRectF(option.rect).adjusted(0, 4, 0, -4);
    p->setPen(QColor::fromRgba(pal.border));
    p->setBrush(QColor::fromRgba(option.state & QStyle::State_MouseOver ? pal.surfaceElevated : pal.surface));
    p->drawRoundedRect(card, 14, 14);

    // The thumbnail on the reading start, faded for a sold-out offering.
    const QRectF thumb(rtl ? card.right() - 8 - 72 : card.left() + 8, card.top() + (card.height() - 72) / 2, 72, 72);
    QPainterPath clip;
    clip.addRoundedRect(thumb, 10, 10);
    // The inner save and restore confine the clip and the opacity to the thumbnail; otherwise the
    // text after it would be cut off and faded as well.
    p->save();
    p->setClipPath(clip);
    p->fillRect(thumb, QColor::fromRgba(pal.surfaceMuted));
    const QString url = product.coverImageUrl.value_or(QString());
    // No image may simply mean not yet: the placeholder is drawn, and the model's dataChanged
    // brings the row back here once the picture arrives.
    const std::optional<QImage> image = model_->pictures()->picture(url);
    if (image) {
        p->setOpacity(soldOut ? 0.45 : 1.0);
        // Scales until the shorter side fills 72 px, then draws the middle. A 200 × 100 picture
        // becomes 144 × 72 and is taken from x = (144 - 72) / 2 = 36.
        const QImage scaled = image->scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p->drawImage(thumb, scaled, QRectF((scaled.width() - 72) / 2.0, (scaled.height() - 72) / 2.0, 72, 72));
    } else {
        symbols::paint(*p, u"image", QRectF(thumb.center() - QPointF(14, 14), QSizeF(28, 28)), QColor::fromRgba(pal.textMuted));
    }
    p->restore();

    const qreal textLeft = rtl ? card.left() + 12 : thumb.right() + 12;
    const qreal textRight = rtl ? thumb.left() - 12 : card.right() - 12;
    const QRectF text(textLeft, card.top() + 8, textRight - textLeft, card.height() - 16);
    // AlignAbsolute keeps Qt from swapping left and right in a right-to-left layout, which would
    // undo the choice made here.
    const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
    QFont f = option.font;
    f.setPixelSize(14);
    f.setBold(true);
    p->setFont(f);
    p->setPen(QColor::fromRgba(soldOut ? pal.textMuted : pal.textPrimary));
    const QFontMetricsF titleMetrics(f);
    const QRectF titleBox(text.left(), text.top(), text.width(), titleMetrics.lineSpacing() * 2);
    QString title = product.title;
    // The title may fill two lines, so it is measured against twice the width, less 8 px for what
    // wrapping loses: in a 200 px box it is elided beyond 392 px.
    if (titleMetrics.horizontalAdvance(title) > titleBox.width() * 2 - 8)
        title = titleMetrics.elidedText(title, Qt::ElideRight, titleBox.width() * 2 - 8);
    p->drawText(titleBox, int(side) | Qt::TextWordWrap, title);

    // f stays bold from the title on; price and pill change only its size.
    f.setPixelSize(13);
    p->setFont(f);
    p->setPen(soldOut ? QColor::fromRgba(pal.textMuted) : QColor::fromRgba(BrandColors::gold));
    const QRectF priceBox(text.left(), titleBox.bottom() + 2, text.width(), 18);
    p->drawText(priceBox, int(side), amount(product.priceMinor));

    if (const auto a = availabilityOf(product)) {
        f.setPixelSize(11);
        p->setFont(f);
        const QColor c = toneColor(option.widget, a->tone);
        // The 36 px beyond the text make room for the icon and the padding: a 60 px text gives a
        // 96 px pill.
        const qreal w = QFontMetricsF(f).horizontalAdvance(a->text) + 36;
        const QRectF pill(rtl ? text.right() - w : text.left(), priceBox.bottom() + 4, w, 20);
        QColor fill = c;
        fill.setAlphaF(0.13);
        QColor border = c;
        border.setAlphaF(0.40);
        p->setPen(border);
        p->setBrush(fill);
        p->drawRoundedRect(pill, 10, 10);
        p->setPen(c);
        symbols::paintWithText(*p, a->icon, a->text, pill, 12, option.direction);
    }
    p->restore();
}

OfferingsView::OfferingsView(PictureSource* pictures, QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("showroomOfferings"));
    setAccessibleName(tr2(QStringLiteral("المعروضات"), QStringLiteral("Offerings")));
    model_ = new OfferingsModel(pictures, this);
    setModel(model_);
    setItemDelegate(new OfferingDelegate(model_, this));
    // Valid because sizeHint() gives each row the same size whatever its index.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    // Nothing lies beyond the side edge, since sizeHint() caps rows at the viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Passes a reference into the model, so a receiver must copy what it needs beyond the next
    // setProducts().
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { Q_EMIT offeringChosen(model_->product(i.row())); });
}

}  // namespace showroom
