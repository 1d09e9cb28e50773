/*
 * Shows a list of cards painted from plain data, with no child widgets for their text.
 * cardGeometry turns a card and a row rectangle into part rectangles; row heights, painting, mouse
 * hits and keyboard controls all use it, which keeps the drawn and the pressed places the same.
 * setCards stores the cards and handlers, and a press runs through press(), the buttonPressed
 * signal and then the stored handler. A change of look needs a new generation_, which is part of
 * the picture key; a change of size needs the kept heights forgotten.
 */
#include "app/core/widgets/painted_card_list.h"

#include <cmath>

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>

#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/program_fonts.h"
#include "app/core/widgets/app_symbols.h"

namespace {

constexpr int kCardGap = 10;      // between cards
constexpr int kCardPad = 14;      // inside a card
constexpr int kCardSpacing = 6;   // between a card's parts
// Flat buttons share rows of this height; the other looks take a full-width row of their own.
constexpr int kFlatButtonHeight = 32;
constexpr int kFullButtonHeight = 40;
constexpr int kFlatButtonGap = 8;
constexpr int kPillPad = 10;
constexpr int kButtonIcon = 18;

QFont cardLineFont(const QFont& base, const CardLine& l) {
    QFont f = base;
    f.setPixelSize(l.pixelSize);
    f.setWeight(QFont::Weight(l.weight));
    // Zero leaves the base font's own spacing in place.
    if (l.letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, l.letterSpacing);
    if (l.monospace) {
        f.setFamilies({QStringLiteral("monospace")});
        f.setStyleHint(QFont::Monospace);
    }
    return f;
}

QFont cardButtonFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}


// One line is elided instead of wrapped; 0 (no limit) and higher limits wrap at words.
int cardLineFlags(const CardLine& l) { return l.maxLines == 1 ? 0 : int(Qt::TextWordWrap); }

// One line's height down to the ink of the fonts that draw it: an amount's Latin font may be
// shorter than the Arabic fallback of its currency, whose dots below would be cut at the Latin
// font's height.
int cardOneLineHeight(const QFont& font, const QString& text) {
    static QHash<QString, int> heights;
    // Measured with one font set: the system's fonts joining (program_fonts.h) may draw it taller.
    static int madeWith = -1;
    if (madeWith != program_fonts::fontSetGeneration()) {
        heights.clear();
        madeWith = program_fonts::fontSetGeneration();
    }
    // A control character parts the font key from the text, so the two cannot run into each other.
    const QString key = font.key() + QChar(0x1F) + text;
    if (auto it = heights.constFind(key); it != heights.constEnd()) return *it;
    // The whole store is dropped at 4096 entries, which bounds it when amounts keep changing;
    // heights are then measured again on demand.
    if (heights.size() >= 4096) heights.clear();
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal bottom = 0;
    if (line.isValid()) {
        // Wide enough that the text stays on this one line.
        line.setLineWidth(1e6);
        // The starting value, raised below by glyphs that reach lower. With ascent 12 and descent
        // 4 it is 16; a glyph on the baseline at 12 that reaches 6.3 below it makes 18.3, and the
        // result is 19 + 1 = 20.
        bottom = line.ascent() + line.descent();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
                bottom = std::max(bottom, raw.boundingRect(glyphs[i]).translated(at[i]).bottom());
        }
    }
    layout.endLayout();
    // Not less than the font's nominal height, with one spare pixel under the ink.
    const int h = std::max(QFontMetrics(font).height(), int(std::ceil(bottom)) + 1);
    heights.insert(key, h);
    return h;
}

int cardLineHeight(const QFont& base, const CardLine& l, int width) {
    // Zero tells the layout that there is no line, so no gap is added for it either.
    if (l.text.isEmpty() || width <= 0) return 0;
    const QFontMetrics fm(cardLineFont(base, l));
    if (l.maxLines == 1) return cardOneLineHeight(cardLineFont(base, l), l.text);
    // The box is far taller than a text needs, so only the width shapes the result. With a line
    // spacing of 18, a text that wraps to 72 is cut to 54 at maxLines 3 and stays 72 at maxLines
    // 0.
    const int h = fm.boundingRect(QRect(0, 0, width, 1 << 20), cardLineFlags(l), l.text).height();
    return l.maxLines > 0 ? std::min(h, l.maxLines * fm.lineSpacing()) : h;
}

