/*
 * Draws the member's own clips as a scrolling list of cards and turns a click into either a play
 * request or an actions request. setClips hands a vector to the model, the delegate reads that
 * same vector through a pointer while painting, and the view reports clicks by row number. One
 * helper gives the button's rectangle for both painting and hit-testing, so what is drawn and what
 * can be pressed stay together. ownClipChips decides which chips a clip gets, and the delegate
 * measures and places them.
 */
#include "app/features/reels/browse/account/my_reels_list.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/browse/reel_tile_grid.h"

namespace {
// The 84 px thumbnail with 8 px above and below it makes a 100 px card. The gap counts towards the
// item's height but is left out of the card, so an item takes 108 px.
constexpr int kOwnRowHeight = 84 + 16;
constexpr int kOwnRowGap = 8;
const QColor kOwnRed(0xE5, 0x48, 0x4D);
}  // namespace

// Chips come out in drawing order: status first, then scheduled and pinned where they apply, and
// views last. A published, pinned clip with 12 views gives Published, Pinned and the view count.
std::vector<OwnClipChip> ownClipChips(const OwnClip& clip) {
    std::vector<OwnClipChip> out;
    switch (ownClipStatusOf(clip.status)) {
        case OwnClipStatus::published: out.push_back({QString(), tr2(QStringLiteral("منشور"), QStringLiteral("Published")), QStringLiteral("check_circle"), QColor(0x3F, 0xB9, 0x50)}); break;
        case OwnClipStatus::rejected: out.push_back({QString(), tr2(QStringLiteral("مرفوض"), QStringLiteral("Rejected")), QStringLiteral("block"), kOwnRed}); break;
        case OwnClipStatus::inReview: out.push_back({QString(), tr2(QStringLiteral("قيد المراجعة"), QStringLiteral("In review")), QStringLiteral("hourglass_empty"), QColor(0xF0, 0xA0, 0x2A)}); break;
    }
    if (clip.isScheduled)
        out.push_back({QStringLiteral("my_reel_scheduled_badge"), tr2(QStringLiteral("مجدولة"), QStringLiteral("Scheduled")), QStringLiteral("schedule"), QColor(0x6C, 0xB8, 0xF0)});
    if (clip.pinnedAt)
        out.push_back({QStringLiteral("my_reel_pinned_badge"), tr2(QStringLiteral("مثبّتة"), QStringLiteral("Pinned")), QStringLiteral("push_pin"), QColor(0xD9, 0xB4, 0x5A)});
    // The ending is a marker as well as text: the delegate recognises the views chip by it and
    // cuts off its two characters, so the two places must change together.
    out.push_back({QString(), QString::number(clip.viewCount) + QStringLiteral(" ▶"), QString(), QColor(0x9A, 0x97, 0xA3)});
    return out;
}

class MyReelsList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The delegate keeps the address of this vector. reset assigns into it instead of putting
    // another in its place, which keeps that pointer good.
    std::vector<OwnClip> clips;
    // The assignment has to sit between the begin and end calls, so that the view drops its old
    // indexes before it reads the new rows.
    void reset(std::vector<OwnClip> next) {
        beginResetModel();
        clips = std::move(next);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(clips.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(clips.size())) return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return clips[std::size_t(index.row())].title.value_or(QString());
        return {};
    }
};

