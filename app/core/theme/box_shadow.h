#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QList>
#include <QPointF>

#include <cmath>

// A blurred shadow of a rounded box, as design tools describe one.
struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;
    qreal spread = 0;
    bool operator==(const BoxShadow&) const = default;
};

// Paints the shadows of a rounded rectangle; images are cached by geometry and colour.
void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows);
// The blurred image of one shadow of a box of `size` (logical pixels) at `dpr`, its box
// `boxShadowPad` logical pixels in from each side (before the shadow's spread); cached.
QImage boxShadowImage(const QSizeF& size, qreal radius, const BoxShadow& shadow, qreal dpr);
inline int boxShadowPad(const BoxShadow& shadow) { return int(std::ceil(shadow.blur)) + 2; }
// Blurs an ARGB32-premultiplied image in place (three box passes, close to a gaussian).
void blurImage(QImage& image, qreal sigma);
// The gaussian sigma for a design-tool blur radius.
inline qreal sigmaForBlur(qreal blur) { return blur > 0 ? blur * 0.57735 + 0.5 : 0; }

// Draws the widget it is set on over its shadows, outside the widget's own rectangle,
// optionally at a reduced opacity for the whole (a disabled gold button).
class BoxShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit BoxShadowEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    void setShadows(const QList<BoxShadow>& shadows, qreal radius);
    const QList<BoxShadow>& shadows() const { return shadows_; }
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QList<BoxShadow> shadows_;
    qreal radius_ = 0;
    qreal opacity_ = 1.0;
};
