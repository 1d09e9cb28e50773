#include "app/core/window/window_brand_mark.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

QString assetPath(const char* name) { return QStringLiteral(":/assets/branding/") + QString::fromLatin1(name); }

// Short clockwise arc of radius 11 from the current point to `to`, the corner's centre given.
void arcTo(QPainterPath& path, QPointF centre, double startDeg) {
    const double r = 11;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), startDeg, -90);
}

void paintSparkles(QPainter& p, const QRectF& rect) {
    const double s = std::min(rect.width(), rect.height()) * 0.85;
    const QPointF c = rect.center();
    auto star = [&](QPointF at, double r) {
        QPainterPath path;
        path.moveTo(at.x(), at.y() - r);
        path.quadTo(at, QPointF(at.x() + r, at.y()));
        path.quadTo(at, QPointF(at.x(), at.y() + r));
        path.quadTo(at, QPointF(at.x() - r, at.y()));
        path.quadTo(at, QPointF(at.x(), at.y() - r));
        p.drawPath(path);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFD4B074));
    star(QPointF(c.x() - s * 0.1, c.y() + s * 0.05), s * 0.38);
    star(QPointF(c.x() + s * 0.28, c.y() - s * 0.28), s * 0.16);
    star(QPointF(c.x() + s * 0.26, c.y() + s * 0.3), s * 0.11);
}

}  // namespace

void paintChatBubbleMark(QPainter& p, const QRectF& rect) {
    const double w = rect.width(), h = rect.height();
    const double s = std::min(w / 71.5, h / 61.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.left() + (w - 71.5 * s) / 2 - 20.25 * s, rect.top() + (h - 61.5 * s) / 2 - 22.25 * s);
    p.scale(s, s);
    QPainterPath path;
    path.moveTo(34, 25);
    path.lineTo(78, 25);
    arcTo(path, QPointF(78, 36), 90);
    path.lineTo(89, 58);
    arcTo(path, QPointF(78, 58), 0);
    path.lineTo(76, 69);
    path.lineTo(82, 80);
    path.lineTo(64, 69);
    path.lineTo(34, 69);
    arcTo(path, QPointF(34, 58), 270);
    path.lineTo(23, 36);
    arcTo(path, QPointF(34, 36), 180);
    path.closeSubpath();
    QLinearGradient g(QPointF(23, 0), QPointF(89, 0));
    g.setColorAt(0, QColor::fromRgba(0xFFF0D08A));
    g.setColorAt(0.55, QColor::fromRgba(0xFFC9A04E));
    g.setColorAt(1, QColor::fromRgba(0xFF9E7230));
    p.setPen(QPen(QBrush(g), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFC9A04E));
    for (double x : {42.0, 56.0, 70.0}) p.drawEllipse(QPointF(x, 47), 4.2, 4.2);
    p.restore();
}

WindowBrandMark::WindowBrandMark(AppWindow window, double size, QWidget* parent)
    : QWidget(parent), window_(window), size_(size) {
    switch (AppWindow::Value(window)) {
    case AppWindow::zenvar: setObjectName(QStringLiteral("windowBrandZenvar")); break;
    case AppWindow::chat: setObjectName(QStringLiteral("windowBrandChat")); break;
    case AppWindow::dravel: setObjectName(QStringLiteral("windowBrandDravel")); break;
    case AppWindow::main: break;
    }
    setFixedSize(sizeHint());
}

QSize WindowBrandMark::sizeHint() const {
    if (window_ == AppWindow::chat) return QSize(int(std::ceil(size_ * 66 / 56)), int(std::ceil(size_)));
    return QSize(int(std::ceil(size_)), int(std::ceil(size_)));
}

void WindowBrandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    switch (AppWindow::Value(window_)) {
    case AppWindow::chat: paintChatBubbleMark(p, r); break;
    case AppWindow::dravel: paintSparkles(p, r); break;
    case AppWindow::main:
    case AppWindow::zenvar: {
        // The product's artwork comes with the application's assets; without it nothing is drawn.
        QPixmap pm(assetPath(window_ == AppWindow::main ? "corvel_mark.png" : "zenvar_mark.png"));
        if (pm.isNull()) break;
        QSizeF fitted = QSizeF(pm.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(QPointF(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2), fitted),
                     pm, QRectF(pm.rect()));
        break;
    }
    }
}