// Rectangles are in the coordinates of the row passed in. lines and buttons run parallel to the
// card's own vectors, so one index serves both.
struct CardGeometry {
    QRect card;
    QRect picture;
    QRect title, trailing;
    std::vector<QRect> lines;    // by line; empty rects for empty lines
    std::vector<QRect> buttons;  // by button
    int rowHeight = 0;
};

// Lays a card out in a row starting at `row.topLeft()`, `row.width()` wide; the row's height is
// the result's. Right-to-left mirrors every part inside the card.
CardGeometry cardGeometry(const PaintedCard& c, const QRect& row, const QFont& base, bool rtl, int side) {
    CardGeometry g;
    const int outerLeft = row.left() + side + kCardPad;
    // A row 360 wide with side 16 loses 30 at both ends and leaves 300. The floor of 40 keeps
    // widths positive while the list is still very narrow.
    const int outerWidth = std::max(40, row.width() - 2 * (side + kCardPad));
    // Half of the gap lies above the card and half below, so neighbouring cards stand a full gap
    // apart. The content of a row at 0 starts at 5 + 14 = 19.
    int y = row.top() + kCardGap / 2 + kCardPad;
    // A picture takes the start of the head and the lines; the buttons run the card's width.
    const int pictureRoom = c.picture ? c.picture->side + 12 : 0;
    if (c.picture) g.picture = QRect(outerLeft, y, c.picture->side, c.picture->side);
    // A picture with side 64 takes 76 with its gap, so text gets 224 of 300.
    const int left = outerLeft + pictureRoom;
    const int width = std::max(40, outerWidth - pictureRoom);
    // Tells whether a part was placed, and so whether a trailing gap must be taken off at the end.
    bool any = false;
    const auto advance = [&](int h) {
        y += h + kCardSpacing;
        any = true;
    };
    int trailingWidth = 0, trailingHeight = 0;
    if (c.trailing && !c.trailing->text.isEmpty()) {
        const QFontMetrics fm(cardLineFont(base, *c.trailing));
        // The trailing text gets at most half the width, so the title keeps room. A pill whose
        // text is 60 wide takes 60 + 20 + 2 = 82.
        trailingWidth = std::min(width / 2, fm.horizontalAdvance(c.trailing->text) + (c.trailingPill ? 2 * kPillPad : 0) + 2);
        trailingHeight = cardOneLineHeight(cardLineFont(base, *c.trailing), c.trailing->text) + (c.trailingPill ? 4 : 0);
    }
    // With 300 available and a trailing part of 82, the title gets 210.
    const int titleWidth = width - (trailingWidth ? trailingWidth + 8 : 0);
    const int titleHeight = cardLineHeight(base, c.title, titleWidth);
    if (titleHeight || trailingHeight) {
        const int head = std::max(titleHeight, trailingHeight);
        // The title's rectangle spans the full head height even when the trailing part is taller,
        // and that whole area answers to a title key. The trailing part is centred in it.
        g.title = QRect(left, y, titleWidth, std::max(titleHeight, head));
        if (trailingWidth) g.trailing = QRect(left + width - trailingWidth, y + (head - trailingHeight) / 2, trailingWidth, trailingHeight);
        advance(head);
    }
    for (const CardLine& l : c.lines) {
        const int h = cardLineHeight(base, l, width);
        // An empty line still gets an entry, or later lines would take the wrong rectangle.
        g.lines.push_back(h ? QRect(left, y, width, h) : QRect());
        if (h) advance(h);
    }
    // Text shorter than the picture: the buttons must start below the picture. bottom() is the
    // last pixel inside, hence the + 1. A picture at 19 with side 64 ends at 82, so y becomes 89,
    // including the gap that the end of the layout takes off again.
    if (c.picture && y < g.picture.bottom() + 1 + kCardSpacing) {
        y = g.picture.bottom() + 1 + kCardSpacing;
        any = true;
    }
    const QFontMetrics bfm(cardButtonFont(base));
    int flatX = -1;  // the next flat button's offset in an open row, -1 when none is open
    const auto closeFlatRow = [&] {
        // y stands still while flat buttons fill a row; the row's height is added once, when it
        // closes.
        if (flatX >= 0) advance(kFlatButtonHeight);
        flatX = -1;
    };
    for (const CardButton& b : c.buttons) {
        if (b.look == CardButton::Look::flat) {
            // A label 50 wide with an icon gives 50 + 24 + 20 = 94; without a label the button is
            // a 32 square. A long label is held to the card's width and elided when painted.
            const int w = std::min(outerWidth, b.label.isEmpty() ? kFlatButtonHeight : bfm.horizontalAdvance(b.label) + (b.icon.isEmpty() ? 0 : kButtonIcon + 6) + 20);
            // Three buttons of 94 in 300 start at 0, 102 and 204 and end at 298; a fourth would
            // start at 306, so it opens a new row.
            if (flatX >= 0 && flatX + w > outerWidth) closeFlatRow();
            if (flatX < 0) flatX = 0;
            g.buttons.push_back(QRect(outerLeft + flatX, y, w, kFlatButtonHeight));
            flatX += w + kFlatButtonGap;
        } else {
            // An open flat row must be closed first, or this button would be laid over it.
            closeFlatRow();
            g.buttons.push_back(QRect(outerLeft, y, outerWidth, kFullButtonHeight));
            advance(kFullButtonHeight);
        }
    }
    // The last flat row has no successor to close it, and its height would be missing from the
    // card.
    closeFlatRow();
    // The gap after the last part is dropped, so the bottom padding equals the top one.
    if (any) y -= kCardSpacing;
    y += kCardPad;
    g.card = QRect(row.left() + side, row.top() + kCardGap / 2, row.width() - 2 * side, y - (row.top() + kCardGap / 2));
    // A card with just a 20 high title is 14 + 20 + 14 = 48 high, and its row 58.
    g.rowHeight = g.card.height() + kCardGap;
    if (rtl) {
        const auto mirror = [&g](QRect& r) {
            // Reflects a part about the card's middle. In a card from 16 to 343, a picture at 30
            // to 93 moves to 359 - 93 = 266 and ends at 329, again 14 inside the edge. Sizes do
            // not change, so the row's height is the same in both directions.
            if (!r.isNull()) r.moveLeft(g.card.left() + g.card.right() - r.right());
        };
        mirror(g.picture);
        mirror(g.title);
        mirror(g.trailing);
        for (QRect& r : g.lines) mirror(r);
        for (QRect& r : g.buttons) mirror(r);
    }
    return g;
}

