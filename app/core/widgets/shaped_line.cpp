#include "app/core/widgets/shaped_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "app/core/theme/program_fonts.h"

ShapedLine::ShapedLine(const QString& text, const QFont& font, Qt::LayoutDirection direction, qreal maxWidth)
    : source_(text), font_(font), direction_(direction), maxWidth_(maxWidth) {
    shape();
}

void ShapedLine::shape() const {
    generation_ = program_fonts::fontSetGeneration();
    layout_.reset();
    width_ = height_ = 0;
    const QString shown = maxWidth_ >= 0 ? QFontMetricsF(font_).elidedText(source_, Qt::ElideRight, maxWidth_) : source_;
    if (shown.isEmpty()) return;
    layout_ = std::make_shared<QTextLayout>(shown, font_);
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    opt.setTextDirection(direction_);
    opt.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout_->setTextOption(opt);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
        width_ = line.naturalTextWidth();
        height_ = line.height();
    }
    layout_->endLayout();
}

qreal ShapedLine::width() const {
    if (layout_ && generation_ != program_fonts::fontSetGeneration()) shape();
    return width_;
}

qreal ShapedLine::height() const {
    if (layout_ && generation_ != program_fonts::fontSetGeneration()) shape();
    return height_;
}

QString ShapedLine::text() const { return layout_ ? layout_->text() : QString(); }

void ShapedLine::draw(QPainter* p, const QRectF& box, Qt::Alignment horizontal) const {
    if (!layout_) return;
    if (generation_ != program_fonts::fontSetGeneration()) {
        shape();
        if (!layout_) return;
    }
    qreal x = box.left();
    if (horizontal & Qt::AlignRight) x = box.right() - width_;
    else if (horizontal & Qt::AlignHCenter) x = box.left() + (box.width() - width_) / 2.0;
    layout_->draw(p, QPointF(x, box.top() + (box.height() - height_) / 2.0));
}