namespace {

// Expects the row with its gap still included. For a 108 px item the offset is (108 - 8 - 36) / 2
// = 32, which centres the button in the 100 px card. A rectangle already shortened by the gap
// would put it 4 px too high.
QRect ownActionsRect(const QRect& row, bool rtl) {
    return QRect(rtl ? row.left() + 8 : row.right() - 8 - 36, row.top() + (row.height() - kOwnRowGap - 36) / 2, 36, 36);
}

class MyReelsDelegate : public QStyledItemDelegate {
public:
    MyReelsDelegate(std::shared_ptr<ImageCache> images, const std::vector<OwnClip>* clips, QObject* parent)
        : QStyledItemDelegate(parent), images_(std::move(images)), clips_(clips) {}
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override { return {o.rect.width(), kOwnRowHeight + kOwnRowGap}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Checked before save(), so the early return leaves the painter's state balanced.
        if (index.row() >= int(clips_->size())) return;
        const OwnClip& clip = (*clips_)[std::size_t(index.row())];
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect row = option.rect.adjusted(12, 0, -12, -kOwnRowGap);
        p->setPen(Qt::NoPen);
        p->setBrush(option.state & QStyle::State_MouseOver ? QColor(0x1F, 0x1B, 0x25) : QColor(0x17, 0x15, 0x1C));
        p->drawRoundedRect(row, 12, 12);
        const QRectF thumb(rtl ? row.right() - 8 - 56 : row.left() + 8, row.top() + 8, 56, 84);
        QPainterPath clip56;
        clip56.addRoundedRect(thumb, 8, 8);
        p->fillPath(clip56, QColor(0x26, 0x23, 0x2E));
        const QString url = clip.thumbnailUrl.value_or(QString()).trimmed();
        const std::optional<QImage> image = reelBrowsePicture(images_, url, qobject_cast<QAbstractItemView*>(parent()), index, asked_);
        if (image && !image->isNull()) {
            p->save();
            p->setClipPath(clip56);
            // Covers the thumbnail without distortion and lets the clip path cut the overhang. A
            // 1080 by 1920 picture becomes 56 by about 99.6, so nearly 8 px is lost at the top and
            // at the bottom.
            const QSizeF s = QSizeF(image->size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
            p->drawImage(QRectF(thumb.center().x() - s.width() / 2, thumb.center().y() - s.height() / 2, s.width(), s.height()), *image);
            p->restore();
        } else {
            symbols::paint(*p, u"play_arrow", thumb.adjusted(16, 30, -16, -30), QColor(255, 255, 255, 150));
        }
        const QRect actions = ownActionsRect(option.rect.adjusted(12, 0, -12, 0), rtl);
        symbols::paint(*p, u"more_vert", QRectF(actions).adjusted(6, 6, -6, -6), QColor(0xC8, 0xC5, 0xD0));
        // The text column is what remains between thumbnail and button. Right to left the two swap
        // sides, so start is still the left edge and w stays a plain difference.
        const qreal start = rtl ? actions.right() + 8 : thumb.right() + 12;
        const qreal end = rtl ? thumb.left() - 12 : actions.left() - 8;
        const qreal w = end - start;
        // Absolute: the painter is already right to left and would mirror the side back.
        const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        qreal y = row.top() + 10;
        const QString title = clip.title.value_or(QString()).trimmed();
        if (!title.isEmpty()) {
            QFont f = option.font;
            f.setPixelSize(14);
            f.setBold(true);
            p->setFont(f);
            p->setPen(Qt::white);
            const QFontMetricsF fm(f);
            const QRectF box(start, y, w, fm.height() * 2);
            // Elided to about two lines' worth of width, less 8 px for what wrapping wastes: a 200
            // px column allows 392 px of text.
            p->drawText(box, side | Qt::TextWordWrap, fm.elidedText(title, Qt::ElideRight, w * 2 - 8));
            y += fm.boundingRect(box, int(side | Qt::TextWordWrap), title).height() + 6;
        }
        QFont chipFont = option.font;
        chipFont.setPixelSize(11);
        chipFont.setBold(true);
        const QFontMetricsF cm(chipFont);
        p->setFont(chipFont);
        qreal x = rtl ? end : start;
        // Each chip is taken by value because its label and colour are changed below.
        for (auto chip : ownClipChips(clip)) {
            // The views' play mark is drawn from the icon set after the number.
            const bool views = chip.label.endsWith(QStringLiteral(" ▶"));
            if (views) chip.label.chop(2);
            const qreal trail = views ? 3 + 11 : 0;
            const qreal iconW = chip.icon.isEmpty() ? 0 : 11 + 3;
            // 8 px of padding on each side, then the optional icon, the text and the play mark. A
            // 40 px label with an icon gives 16 + 14 + 40 = 70, and the next chip starts 76 px
            // further on.
            const qreal chipW = 16 + iconW + cm.horizontalAdvance(chip.label) + trail;
            const QRectF pill(rtl ? x - chipW : x, y, chipW, cm.height() + 4);
            // The tint is copied from the original colour before the text colour is adjusted for
            // contrast against it.
            QColor fill = chip.colour;
            fill.setAlphaF(0.16);
            p->setPen(Qt::NoPen);
            p->setBrush(fill);
            p->drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            qreal inner = rtl ? pill.right() - 8 : pill.left() + 8;
            // The chip's own tone, moved only as far as it must to read on its tint.
            chip.colour = readableOnTint(chip.colour, 0.16, AppPalette::dark());
            if (!chip.icon.isEmpty()) {
                symbols::paint(*p, chip.icon, QRectF(rtl ? inner - 11 : inner, pill.center().y() - 5.5, 11, 11), chip.colour);
                inner += rtl ? -iconW : iconW;
            }
            p->setPen(chip.colour);
            const qreal textW = cm.horizontalAdvance(chip.label);
            p->drawText(QRectF(rtl ? inner - textW : inner, pill.top(), textW + 1, pill.height()), Qt::AlignVCenter | side, chip.label);
            if (views) symbols::paint(*p, u"play_arrow", QRectF(rtl ? inner - textW - 3 - 11 : inner + textW + 3, pill.center().y() - 5.5, 11, 11), chip.colour);
            x += rtl ? -(chipW + 6) : chipW + 6;
        }
        y += cm.height() + 10;
        const QString reason = clip.rejectionReason.value_or(QString()).trimmed();
        if (ownClipStatusOf(clip.status) == OwnClipStatus::rejected && !reason.isEmpty()) {
            QFont f = option.font;
            f.setPixelSize(12);
            p->setFont(f);
            p->setPen(kOwnRed);
            const QFontMetricsF fm(f);
            p->drawText(QRectF(start, y, w, fm.height() * 2), side | Qt::TextWordWrap, fm.elidedText(reason, Qt::ElideRight, w * 2 - 8));
        }
        p->restore();
    }

private:
    std::shared_ptr<ImageCache> images_;
    const std::vector<OwnClip>* clips_;
    // paint is const yet passes this set to reelBrowsePicture for every card, so it must be
    // mutable and last as long as the delegate.
    mutable QSet<QString> asked_;
};

}  // namespace

// The model is created before the body runs because the delegate needs the address of its vector.
// The delegate's parent must be this view, since paint casts parent() back to an item view.
MyReelsList::MyReelsList(std::shared_ptr<ImageCache> images, QWidget* parent) : QListView(parent), model_(new Model(this)) {
    setModel(model_);
    setItemDelegate(new MyReelsDelegate(std::move(images), &model_->clips, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Room at the end so the floating button never hides the last row.
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;padding-top:8px;padding-bottom:88px;}"));
}

// Row numbers from earlier signals refer to the previous list once this has run.
void MyReelsList::setClips(std::vector<OwnClip> clips) { model_->reset(std::move(clips)); }
const std::vector<OwnClip>& MyReelsList::clips() const { return model_->clips; }

// In viewport coordinates, and only meaningful for a row that exists. The side margins match those
// used in paint, and the gap stays in as ownActionsRect expects.
QRect MyReelsList::actionsRect(int row) const {
    return ownActionsRect(visualRect(model_->index(row)).adjusted(12, 0, -12, 0), layoutDirection() == Qt::RightToLeft);
}

// A left release on the button asks for the actions menu, anchored at the button's lower left
// corner in screen coordinates. Elsewhere on the row it asks for playback. The base class still
// gets the event in both cases.
void MyReelsList::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && event->button() == Qt::LeftButton) {
        const QRect actions = actionsRect(at.row());
        if (actions.contains(event->position().toPoint())) Q_EMIT actionsRequested(at.row(), viewport()->mapToGlobal(actions.bottomLeft()));
        else Q_EMIT playRequested(at.row());
    }
    QListView::mouseReleaseEvent(event);
}