void paintCardLine(QPainter* p, const QFont& base, const CardLine& l, const QRect& r, bool rtl, Qt::Alignment along = {}) {
    if (r.isNull() || l.text.isEmpty()) return;
    p->setFont(cardLineFont(base, l));
    p->setPen(l.color);
    // AlignAbsolute stops Qt from swapping left and right under a right-to-left layout; the side
    // is already chosen here.
    const Qt::Alignment align = along ? along : (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    // An embedding keeps a code or an amount left to right inside an Arabic line.
    QString text = l.leftToRight ? QChar(0x202A) + l.text + QChar(0x202C) : l.text;
    if (l.maxLines == 1) text = p->fontMetrics().elidedText(text, Qt::ElideRight, r.width());
    // Codes and amounts read left to right in Arabic too; other lines take their text's own direction.
    QTextOption o(align | Qt::AlignTop | Qt::AlignAbsolute);
    o.setWrapMode(l.maxLines == 1 ? QTextOption::NoWrap : QTextOption::WordWrap);
    if (l.leftToRight) o.setTextDirection(Qt::LeftToRight);
    p->save();
    // Wrapped text beyond maxLines is not elided; this clip cuts it at the measured height.
    p->setClipRect(r);
    if (l.leftToRight) p->setLayoutDirection(Qt::LeftToRight);
    p->drawText(QRectF(r), text, o);
    p->restore();
}

// Numbers the cards a list draws, across all lists of the run: a list made where a closed one
// was (the same address) must not be given the closed one's kept pictures.
quint64 nextPictureGeneration() {
    static quint64 last = 0;
    return ++last;
}

}  // namespace

