/*
 * Supplies the program's icon, made on the first call and shared afterwards: the file in the data
 * folder if it exists, otherwise a dark rounded square with a gold outline, drawn once per size.
 */
#include "host/host_icon.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "host/host_paths.h"

namespace host {

QIcon programIcon() {
    // The first call needs the application object to exist, because QPixmap depends on it.
    static const QIcon icon = [] {
        const QString file = QDir(dataFolder()).filePath(QStringLiteral("ovalo_icon.png"));
        if (QFile::exists(file)) return QIcon(file);
        QIcon drawn;
        for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xFF15131A));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
            // The outline scales with the icon: size 16 gives 1.12 pixels, size 256 gives 17.92.
            p.setPen(QPen(QColor(0xFFC9A04E), std::max(1.0, size * 0.07)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(size * 0.2, size * 0.24, size * 0.6, size * 0.44), size * 0.12, size * 0.12);
            drawn.addPixmap(pm);
        }
        return drawn;
    }();
    return icon;
}

}  // namespace host
