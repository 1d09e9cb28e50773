#include "app/core/widgets/home_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawHomeIcon(QPainter& p, HomeIcon kind) {
    const QRectF b(8, 8, 48, 48);
    const QPointF c = b.center();
    switch (kind) {
    case HomeIcon::search:
        p.drawEllipse(QRectF(12, 12, 30, 30));
        p.drawLine(QPointF(38, 38), QPointF(52, 52));
        break;
    case HomeIcon::bell: {
        QPainterPath path;
        path.moveTo(14, 44);
        path.cubicTo(20, 38, 18, 16, 32, 14);
        path.cubicTo(46, 16, 44, 38, 50, 44);
        path.closeSubpath();
        p.drawPath(path);
        p.drawArc(QRectF(27, 42, 10, 10), 180 * 16, 180 * 16);
        break;
    }
    case HomeIcon::envelope:
    case HomeIcon::sms:
    case HomeIcon::inbox:
        p.drawRoundedRect(QRectF(10, 16, 44, 32), 5, 5);
        if (kind == HomeIcon::envelope) p.drawPolyline(QPolygonF{QPointF(11, 18), QPointF(32, 34), QPointF(53, 18)});
        else if (kind == HomeIcon::sms) {
            p.drawPoint(QPointF(22, 32));
            p.drawPoint(QPointF(32, 32));
            p.drawPoint(QPointF(42, 32));
        } else p.drawPolyline(QPolygonF{QPointF(10, 34), QPointF(24, 34), QPointF(28, 40), QPointF(36, 40), QPointF(40, 34), QPointF(54, 34)});
        break;
    case HomeIcon::wallet:
        p.drawRoundedRect(QRectF(10, 16, 44, 34), 6, 6);
        p.drawRoundedRect(QRectF(36, 28, 18, 10), 3, 3);
        break;
    case HomeIcon::transfer:
        p.drawLine(QPointF(12, 24), QPointF(50, 24));
        p.drawPolyline(QPolygonF{QPointF(42, 16), QPointF(50, 24), QPointF(42, 32)});
        p.drawLine(QPointF(14, 42), QPointF(52, 42));
        p.drawPolyline(QPolygonF{QPointF(22, 34), QPointF(14, 42), QPointF(22, 50)});
        break;
    case HomeIcon::receive:
        p.drawLine(QPointF(48, 16), QPointF(18, 46));
        p.drawPolyline(QPolygonF{QPointF(18, 28), QPointF(18, 46), QPointF(36, 46)});
        break;
    case HomeIcon::bank:
        p.drawPolygon(QPolygonF{QPointF(10, 24), QPointF(32, 12), QPointF(54, 24)});
        for (int x : {16, 28, 40, 50}) p.drawLine(QPointF(x - 2, 28), QPointF(x - 2, 46));
        p.drawLine(QPointF(10, 50), QPointF(54, 50));
        break;
    case HomeIcon::person:
        p.drawEllipse(QRectF(22, 10, 20, 20));
        p.drawArc(QRectF(12, 34, 40, 34), 0, 180 * 16);
        break;
    case HomeIcon::handshake:
        p.drawEllipse(QRectF(10, 20, 26, 26));
        p.drawEllipse(QRectF(28, 20, 26, 26));
        break;
    case HomeIcon::document:
    case HomeIcon::receipt:
        p.drawRoundedRect(QRectF(16, 10, 32, 44), 4, 4);
        for (int y : {22, 30, 38}) p.drawLine(QPointF(22, y), QPointF(42, y));
        break;
    case HomeIcon::play: {
        p.drawEllipse(b);
        QPainterPath tri;
        tri.moveTo(27, 22);
        tri.lineTo(44, 32);
        tri.lineTo(27, 42);
        tri.closeSubpath();
        p.fillPath(tri, p.pen().color());
        break;
    }
    case HomeIcon::globe:
        p.drawEllipse(b);
        p.drawEllipse(QRectF(22, 8, 20, 48));
        p.drawLine(QPointF(8, 32), QPointF(56, 32));
        break;
    case HomeIcon::close:
        p.drawLine(QPointF(18, 18), QPointF(46, 46));
        p.drawLine(QPointF(46, 18), QPointF(18, 46));
        break;
    case HomeIcon::shield: {
        QPainterPath s;
        s.moveTo(32, 8);
        s.lineTo(52, 16);
        s.cubicTo(52, 38, 42, 50, 32, 56);
        s.cubicTo(22, 50, 12, 38, 12, 16);
        s.closeSubpath();
        p.drawPath(s);
        break;
    }
    case HomeIcon::copy:
        p.drawRoundedRect(QRectF(20, 20, 30, 34), 4, 4);
        p.drawPolyline(QPolygonF{QPointF(14, 44), QPointF(14, 10), QPointF(40, 10)});
        break;
    case HomeIcon::star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 10 : 22;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case HomeIcon::chat:
    case HomeIcon::comment:
    case HomeIcon::feedback:
        p.drawRoundedRect(QRectF(10, 12, 44, 32), 10, 10);
        p.drawPolyline(QPolygonF{QPointF(20, 44), QPointF(18, 54), QPointF(30, 44)});
        break;
    case HomeIcon::gavel:
        p.drawRoundedRect(QRectF(24, 12, 24, 14), 3, 3);
        p.drawLine(QPointF(30, 24), QPointF(14, 48));
        p.drawLine(QPointF(10, 54), QPointF(34, 54));
        break;
    case HomeIcon::tag:
        p.drawPolygon(QPolygonF{QPointF(10, 10), QPointF(32, 10), QPointF(54, 32), QPointF(32, 54), QPointF(10, 32)});
        p.drawEllipse(QRectF(18, 18, 6, 6));
        break;
    case HomeIcon::truck:
        p.drawRect(QRectF(8, 18, 30, 24));
        p.drawPolyline(QPolygonF{QPointF(38, 26), QPointF(50, 26), QPointF(56, 34), QPointF(56, 42), QPointF(38, 42)});
        p.drawEllipse(QRectF(14, 40, 10, 10));
        p.drawEllipse(QRectF(42, 40, 10, 10));
        break;
    case HomeIcon::building:
        p.drawRect(QRectF(14, 10, 36, 44));
        for (int y : {18, 28, 38}) {
            p.drawPoint(QPointF(24, y));
            p.drawPoint(QPointF(40, y));
        }
        break;
    case HomeIcon::briefcase:
        p.drawRoundedRect(QRectF(8, 20, 48, 30), 4, 4);
        p.drawRoundedRect(QRectF(24, 12, 16, 8), 2, 2);
        break;
    case HomeIcon::folder:
        p.drawPolygon(QPolygonF{QPointF(8, 16), QPointF(26, 16), QPointF(30, 22), QPointF(56, 22), QPointF(56, 50), QPointF(8, 50)});
        break;
    case HomeIcon::megaphone:
        p.drawPolygon(QPolygonF{QPointF(12, 26), QPointF(24, 26), QPointF(48, 12), QPointF(48, 52), QPointF(24, 38), QPointF(12, 38)});
        break;
    case HomeIcon::infinity:
        p.drawEllipse(QRectF(8, 22, 24, 20));
        p.drawEllipse(QRectF(32, 22, 24, 20));
        break;
    case HomeIcon::more:
        for (int x : {16, 32, 48}) p.drawEllipse(QPointF(x, 32), 3, 3);
        break;
    case HomeIcon::tick:
    case HomeIcon::check:
        p.drawPolyline(QPolygonF{QPointF(12, 34), QPointF(24, 46), QPointF(52, 18)});
        break;
    case HomeIcon::sliders:
        for (int y : {18, 32, 46}) p.drawLine(QPointF(10, y), QPointF(54, y));
        p.drawEllipse(QPointF(22, 18), 4, 4);
        p.drawEllipse(QPointF(42, 32), 4, 4);
        p.drawEllipse(QPointF(28, 46), 4, 4);
        break;
    case HomeIcon::cloudOff:
        p.drawArc(QRectF(10, 24, 24, 22), 90 * 16, 180 * 16);
        p.drawArc(QRectF(20, 14, 28, 28), 0, 180 * 16);
        p.drawLine(QPointF(12, 46), QPointF(54, 46));
        p.drawLine(QPointF(12, 12), QPointF(52, 52));
        break;
    case HomeIcon::filterOff:
        p.drawPolygon(QPolygonF{QPointF(10, 12), QPointF(54, 12), QPointF(36, 32), QPointF(36, 52), QPointF(28, 46), QPointF(28, 32)});
        p.drawLine(QPointF(10, 52), QPointF(54, 12));
        break;
    case HomeIcon::lock:
        p.drawRoundedRect(QRectF(14, 28, 36, 26), 4, 4);
        p.drawArc(QRectF(20, 10, 24, 32), 0, 180 * 16);
        break;
    case HomeIcon::map:
        p.drawPolygon(QPolygonF{QPointF(8, 14), QPointF(24, 10), QPointF(40, 16), QPointF(56, 12), QPointF(56, 50), QPointF(40, 54), QPointF(24, 48), QPointF(8, 52)});
        break;
    case HomeIcon::place:
        p.drawEllipse(QRectF(22, 14, 20, 20));
        p.drawPolyline(QPolygonF{QPointF(18, 30), QPointF(32, 54), QPointF(46, 30)});
        break;
    case HomeIcon::pause:
        p.drawLine(QPointF(24, 16), QPointF(24, 48));
        p.drawLine(QPointF(40, 16), QPointF(40, 48));
        break;
    case HomeIcon::edit:
        p.drawLine(QPointF(14, 50), QPointF(46, 18));
        p.drawLine(QPointF(12, 54), QPointF(20, 54));
        break;
    case HomeIcon::chevron:
        p.drawPolyline(QPolygonF{QPointF(26, 16), QPointF(42, 32), QPointF(26, 48)});
        break;
    }
}

}  // namespace

QIcon homeIcon(HomeIcon kind) {
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(int(kind)); it != cache.cend()) return *it;
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        drawHomeIcon(p, kind);
    }
    QIcon icon(pm);
    cache.insert(int(kind), icon);
    return icon;
}