// Uses the index for its row number alone and reads the card from the list, so painting and
// measuring work on the same data.
class PaintedCardDelegate : public QStyledItemDelegate {
public:
    explicit PaintedCardDelegate(PaintedCardList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The viewport's width is also what fitHeight and resizeEvent use. Asking with another
        // width would throw away the kept heights.
        const int width = list_->viewport()->width();
        return {width, list_->cardHeight(index.row(), width)};
    }

    // A card is drawn once into a picture kept until its cards, busy buttons or width change, so
    // scrolling only copies pictures.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Skips a row the card list no longer has, as well as an empty rectangle.
        if (index.row() >= int(list_->cards().size()) || option.rect.isEmpty()) return;
        const bool chosen = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        // Asking may start a load. Until the image arrives the key lacks its "/pictured" part, so
        // the repaint after loading misses the placeholder's entry and draws the card anew.
        const std::optional<QImage> cover = list_->pictureOf(index.row());
        // Holds what the drawing depends on, so a changed value misses the old picture. The fifth
        // field packs two flags: chosen and right to left give 3, chosen alone 2. %9 is filled
        // last although it stands second, because arg() replaces the lowest number first.
        const QString key = QStringLiteral("paintedCard/%1.%9/%2/%3x%4/%5/%6@%7%8")
                                .arg(list_->generation_)
                                .arg(index.row())
                                .arg(option.rect.width())
                                .arg(option.rect.height())
                                .arg(int(chosen) * 2 + int(option.direction == Qt::RightToLeft))
                                .arg(option.font.key())
                                .arg(dpr)
                                .arg(cover ? QStringLiteral("/pictured") : QString())
                                .arg(program_fonts::fontSetGeneration());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            // Sized in device pixels to stay sharp: a 360 by 58 row at a ratio of 1.5 needs 540 by
            // 87. The ratio set next lets the painting go on in logical units.
            picture = QPixmap((QSizeF(option.rect.size()) * dpr).toSize());
            picture.setDevicePixelRatio(dpr);
            picture.fill(Qt::transparent);
            QPainter q(&picture);
            q.setLayoutDirection(option.direction);
            QStyleOptionViewItem at = option;
            // The picture holds this row alone, so the card is laid out from the origin and not
            // from its place in the viewport.
            at.rect = QRect(QPoint(0, 0), option.rect.size());
            paintCard(&q, at, index.row(), cover);
            // Painting must be finished before the pixmap is shared with the cache.
            q.end();
            QPixmapCache::insert(key, picture);
        }
        p->drawPixmap(option.rect.topLeft(), picture);
    }

