/*
 * Shows groups as a vertical list of cards, each with a cover, a title, up to two lines of
 * description and a call line. A private model holds either the cards or a fixed set of skeleton
 * rows, and a delegate paints both kinds, mirroring the geometry itself for right to left.
 * setCards() and showSkeleton() each replace the whole content, and choosing a real card emits
 * cardActivated() with its slug. Model and delegate share two conventions: the numbered user
 * roles, and a disabled row meaning a skeleton.
 */
#include "app/features/reels/browse/reel_group_cards.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/browse/reel_tile_grid.h"

namespace {
const QColor kGroupGold(0xD9, 0xB4, 0x5A);
const QColor kGroupLightGold(0xE8, 0xCF, 0x8E);
// Fits the 72 px cover with 12 px above and below it; change it together with the cover geometry
// in the delegate's paint().
constexpr int kGroupCardHeight = 96;
constexpr int kGroupGap = 10;
}  // namespace

class ReelGroupCardList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    std::vector<ReelGroupCard> cards;
    bool skeleton = false;
    void reset(std::vector<ReelGroupCard> next, bool skeletonRows) {
        // Cards and flag change within one reset, so the view never reads new cards with the old
        // flag or the other way round.
        beginResetModel();
        cards = std::move(next);
        skeleton = skeletonRows;
        endResetModel();
    }
    // While the skeleton shows there are four rows, however many cards are held. A valid parent
    // has no rows because the list is flat.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : skeleton ? 4 : int(cards.size()); }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The delegate recognises a skeleton row by its missing enabled flag, so a real card must
        // stay enabled.
        return skeleton ? Qt::NoItemFlags : QAbstractListModel::flags(index);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (skeleton || !index.isValid() || index.row() >= int(cards.size())) return {};
        const ReelGroupCard& c = cards[std::size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole: return c.title;
            // The user roles are a contract with their readers: the list reads the slug from the
            // first, the delegate reads description, call line and cover address from the next
            // three. Renumber them in all places at once.
            case Qt::UserRole: return c.slug;
            case Qt::UserRole + 1: return c.description;
            case Qt::UserRole + 2: return c.callLine;
            case Qt::UserRole + 3: return c.coverUrl;
            default: return {};
        }
    }
};

// A null pointer and a null image both give the gradient with the library symbol. `badge` adds the
// play disc, and `rtl` only chooses the side it sits on.
void paintReelGroupCover(QPainter& p, const QRectF& box, const QImage* cover, bool rtl, bool badge) {
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 14, 14);
    // The clip rounds the corners of everything drawn below, the shade included; the closing
    // restore() lifts it for the caller.
    p.setClipPath(clip);
    if (cover && !cover->isNull()) {
        // Fills the box and crops evenly. A 1600x900 cover in a 72x72 box becomes 128x72, with 28
        // px cut off at either side.
        const QSizeF s = QSizeF(cover->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()), *cover);
    } else {
        // Top-left to bottom-right in both reading directions.
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, QColor(0x3A, 0x2F, 0x18));
        g.setColorAt(1, QColor(0x0A, 0x09, 0x0C));
        p.fillRect(box, g);
        symbols::paint(p, u"video_library", QRectF(box.center().x() - 12, box.center().y() - 12, 24, 24), kGroupLightGold);
    }
    if (badge) {
        // Darkens the bottom 26 px, from clear to mostly black, so that the disc stands out on a
        // bright cover.
        QLinearGradient shade(QPointF(0, box.bottom() - 26), QPointF(0, box.bottom()));
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 170));
        p.fillRect(QRectF(box.left(), box.bottom() - 26, box.width(), 26), shade);
        const QRectF disc(rtl ? box.right() - 6 - 22 : box.left() + 6, box.bottom() - 6 - 22, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(217, 180, 90, 70));
        p.drawEllipse(disc.adjusted(-2, -2, 2, 2));
        p.setBrush(kGroupGold);
        p.drawEllipse(disc);
        symbols::paint(p, u"play_arrow", disc.adjusted(4, 4, -4, -4), QColor(0x15, 0x13, 0x1A));
    }
    p.restore();
}

