#include "app/core/l10n/bidi_text.h"

#include <algorithm>

namespace {
constexpr char16_t kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069;

QString bidiWrapped(char16_t open, const QString& text) {
    if (text.isEmpty()) return text;
    // Already one isolate of that kind: wrapping again changes nothing but the length.
    if (text.size() >= 2 && text.front() == QChar(open) && text.back() == QChar(kPdi) &&
        text.indexOf(QChar(kPdi)) == text.size() - 1)
        return text;
    return QChar(open) + text + QChar(kPdi);
}
}  // namespace

namespace bidi {

QString ltr(const QString& text) { return bidiWrapped(kLri, text); }
QString ltrPieces(const QStringList& pieces) {
    QStringList isolated;
    for (const QString& piece : pieces)
        if (!piece.isEmpty()) isolated << bidiWrapped(kFsi, piece);
    return isolated.isEmpty() ? QString() : QChar(kLri) + isolated.join(QLatin1Char(' ')) + QChar(kPdi);
}
QString rtl(const QString& text) { return bidiWrapped(kRli, text); }
QString isolate(const QString& text) { return bidiWrapped(kFsi, text); }

QString figuresAround(const QString& first, const QString& between, const QString& second, Qt::LayoutDirection reading) {
    // A left-to-right line reads its figures in order already.
    const QString asWritten = first + QLatin1Char(' ') + between + QLatin1Char(' ') + second;
    if (reading != Qt::RightToLeft) return asWritten;
    // A sign between them (no letter of either direction) joins them into one figure.
    const bool word = std::any_of(between.cbegin(), between.cend(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL;
    });
    if (!word) return ltr(asWritten);
    return QChar(kRli) + ltr(first) + QLatin1Char(' ') + between + QLatin1Char(' ') + ltr(second) + QChar(kPdi);
}

QString onReadingSide(const QString& text, Qt::LayoutDirection interface) {
    if (text.isEmpty()) return text;
    // A mark of the interface's direction, then the text isolated.
    return QChar(interface == Qt::RightToLeft ? 0x200F : 0x200E) + isolate(text);
}

QString plain(QString text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E) || u == 0x200E || u == 0x200F ||
               u == 0x061C;
    });
    return text;
}

Qt::LayoutDirection directionOf(const QString& text, Qt::LayoutDirection fallback) {
    int depth = 0;  // letters inside isolates do not decide the paragraph
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            ++depth;
            continue;
        }
        if (u == 0x2069) {
            depth = qMax(0, depth - 1);
            continue;
        }
        if (depth > 0) continue;
        switch (c.direction()) {
            case QChar::DirL: return Qt::LeftToRight;
            case QChar::DirR:
            case QChar::DirAL: return Qt::RightToLeft;
            default: break;
        }
    }
    return fallback;
}

}  // namespace bidi