private:
    void paintCard(QPainter* p, const QStyleOptionViewItem& option, int row, const std::optional<QImage>& cover) const {
        const PaintedCard& c = list_->cards()[size_t(row)];
        const bool rtl = option.direction == Qt::RightToLeft;
        const CardGeometry g = cardGeometry(c, option.rect, option.font, rtl, list_->cardInset());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset centres a 1 px pen on whole pixels, so the border is not smeared
        // over two.
        shape.addRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        // A fully transparent fill leaves just the border.
        if (c.fill.alpha()) p->fillPath(shape, c.fill);
        const bool chosen = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        p->setPen(chosen ? QPen(QColor(0xD4, 0xB0, 0x74), 2) : QPen(c.border, 1));
        p->drawPath(shape);
        if (c.picture && !g.picture.isNull()) paintCardPicture(p, *c.picture, g.picture, cover);
        paintCardLine(p, option.font, c.title, g.title, rtl);
        if (c.trailing && !g.trailing.isNull()) {
            if (c.trailingPill) {
                // The pill is a faint wash of the text's own colour, 36 of 255 in strength.
                QColor tint = c.trailing->color;
                tint.setAlpha(36);
                QPainterPath pill;
                pill.addRoundedRect(QRectF(g.trailing), g.trailing.height() / 2.0, g.trailing.height() / 2.0);
                p->fillPath(pill, tint);
            }
            CardLine t = *c.trailing;
            // The layout measured the trailing text as one line, so it is drawn as one whatever
            // its own limit says.
            t.maxLines = 1;
            // A pill centres its text; plain trailing text keeps to the reading end, left in a
            // right-to-left list.
            paintCardLine(p, option.font, t, g.trailing, rtl, c.trailingPill ? Qt::AlignHCenter : (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute);
        }
        for (size_t i = 0; i < c.lines.size() && i < g.lines.size(); ++i) paintCardLine(p, option.font, c.lines[i], g.lines[i], rtl);
        const QFont bf = cardButtonFont(option.font);
        for (size_t i = 0; i < c.buttons.size() && i < g.buttons.size(); ++i) {
            const CardButton& b = c.buttons[i];
            const QRect r = g.buttons[i];
            // Busy state lives in the list and not in the card, which is why setBusy must bring a
            // new generation for the change to show.
            const bool busy = list_->isBusy(b.key);
            const bool live = b.enabled && !busy;
            const QColor muted(0x8A, 0x93, 0xA5);
            QPainterPath shapeOf;
            shapeOf.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            QColor ink = live ? b.color : muted;
            if (b.look == CardButton::Look::filled) {
                p->fillPath(shapeOf, live ? b.color : QColor(0x3A, 0x41, 0x50));
                ink = live ? QColor(0x0B, 0x0F, 0x16) : muted;
            } else if (b.look == CardButton::Look::outlined) {
                p->setPen(QPen(live ? b.color : QColor(0x3A, 0x41, 0x50), 1));
                p->drawPath(shapeOf);
            }
            p->setFont(bf);
            p->setPen(ink);
            const QString label = busy ? QStringLiteral("…") : b.label;
            // An icon alone is drawn in the button's middle. The next case covers text alone and
            // also a busy button, whose "…" replaces icon and label together.
            if (!b.icon.isEmpty() && !busy && b.label.isEmpty()) {
                symbols::paint(*p, b.icon, QRectF(r).adjusted(7, 7, -7, -7), ink);
            } else if (b.icon.isEmpty() || busy) {
                p->drawText(r, Qt::AlignCenter, p->fontMetrics().elidedText(label, Qt::ElideRight, r.width() - 8));
            } else {
                p->save();
                p->setLayoutDirection(option.direction);
                // The icon and its margins take 32, so a button 94 wide leaves 62 for the label.
                symbols::paintWithText(*p, b.icon, p->fontMetrics().elidedText(label, Qt::ElideRight, r.width() - kButtonIcon - 14), QRectF(r),
                                       kButtonIcon, option.direction);
                p->restore();
            }
        }
        p->restore();
    }

    static void paintCardPicture(QPainter* p, const CardPicture& pic, const QRect& box, const std::optional<QImage>& image) {
        p->save();
        p->setOpacity(pic.opacity);
        QPainterPath round;
        round.addRoundedRect(QRectF(box), 10, 10);
        p->setClipPath(round);
        // A ground for the picture, seen while no image is there and through transparent parts of
        // one.
        p->fillRect(box, QColor(0x1A, 0x1D, 0x24));
        if (image && !image->isNull()) {
            // Cropped to fill, never stretched.
            const QSizeF s = QSizeF(image->size()).scaled(QSizeF(box.size()), Qt::KeepAspectRatioByExpanding);
            p->drawImage(QRectF(box.center().x() + 0.5 - s.width() / 2, box.center().y() + 0.5 - s.height() / 2, s.width(), s.height()), *image);
        } else if (!pic.placeholderIcon.isEmpty()) {
            const qreal icon = box.width() * 0.45;
            symbols::paint(*p, pic.placeholderIcon, QRectF(box.center().x() + 0.5 - icon / 2, box.center().y() + 0.5 - icon / 2, icon, icon),
                           QColor(0x8A, 0x93, 0xA5));
        }
        p->restore();
    }

    PaintedCardList* list_;
};

