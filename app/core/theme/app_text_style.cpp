#include "app/core/theme/app_text_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {
qreal logicalDpi() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchY();
    return 96.0;
}

// The faces of one family: each style's weight, and whether it is upright.
struct FamilyFaces {
    QStringList names;
    QList<int> weights;
    QList<bool> upright;
};

FamilyFaces facesOf(const QString& family) {
    FamilyFaces out;
    for (const QString& s : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, s, 12);
        out.names << s;
        out.weights << f.weight();
        out.upright << (f.style() == QFont::StyleNormal);
    }
    return out;
}

// The faces the font database's closest-weight match takes for `weight`: the nearest upright
// ones (any, when the family has none upright), by name.
QStringList closestFaces(const FamilyFaces& faces, int weight) {
    const bool anyUpright = faces.upright.contains(true);
    int best = 1 << 30;
    QStringList out;
    for (qsizetype i = 0; i < faces.names.size(); ++i) {
        if (anyUpright && !faces.upright[i]) continue;
        const int d = std::abs(weight - faces.weights[i]) / 10;
        if (d < best) {
            best = d;
            out = {faces.names[i]};
        } else if (d == best) {
            out << faces.names[i];
        }
    }
    out.sort();
    return out;
}

// The extra-bold and black weights (800, 900) as the weight of the face the application's
// families draw them with (700 when they have no heavier face), so that texts of one size
// share one font engine: each new engine costs a fontconfig match over every installed font,
// and the sign-in page alone asks for 800 and 900 at the same size. Lighter weights stay as
// they are: other installed families, fallbacks for other scripts, often have light,
// medium or semi-bold faces of their own.
const std::array<int, 9>& faceWeights() {
    static const std::array<int, 9> table = [] {
        std::array<int, 9> out{100, 200, 300, 400, 500, 600, 700, 800, 900};
        if (!qGuiApp) return out;
        std::vector<FamilyFaces> families;
        for (const QString& f : appFontFamilies()) families.push_back(facesOf(f));
        const FamilyFaces& primary = families.front();
        for (int& w : out) {
            if (w < 800) continue;
            const QStringList faces = closestFaces(primary, w);
            if (faces.size() != 1) continue;
            const int target = primary.weights[primary.names.indexOf(faces.first())];
            if (target >= w || target < 100) continue;
            if (std::all_of(families.begin(), families.end(),
                            [&](const FamilyFaces& f) { return closestFaces(f, w) == closestFaces(f, target); }))
                w = target;
        }
        return out;
    }();
    return table;
}
}  // namespace

QStringList appFontFamilies() {
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic")};
}

QFont appFont(qreal px, int weight) {
    QFont f;
    // The emoji face comes before the system's fallback: once the system's fonts join, a text
    // font such as DejaVu Sans has outline glyphs for many emoji (❤ 👍 😂) and would win.
    f.setFamilies(appFontFamilies() << QStringLiteral("Noto Color Emoji"));
    // Sizes are logical pixels; point sizes keep fractions such as 13.5.
    f.setPointSizeF(px * 72.0 / logicalDpi());
    weight = qBound(100, weight, 900);
    if (weight % 100 == 0) weight = faceWeights()[weight / 100 - 1];
    f.setWeight(static_cast<QFont::Weight>(weight));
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
