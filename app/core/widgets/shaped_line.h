#pragma once

// One line of painted text shaped once: a delegate keeps it with its row and draws it on every
// frame with the painter's pen, so scrolling shapes no text again (shaping and eliding were
// most of a list's frame). It keeps no colour: a look change needs no new shaping.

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
    qreal width() const { return width_; }
    qreal height() const { return height_; }
    // The text as shaped (after eliding).
    QString text() const;

    // Placed in `box` at the horizontal alignment (Qt::AlignLeft, AlignRight or AlignHCenter,
    // taken as absolute) and centred vertically, as QPainter::drawText with AlignVCenter does.
    void draw(QPainter* p, const QRectF& box, Qt::Alignment horizontal) const;

private:
    std::shared_ptr<QTextLayout> layout_;
    qreal width_ = 0;
    qreal height_ = 0;
};
