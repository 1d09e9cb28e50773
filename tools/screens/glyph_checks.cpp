#include "tools/screens/glyph_checks.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>

#include <cmath>

#include "app/core/widgets/app_symbols.h"

namespace {

// The icon's ink height as `font` paints `text`, in whole pixels; 0 when it paints nothing.
int inkHeight(const QFont& font, const QString& text, int px) {
    const int side = 3 * px + 8;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter, text);
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x)
            if (qAlpha(row[x]) > 24) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The icon's height at `px` as the icon font's file gives it, read by a font of the check's own
// so that nothing the pages have drawn before shares it.
qreal fileHeight(const QString& text, int px) {
    static const QByteArray data = [] {
        QFile f(symbols::fontFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    static QHash<int, QRawFont> fonts;
    auto it = fonts.find(px);
    if (it == fonts.end()) it = fonts.insert(px, QRawFont(data, px, QFont::PreferNoHinting));
    if (!it->isValid()) return -1;
    const QList<quint32> glyphs = it->glyphIndexesForString(text);
    if (glyphs.size() != 1) return -1;
    return it->boundingRect(glyphs.first()).height();
}

QString glyphFinding(const QWidget* w, const QString& name, const QString& what) {
    const QString id = w->objectName().isEmpty() ? QString() : QLatin1Char('#') + w->objectName();
    return QStringLiteral("glyph\t%1%2 \"%3\" %4").arg(QString::fromLatin1(w->metaObject()->className()), id, name, what);
}

}  // namespace

QStringList checkGlyphSizes(QWidget* page) {
    QStringList out;
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    for (QWidget* w : widgets) {
        const QVariant asked = w->property("glyphPx");
        if (!asked.isValid() || !w->isVisible()) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        const QString name = w->property("glyphName").toString();
        // A widget that shows a word or a picture since is no glyph any more.
        if (text.isEmpty() || text != symbols::glyph(name)) continue;
        const int given = qMax(1, qRound(asked.toReal()));
        const QFont font = w->font();
        if (font.family() != symbols::family() || font.pixelSize() != given) {
            out << glyphFinding(w, name, QStringLiteral("in %1 at %2 px, given %3 px")
                                             .arg(font.family())
                                             .arg(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize())
                                             .arg(given));
            continue;
        }
        if (const int matched = QFontInfo(font).pixelSize(); matched != given) {
            out << glyphFinding(w, name, QStringLiteral("matched at %1 px, given %2 px").arg(matched).arg(given));
            continue;
        }
        // A font engine that draws at another size than its own says shows only in its ink.
        const qreal expected = fileHeight(text, given);
        const int drawn = inkHeight(font, text, given);
        if (expected > 0 && std::abs(drawn - expected) > qMax<qreal>(3.0, expected / 4.0))
            out << glyphFinding(w, name, QStringLiteral("inked %1 px high, %2 px at the %3 px given")
                                             .arg(drawn)
                                             .arg(qRound(expected))
                                             .arg(given));
    }
    return out;
}