namespace {

// The card's text in drawing order, with empty parts left out; the model receives this function as
// its summary.
QString paintedCardSummary(const PaintedCard& c) {
    QStringList parts;
    if (!c.title.text.isEmpty()) parts << c.title.text;
    if (c.trailing && !c.trailing->text.isEmpty()) parts << c.trailing->text;
    for (const CardLine& l : c.lines)
        if (!l.text.isEmpty()) parts << l.text;
    return parts.join(QStringLiteral(" · "));
}

// The buttons a card offers, for screen readers (they are painted, not widgets).
class PaintedCardModel : public VectorListModel<PaintedCard> {
public:
    using VectorListModel<PaintedCard>::VectorListModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles keep the base model's answers.
        if (role != Qt::AccessibleDescriptionRole) return VectorListModel<PaintedCard>::data(index, role);
        if (!index.isValid() || index.row() >= int(items.size())) return {};
        QStringList labels;
        // Disabled buttons are not listed, and one without a label goes by its tip.
        for (const CardButton& b : items[size_t(index.row())].buttons)
            if (b.enabled) labels << (b.label.isEmpty() ? b.tip : b.label);
        return labels.join(QStringLiteral(" · "));
    }
};

}  // namespace

PaintedCardList::PaintedCardList(QWidget* parent)
    : QListView(parent), model_(new PaintedCardModel(&paintedCardSummary, [](const PaintedCard& c) { return c.key; }, this)) {
    setModel(model_);
    setItemDelegate(new PaintedCardDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // A long list lays out its first screen, then the rest between events.
    setLayoutMode(QListView::Batched);
    setBatchSize(40);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Connected to the list's own signal, so handlers run for mouse, keyboard and direct press()
    // calls alike.
    connect(this, &PaintedCardList::buttonPressed, this, [this](const QString&, const QString& key) {
        // The handler is copied out before it runs: it may call setCards, which replaces handlers_
        // and would otherwise destroy the function while it is executing.
        if (const auto run = handlers_.value(key)) run();
    });
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < int(model_->items.size())) Q_EMIT cardActivated(model_->items[size_t(index.row())].key);
    });
    // Every painted button, and every keyed line, as a control Tab and a screen reader reach.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            std::vector<PaintedAction> out;
            if (index.row() >= int(model_->items.size())) return out;
            const PaintedCard& c = model_->items[size_t(index.row())];
            // Laid out from the rectangle the view gives for the row, so the controls land on the
            // painted parts in viewport coordinates.
            const CardGeometry g = cardGeometry(c, rowRect, font(), layoutDirection() == Qt::RightToLeft, inset_);
            // A line with a key becomes a note: focusable and readable, but with nothing to press.
            for (size_t i = 0; i < c.lines.size() && i < g.lines.size(); ++i)
                if (!c.lines[i].key.isEmpty() && !g.lines[i].isEmpty()) out.push_back({c.lines[i].key, c.lines[i].text, g.lines[i], true, true});
            for (size_t i = 0; i < c.buttons.size() && i < g.buttons.size(); ++i) {
                const CardButton& b = c.buttons[i];
                if (b.key.isEmpty() || g.buttons[i].isEmpty()) continue;
                // A busy button is offered as disabled, matching its painted look.
                out.push_back({b.key, b.label.isEmpty() ? b.tip : b.label, g.buttons[i], b.enabled && !busy_.contains(b.key)});
            }
            return out;
        },
        [this](const QModelIndex&, const QString& key) { press(key); });
}

void PaintedCardList::setCards(std::vector<PaintedCard> cards, Handlers handlers) {
    handlers_ = std::move(handlers);
    // Read before the reset, which replaces the cards and clears the view's current index.
    const QString current = currentIndex().isValid() && currentIndex().row() < int(model_->items.size()) ? model_->items[size_t(currentIndex().row())].key : QString();
    // Heights and generation are renewed before the model is reset, so whatever the view asks for
    // in response gets no stale height or picture.
    heights_.assign(cards.size(), 0);
    generation_ = nextPictureGeneration();
    model_->reset(std::move(cards));
    // A reload keeps the chosen card chosen.
    if (const int row = rowOf(current); row >= 0) setCurrentRowQuietly(this, model_->index(row));
    // Sums the heights of the new cards, so it has to follow the reset.
    fitHeight();
}