namespace {

class ReelGroupCardDelegate : public QStyledItemDelegate {
public:
    // The parent has to be the item view: paint() casts parent() to one to pass it on with the
    // picture request.
    ReelGroupCardDelegate(std::shared_ptr<ImageCache> images, QObject* parent) : QStyledItemDelegate(parent), images_(std::move(images)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kGroupCardHeight + kGroupGap};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool skeleton = !(index.flags() & Qt::ItemIsEnabled);
        // Half the gap goes above and half below, so neighbouring cards lie 10 px apart. A 400x106
        // row at the origin gives a card from x = 16 to 384 and y = 5 to 101, 96 px high.
        const QRectF card = QRectF(option.rect).adjusted(16, kGroupGap / 2.0, -16, -kGroupGap / 2.0);
        p->setPen(QPen(skeleton ? QColor(255, 255, 255, 24) : QColor(217, 180, 90, 60), 1));
        p->setBrush(option.state & QStyle::State_MouseOver && !skeleton ? QColor(0x1F, 0x1B, 0x25) : QColor(0x17, 0x15, 0x1C));
        // The half pixel inset centres the 1 px border on whole pixels, which keeps it sharp.
        p->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        const QRectF cover(rtl ? card.right() - 12 - 72 : card.left() + 12, card.top() + 12, 72, 72);
        // The text lies between the cover and the 24 px kept for the chevron. For a card from x =
        // 16 to 384 that is 112 to 348 from left to right and 52 to 288 mirrored, 236 px either
        // way. textStart is the left edge in both directions, not the reading start.
        const qreal textStart = rtl ? card.left() + 12 + 24 : cover.right() + 12;
        const qreal textEnd = rtl ? cover.left() - 12 : card.right() - 12 - 24;
        const qreal textW = textEnd - textStart;
        if (skeleton) {
            paintReelGroupCover(*p, cover, nullptr, rtl, false);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0x2A, 0x27, 0x30));
            qreal y = cover.top() + 10;
            // Each entry is width, height and the space after it, so the bars start 10, 30 and 46
            // px below the cover's top. A narrow card shortens them to the text width, and from
            // right to left they line up on the right.
            for (const auto& [w, h, after] : {std::tuple{140.0, 12.0, 8.0}, {200.0, 10.0, 6.0}, {80.0, 10.0, 0.0}}) {
                const qreal bw = std::min(w, textW);
                p->drawRoundedRect(QRectF(rtl ? textEnd - bw : textStart, y, bw, h), 10, 10);
                y += h + after;
            }
            p->restore();
            return;
        }
        const QString url = index.data(Qt::UserRole + 3).toString();
        const std::optional<QImage> image = reelBrowsePicture(images_, url, qobject_cast<QAbstractItemView*>(parent()), index, asked_);
        paintReelGroupCover(*p, cover, image ? &*image : nullptr, rtl, true);

        // Absolute: the painter is already right to left and would mirror the side back.
        const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        QFont title = option.font;
        title.setPixelSize(15);
        title.setBold(true);
        const QFontMetricsF tm(title);
        QFont body = option.font;
        body.setPixelSize(12);
        const QFontMetricsF bm(body);
        const QString desc = index.data(Qt::UserRole + 1).toString().trimmed();
        // Up to two lines of description, the second cut with an ellipsis.
        QStringList lines;
        if (!desc.isEmpty()) {
            // The layout finds where the first line breaks. The second line then takes all the
            // remaining text, not only what fits, because elidedText() adds an ellipsis only to
            // text that is too wide.
            QTextLayout layout(desc, body);
            QTextOption opt;
            opt.setTextDirection(option.direction);
            layout.setTextOption(opt);
            layout.beginLayout();
            for (int i = 0; i < 2; ++i) {
                QTextLine line = layout.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(textW);
                lines << desc.mid(line.textStart(), i == 1 ? -1 : line.textLength()).trimmed();
            }
            layout.endLayout();
            if (lines.size() == 2) lines[1] = bm.elidedText(lines[1], Qt::ElideRight, textW);
        }
        // Title, description and call line are centred on the cover as one block. With a 18 px
        // title and 14 px body lines, two description lines make 18 + 28 + 6 + 14 = 66 px,
        // starting 3 px below the cover's top; without a description it is 38 px, starting 17 px
        // below.
        const qreal block = tm.height() + lines.size() * bm.height() + 6 + bm.height();
        qreal y = cover.center().y() - block / 2;
        p->setFont(title);
        p->setPen(Qt::white);
        p->drawText(QRectF(textStart, y, textW, tm.height()), side | Qt::AlignVCenter,
                    tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textW));
        y += tm.height();
        p->setFont(body);
        p->setPen(QColor(0x9A, 0x97, 0xA3));
        for (const QString& line : lines) {
            p->drawText(QRectF(textStart, y, textW, bm.height()), side | Qt::AlignVCenter, line);
            y += bm.height();
        }
        y += 6;
        const QString call = index.data(Qt::UserRole + 2).toString();
        // A 16 px icon, a 4 px gap and the text. Mirrored, with textEnd at 288 and a 60 px text,
        // the block starts at 208, the text ends at 268 and the icon fills 272 to 288.
        const qreal callW = 16 + 4 + bm.horizontalAdvance(call);
        const qreal callX = rtl ? textEnd - callW : textStart;
        symbols::paint(*p, u"play_circle", QRectF(rtl ? textEnd - 16 : callX, y + (bm.height() - 16) / 2, 16, 16), kGroupLightGold);
        p->setPen(kGroupLightGold);
        p->drawText(QRectF(rtl ? callX : callX + 20, y, callW - 20, bm.height()), side | Qt::AlignVCenter, call);
        const QRectF chevron(rtl ? card.left() + 10 : card.right() - 10 - 20, card.center().y() - 10, 20, 20);
        symbols::paint(*p, rtl ? u"chevron_left" : u"chevron_right", chevron, QColor(0x9A, 0x97, 0xA3));
        p->restore();
    }

