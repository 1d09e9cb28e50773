/*
 * Draws search results as a flat list of rows and reports the target of a row that is clicked or
 * activated. setRows hands a whole new vector to the model, which resets the view; the delegate
 * then reads each row back through the model's roles while painting. The delegate mirrors its
 * layout for right-to-left text, and the list is both its owner and the view it passes along when
 * it asks for avatar pictures.
 */
#include "app/features/reels/browse/search/reel_search_rows.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/browse/reel_tile_grid.h"

class ReelSearchRowList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    std::vector<ReelSearchRow> rows;
    // Swaps the whole list inside a begin/end reset pair, so the view drops its old indexes and
    // asks for the row count again. Assigning rows outside that pair would leave the view painting
    // with stale indexes.
    void reset(std::vector<ReelSearchRow> next) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }
    // The list is flat: a valid parent is itself a row and has no children, so it gets 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        // An index that is invalid or past the end yields an empty QVariant, which the delegate's
        // toString() and toBool() turn into an empty string and false.
        if (!index.isValid() || index.row() >= int(rows.size())) return {};
        const ReelSearchRow& r = rows[std::size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole: return r.title;
            case KeyRole: return r.key;
            case SubtitleRole: return r.subtitle;
            case AvatarRole: return r.avatarUrl;
            case IconRole: return r.icon;
            case VerifiedRole: return r.verified;
            case TargetRole: return r.target;
            default: return {};
        }
    }
};

namespace {

// Paints one row without child widgets. Its parent must be the item view, because paint casts
// parent() to QAbstractItemView for the picture request.
class ReelSearchRowDelegate : public QStyledItemDelegate {
public:
    ReelSearchRowDelegate(std::shared_ptr<ImageCache> images, QObject* parent) : QStyledItemDelegate(parent), images_(std::move(images)) {}

    // The fixed height of 64 matches the avatar geometry in paint: 10 above, 44 for the circle, 10
    // below. Change them together; the list also relies on equal heights through
    // setUniformItemSizes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {option.rect.width(), 64}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (option.state & QStyle::State_MouseOver) p->fillRect(r, QColor(255, 255, 255, 14));
        const bool rtl = option.direction == Qt::RightToLeft;
        // QRect::right() is left + width - 1. For a row at x 0 and 360 wide, the avatar starts at
        // 16 left-to-right, or at 359 - 60 = 299 right-to-left.
        const QRectF avatar(rtl ? r.right() - 16 - 44 : r.left() + 16, r.top() + 10, 44, 44);
        QPainterPath circle;
        circle.addEllipse(avatar);
        p->fillPath(circle, QColor(0x26, 0x23, 0x2E));
        const QString url = index.data(ReelSearchRowList::AvatarRole).toString();
        const std::optional<QImage> image = reelBrowsePicture(images_, url, qobject_cast<QAbstractItemView*>(parent()), index, asked_);
        if (image && !image->isNull()) {
            p->save();
            p->setClipPath(circle);
            // Scales to cover the circle and lets the clip cut the overflow: a 200x100 picture
            // becomes 88x44 and loses 22 on each side.
            const QSizeF s = QSizeF(image->size()).scaled(avatar.size(), Qt::KeepAspectRatioByExpanding);
            p->drawImage(QRectF(avatar.center().x() - s.width() / 2, avatar.center().y() - s.height() / 2, s.width(), s.height()), *image);
            p->restore();
        } else {
            symbols::paint(*p, index.data(ReelSearchRowList::IconRole).toString(), avatar.adjusted(10, 10, -10, -10), QColor(0xD9, 0xB4, 0x5A));
        }
        // textStart and textEnd are the left and right edges in both directions. In a 360 wide row
        // they are 72 and 343 left-to-right, 16 and 287 right-to-left.
        const int textStart = rtl ? r.left() + 16 : int(avatar.right()) + 12;
        const int textEnd = rtl ? int(avatar.left()) - 12 : r.right() - 16;
        QFont title = option.font;
        title.setPixelSize(15);
        title.setBold(true);
        const QFontMetrics tm(title);
        const bool verified = index.data(ReelSearchRowList::VerifiedRole).toBool();
        // The 20 reserved here is the 4 gap plus the 16 mark drawn below, so a long name is elided
        // before it can run under the mark. The floor of 10 keeps the width positive in a very
        // narrow row.
        const int badge = verified ? 20 : 0;
        const QString name = tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::max(10, textEnd - textStart - badge));
        const QString sub = index.data(ReelSearchRowList::SubtitleRole).toString();
        // With no subtitle the title is centred in the row; otherwise it moves up to leave room
        // for the second line.
        const int titleTop = sub.isEmpty() ? r.top() + (r.height() - tm.height()) / 2 : r.top() + 12;
        p->setFont(title);
        p->setPen(Qt::white);
        const int nameW = tm.horizontalAdvance(name);
        const QRect nameBox(rtl ? textEnd - nameW : textStart, titleTop, nameW, tm.height());
        // AlignAbsolute stops Qt from mirroring left and right by layout direction, since the code
        // has already picked the side.
        p->drawText(nameBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), name);
        if (verified) {
            const QRectF mark(rtl ? nameBox.left() - 4 - 16 : nameBox.right() + 4, nameBox.center().y() - 8, 16, 16);
            symbols::paint(*p, u"verified", mark, QColor(0x5A, 0xB4, 0xF0));
        }
        if (!sub.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(12);
            p->setFont(small);
            p->setPen(QColor(0x9A, 0x97, 0xA3));
            const QFontMetrics sm(small);
            p->drawText(QRect(textStart, nameBox.bottom() + 4, textEnd - textStart, sm.height()),
                        Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), sm.elidedText(sub, Qt::ElideRight, textEnd - textStart));
        }
        p->restore();
    }

private:
    std::shared_ptr<ImageCache> images_;
    // Mutable because paint is const, yet the picture helper is handed this set on each call; it
    // lives as long as the delegate.
    mutable QSet<QString> asked_;
};

}  // namespace

ReelSearchRowList::ReelSearchRowList(std::shared_ptr<ImageCache> images, QWidget* parent) : QListView(parent), model_(new Model(this)) {
    setModel(model_);
    setItemDelegate(new ReelSearchRowDelegate(std::move(images), this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { Q_EMIT rowActivated(i.data(TargetRole).toString()); });
    connect(this, &QListView::activated, this, [this](const QModelIndex& i) { Q_EMIT rowActivated(i.data(TargetRole).toString()); });
}

void ReelSearchRowList::setRows(std::vector<ReelSearchRow> rows) {
    model_->reset(std::move(rows));
}

// Refers to the model's own vector, so references to its elements do not survive the next setRows.
const std::vector<ReelSearchRow>& ReelSearchRowList::rows() const { return model_->rows; }

// Linear search by key; the first match wins, and -1 means the key is absent.
int ReelSearchRowList::rowOf(const QString& key) const {
    for (std::size_t i = 0; i < model_->rows.size(); ++i)
        if (model_->rows[i].key == key) return int(i);
    return -1;
}