void PaintedCardList::setPictures(std::shared_ptr<ImageCache> images) {
    images_ = std::move(images);
    // Forgotten so that the new cache is asked for the pictures again, including those the old one
    // failed to give.
    askedPictures_.clear();
    viewport()->update();
}

namespace {
// The parameters are taken by value because the coroutine outlives its caller's line: the frame
// keeps the cache and url alive across the wait, and the QPointer turns null if the viewport is
// destroyed meanwhile.
QCoro::Task<> paintedCardPictureFetch(std::shared_ptr<ImageCache> images, QString url, QPointer<QWidget> viewport) {
    auto loading = images->load(url);
    const std::optional<QImage> image = co_await std::move(loading);
    // The image itself is not passed on; the repaint asks pictureOf, which then finds it in the
    // cache.
    if (image && viewport) viewport->update();
}
}  // namespace

std::optional<QImage> PaintedCardList::pictureOf(int row) const {
    if (row < 0 || row >= int(model_->items.size())) return std::nullopt;
    const std::optional<CardPicture>& pic = model_->items[size_t(row)].picture;
    // No picture wanted, no address for it, or no cache to ask: the placeholder is drawn.
    if (!pic || pic->url.isEmpty() || !images_) return std::nullopt;
    if (std::optional<QImage> hit = images_->cached(pic->url)) return hit;
    // Painting calls this again and again, so a url is asked for once until setPictures clears the
    // set. A failed load is therefore not repeated at each repaint.
    if (!askedPictures_.contains(pic->url)) {
        askedPictures_.insert(pic->url);
        paintedCardPictureFetch(images_, pic->url, QPointer<QWidget>(viewport()));
    }
    return std::nullopt;
}

void PaintedCardList::setFitsContent(bool fits) {
    fits_ = fits;
    // With its full height shown the list has nothing to scroll; the surrounding page does that.
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The page needs the whole height at once.
    setLayoutMode(fits ? QListView::SinglePass : QListView::Batched);
    setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    fitHeight();
}

void PaintedCardList::setCardInset(int side) {
    inset_ = side;
    generation_ = nextPictureGeneration();
    // No real width equals -1, so the next cardHeight call measures again.
    heightsWidth_ = -1;
    scheduleDelayedItemsLayout();
    fitHeight();
}

void PaintedCardList::fitHeight() {
    if (!fits_) return;
    const int width = viewport()->width();
    int total = 0;
    for (int row = 0; row < int(model_->items.size()); ++row) total += cardHeight(row, width);
    // An empty list keeps a height of 1. Two rows of 58 give 116, as the gaps are already part of
    // the rows.
    setFixedHeight(std::max(1, total));
}

const std::vector<PaintedCard>& PaintedCardList::cards() const { return model_->items; }

int PaintedCardList::rowOf(const QString& cardKey) const {
    // Cards without a key must not match each other, so an empty key finds nothing.
    if (cardKey.isEmpty()) return -1;
    for (size_t i = 0; i < model_->items.size(); ++i)
        if (model_->items[i].key == cardKey) return int(i);
    return -1;
}

int PaintedCardList::cardHeight(int row, int width) const {
    if (row < 0 || row >= int(model_->items.size())) return 0;
    // Heights are kept for one width at a time; another width or card count discards them
    // together.
    if (width != heightsWidth_ || heights_.size() != model_->items.size()) {
        heights_.assign(model_->items.size(), 0);
        heightsWidth_ = width;
    }
    int& h = heights_[size_t(row)];
    // Zero marks a card not measured yet. It cannot be a real result, since padding and gap alone
    // make 38. Direction does not affect the height, so false is passed for it.
    if (!h) h = cardGeometry(model_->items[size_t(row)], QRect(0, 0, width, 0), font(), false, inset_).rowHeight;
    return h;
}