private:
    std::shared_ptr<ImageCache> images_;
    // Kept from one paint to the next and handed to each picture request; mutable because paint()
    // is const.
    mutable QSet<QString> asked_;
};

}  // namespace

ReelGroupCardList::ReelGroupCardList(std::shared_ptr<ImageCache> images, QWidget* parent) : QListView(parent), model_(new Model(this)) {
    setModel(model_);
    setItemDelegate(new ReelGroupCardDelegate(std::move(images), this));
    // Lets the view measure one row and reuse the result, which holds only while sizeHint() gives
    // every row the same height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;padding-top:8px;}"));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) {
        // Skeleton rows return no data, so without this test an empty slug could be sent out.
        if (!model_->skeleton) Q_EMIT cardActivated(i.data(Qt::UserRole).toString());
    });
    connect(this, &QListView::activated, this, [this](const QModelIndex& i) {
        if (!model_->skeleton) Q_EMIT cardActivated(i.data(Qt::UserRole).toString());
    });
}

// Also ends the skeleton, even with an empty vector, which leaves a list without rows.
void ReelGroupCardList::setCards(std::vector<ReelGroupCard> cards) { model_->reset(std::move(cards), false); }
// Drops the cards held so far, so cards() is empty until the next setCards().
void ReelGroupCardList::showSkeleton() { model_->reset({}, true); }
bool ReelGroupCardList::skeleton() const { return model_->skeleton; }
// Refers to the model's own vector, whose contents the next setCards() or showSkeleton() replaces;
// copy what has to last longer.
const std::vector<ReelGroupCard>& ReelGroupCardList::cards() const { return model_->cards; }
