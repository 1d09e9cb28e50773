#pragma once

// One line of painted text shaped once: a delegate keeps it with its row and draws it on every
// frame with the painter's pen, so scrolling shapes no text again (shaping and eliding were
// most of a list's frame). It keeps no colour: a look change needs no new shaping. A line
// shaped before the system's fonts joined the start's (program_fonts.h) shapes again at its
// next draw.

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QRectF;
class QTextLayout;

class ShapedLine {
public:
    ShapedLine() = default;
    // Elided at the end to `maxWidth` when it is given (>= 0); laid out in `direction`.
    ShapedLine(const QString& text, const QFont& font, Qt::LayoutDirection direction, qreal maxWidth = -1);

    bool isEmpty() const { return !layout_; }
    qreal width() const;
    qreal height() const;
    // The text as shaped (after eliding).
    QString text() const;

    // Placed in `box` at the horizontal alignment (Qt::AlignLeft, AlignRight or AlignHCenter,
    // taken as absolute) and centred vertically, as QPainter::drawText with AlignVCenter does.
    void draw(QPainter* p, const QRectF& box, Qt::Alignment horizontal) const;

private:
    void shape() const;

    // What it was made of, to shape it again for another font set.
    QString source_;
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    qreal maxWidth_ = -1;
    mutable int generation_ = 0;
    mutable std::shared_ptr<QTextLayout> layout_;
    mutable qreal width_ = 0;
    mutable qreal height_ = 0;
};
