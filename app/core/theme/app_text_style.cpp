#include "app/core/theme/app_text_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
qreal logicalDpi() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchY();
    return 96.0;
}
}  // namespace

QStringList appFontFamilies() {
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic")};
}

QFont appFont(qreal px, int weight) {
    QFont f;
    f.setFamilies(appFontFamilies());
    // Sizes are logical pixels; point sizes keep fractions such as 13.5.
    f.setPointSizeF(px * 72.0 / logicalDpi());
    f.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool containsArabic(const QString& text) {
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
            (u >= 0xFE70 && u <= 0xFEFF))
            return true;
    }
    return false;
}

QFont AppTextStyle::font(const QString& text, qreal scale) const {
    QFont f = appFont(sizeOr(14) * scale, weight);
    if (letterSpacing != 0 && !containsArabic(text)) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * scale);
    return f;
}