std::optional<std::pair<int, QString>> PaintedCardList::buttonAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || index.row() >= int(model_->items.size())) return std::nullopt;
    const PaintedCard& c = model_->items[size_t(index.row())];
    // Worked out afresh from the row's present place, so scrolling needs no upkeep of stored
    // rectangles.
    const CardGeometry g = cardGeometry(c, visualRect(index), font(), layoutDirection() == Qt::RightToLeft, inset_);
    // Buttons are tested before the title. Disabled ones count as hit too; press() decides whether
    // something happens.
    for (size_t i = 0; i < g.buttons.size(); ++i)
        if (g.buttons[i].contains(point)) return std::make_pair(index.row(), c.buttons[i].key);
    if (!c.titleKey.isEmpty() && g.title.contains(point)) return std::make_pair(index.row(), c.titleKey);
    return std::nullopt;
}

QRect PaintedCardList::buttonRect(const QString& buttonKey) const {
    for (size_t row = 0; row < model_->items.size(); ++row) {
        const PaintedCard& c = model_->items[row];
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            if (c.buttons[i].key != buttonKey) continue;
            const QRect rowRect = visualRect(model_->index(int(row)));
            // A row without a rectangle in the view has no place to report; an unknown key ends in
            // the same empty result.
            if (rowRect.isEmpty()) return {};
            return cardGeometry(c, rowRect, font(), layoutDirection() == Qt::RightToLeft, inset_).buttons[i];
        }
    }
    return {};
}

bool PaintedCardList::press(const QString& buttonKey) {
    // Parts without a key cannot be pressed, and an empty key would otherwise match the first card
    // that has no title key.
    if (buttonKey.isEmpty()) return false;
    for (const PaintedCard& c : model_->items) {
        if (c.titleKey == buttonKey) {
            // A copy, because a handler may call setCards and so free the card this loop is
            // looking at. For the same reason the function returns straight after the signal.
            const QString card = c.key;
            Q_EMIT buttonPressed(card, buttonKey);
            return true;
        }
        for (const CardButton& b : c.buttons)
            if (b.key == buttonKey) {
                // The common gate: a disabled or busy button does nothing, whichever way the press
                // came.
                if (!b.enabled || busy_.contains(buttonKey)) return false;
                const QString card = c.key;
                Q_EMIT buttonPressed(card, buttonKey);
                return true;
            }
    }
    return false;
}

void PaintedCardList::setBusy(const QString& buttonKey, bool busy) {
    if (busy) busy_.insert(buttonKey);
    else busy_.remove(buttonKey);
    // The kept pictures show the former state. Heights stay valid, since a busy label does not
    // alter the layout.
    generation_ = nextPictureGeneration();
    viewport()->update();
    // No model signal reports this change, so the controls are told directly to take over the
    // enabled state.
    if (auto* controls = findChild<PaintedActionButtons*>(QString(), Qt::FindDirectChildrenOnly)) controls->sync();
}

void PaintedCardList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const auto hit = buttonAt(event->position().toPoint())) {
            // Made current before the press, as the handler may replace the cards and leave the
            // row number meaningless. The hit holds its own copy of the key.
            setCurrentIndex(model_->index(hit->first));
            press(hit->second);
            // The click ends here even if press() refused it, so the base class does not also
            // treat it as a click on the card.
            event->accept();
            return;
        }
    QListView::mouseReleaseEvent(event);
}

void PaintedCardList::mouseMoveEvent(QMouseEvent* event) {
    const auto hit = buttonAt(event->position().toPoint());
    // A title hit keeps the hand cursor, since it matches no button below; a disabled button turns
    // it back into an arrow.
    bool live = bool(hit);
    if (hit)
        for (const CardButton& b : model_->items[size_t(hit->first)].buttons)
            if (b.key == hit->second) live = b.enabled;
    viewport()->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void PaintedCardList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // Another font, or the same one drawn by another font set: every card is measured again.
    if (event->type() == QEvent::FontChange) {
        // The picture key already contains the font and the font set, so only the heights have to
        // be forgotten.
        heightsWidth_ = -1;
        scheduleDelayedItemsLayout();
        fitHeight();
    }
}

void PaintedCardList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Wrapped lines change height with the width: measure again.
    if (viewport()->width() != heightsWidth_) {
        scheduleDelayedItemsLayout();
        fitHeight();
    }
}
