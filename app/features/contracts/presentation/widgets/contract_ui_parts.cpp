/*
 * Builds the labels, buttons and chips of the contract screens, empties layouts for a rebuild, and
 * paints single fitted lines on painted cards. The label builders all end in colouredText(), so
 * font and wrapping rules sit there. The button builders store the caller's callback in a
 * connection owned by the button, so it lives exactly as long as the button.
 */
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/core/theme/mirrored_geometry.h"

#include <QLayout>
#include <QWidget>


namespace contract_ui {

// The size is cut to whole pixels, so 13.5 gives 13. `maxLines` only chooses between a single line
// (1) and wrapping (2 or more). An invalid colour, as text() passes, sets no style sheet and
// leaves the inherited colour.
QLabel* colouredText(const QString& value, qreal size, const QColor& colour, int weight, QWidget* parent, int maxLines) {
    auto* l = new QLabel(value, parent);
    QFont f = l->font();
    f.setPixelSize(int(size));
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    l->setWordWrap(maxLines > 1);
    // Names and messages are shown literally; with Qt's automatic format, a value that looks like
    // markup would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    if (colour.isValid()) l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    return l;
}

QLabel* text(const QString& value, qreal size, int weight, QWidget* parent, int maxLines) {
    return colouredText(value, size, QColor(), weight, parent, maxLines);
}

QLabel* mutedText(const QString& value, qreal size, QWidget* parent, int maxLines) {
    return colouredText(value, size, QColor::fromRgba(0xFF9AA3B2), 400, parent, maxLines);
}

QPushButton* outlinedButton(const QString& label, std::function<void()> onClick, QWidget* parent) {
    auto* b = new QPushButton(label, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(175,139,58,160); border-radius: 12px; padding: 10px 14px;"
                                    " color: #D4B074; background: transparent; font-weight: 600; }"
                                    "QPushButton:disabled { color: rgba(212,176,116,90); border-color: rgba(175,139,58,60); }"));
    QObject::connect(b, &QPushButton::clicked, b, [onClick = std::move(onClick)] {
        // Calling an empty std::function throws, so a button built without a callback needs this
        // check.
        if (onClick) onClick();
    });
    return b;
}

QPushButton* textButton(const QString& label, std::function<void()> onClick, QWidget* parent) {
    auto* b = new QPushButton(label, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #D4B074; background: transparent; font-weight: 600;"
                                    " padding: 8px; } QPushButton:disabled { color: rgba(212,176,116,90); }"));
    QObject::connect(b, &QPushButton::clicked, b, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
    return b;
}

QPushButton* chip(const QString& label, bool selected, std::function<void()> onClick, QWidget* parent) {
    auto* b = new QPushButton(label, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setCheckable(true);
    b->setChecked(selected);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(255,255,255,40); border-radius: 16px; padding: 6px 12px;"
                                    " background: transparent; color: #E6E8EE; }"
                                    "QPushButton:checked { background: rgba(175,139,58,70); border-color: #AF8B3A; color: #F3E6C8; }"));
    // A checkable button has already flipped when clicked arrives. With `selected` false, the
    // click checks it and setChecked(false) puts it back, so the highlight changes only when the
    // owner rebuilds. The reset comes before onClick, which may discard this chip.
    QObject::connect(b, &QPushButton::clicked, b, [b, selected, onClick = std::move(onClick)] {
        b->setChecked(selected);  // the owner rebuilds with the new choice
        if (onClick) onClick();
    });
    return b;
}

// Leaves the layout itself in place and empty, ready to be filled again; null is accepted. Nested
// layouts are emptied by recursion before their item is deleted.
void clearLayout(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion is deferred because the rebuild may have been started by a click on one of
            // these very widgets. Hiding first keeps the old ones from showing beside the new
            // until the event loop deletes them.
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

// The painter keeps the new font and pen afterwards, so a caller that needs the old ones must save
// and restore around the call.
qreal paintCardText(QPainter* p, const MirroredGeometry& g, const QRectF& logical, const QString& text, qreal size, int weight,
                    const QColor& colour, Qt::Alignment align, CardTextFit fit) {
    QFont f = p->font();
    f.setPixelSize(int(size));
    f.setWeight(QFont::Weight(weight));
    p->setFont(f);
    p->setPen(colour);
    const QRectF r = g.rect(logical);
    // The box clips what it draws: it reaches 3px past the line both ways (its centre kept), as
    // Arabic letters below the line reach under a box of the line's height.
    const QRectF box = r.adjusted(0, -3, 0, 3);
    const int flags = int(g.horizontal(align) | Qt::AlignVCenter);
    const qreal natural = QFontMetricsF(f).horizontalAdvance(text);
    // The width check keeps the scale above zero; an empty box falls through to the eliding
    // branch. A line that already fits is drawn at full size in either mode.
    if (fit == CardTextFit::scaleDown && natural > r.width() && r.width() > 0) {
        // The drawing shrinks, not the font (whole pixel sizes only), so the line fills the box
        // exactly, about its vertical centre.
        const qreal k = r.width() / natural;
        p->save();
        // The origin moves to the left edge and vertical centre, so scaling keeps both fixed. The
        // rectangle is then given in unscaled units: a 200px line in a 150px box gives k = 0.75,
        // and a 28px box height becomes 28 / 0.75, about 37.3, which paints as 28 again.
        p->translate(box.left(), box.center().y());
        p->scale(k, k);
        p->drawText(QRectF(0, -box.height() / (2 * k), natural, box.height() / k), flags, text);
        p->restore();
        return k;
    }
    p->drawText(box, flags, QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width()));
    return 1.0;
}

}  // namespace contract_ui
