#include "app/core/widgets/app_symbols.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>

namespace {

constexpr const char* kSymbolFamily = "Material Icons";
// Where Debian's package puts the font and the table of its icon names.
constexpr const char* kSymbolFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* kSymbolNameFile = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

struct SymbolSet {
    bool loaded = false;
    bool fontReady = false;
    QHash<QString, char32_t> codes;
    QSet<QString> unknown;
};

QMutex& symbolMutex() {
    static QMutex m;
    return m;
}

SymbolSet& symbolSet() {
    static SymbolSet set;
    if (set.loaded) return set;
    set.loaded = true;
    QFile names(QString::fromLatin1(kSymbolNameFile));
    if (names.open(QIODevice::ReadOnly | QIODevice::Text)) {
        static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)"));
        const QString text = QString::fromUtf8(names.readAll());
        for (auto it = entry.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            set.codes.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
        }
    }
    if (qGuiApp) {
        set.fontReady = QFontDatabase::families().contains(QString::fromLatin1(kSymbolFamily));
        if (!set.fontReady) set.fontReady = QFontDatabase::addApplicationFont(QString::fromLatin1(kSymbolFontFile)) >= 0;
    }
    return set;
}

class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor color) : name_(std::move(name)), color_(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
        symbols::paint(*painter, name_, box, c);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SymbolEngine(name_, color_); }

private:
    QString name_;
    QColor color_;
};

}  // namespace

namespace symbols {

QString family() { return QString::fromLatin1(kSymbolFamily); }

bool available() {
    QMutexLocker lock(&symbolMutex());
    const SymbolSet& s = symbolSet();
    return s.fontReady && !s.codes.isEmpty();
}

QFont font(qreal px) {
    {
        QMutexLocker lock(&symbolMutex());
        symbolSet();
    }
    QFont f(family());
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    // One font only: a glyph it lacks must show as missing, not as some other font's picture.
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString glyph(QStringView name) {
    QMutexLocker lock(&symbolMutex());
    SymbolSet& s = symbolSet();
    const auto it = s.codes.constFind(name.toString());
    if (it == s.codes.constEnd()) {
        s.unknown.insert(name.toString());
        return {};
    }
    const char32_t code = *it;
    return QString::fromUcs4(&code, 1);
}

bool has(QStringView name) {
    QMutexLocker lock(&symbolMutex());
    return symbolSet().codes.contains(name.toString());
}

QIcon icon(QStringView name, const QColor& color) { return QIcon(new SymbolEngine(name.toString(), color)); }

QIcon icon(QStringView name) { return icon(name, QColor(0, 0, 0)); }

void paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color) {
    const QString g = glyph(name);
    if (g.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(box.height()));
    painter.setPen(color);
    // The set's glyphs fill their em square, so the box is the icon.
    painter.drawText(box, Qt::AlignCenter, g);
    painter.restore();
}

void setGlyph(QLabel* label, QStringView name, qreal px) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(px));
    label->setText(glyph(name));
}

void setGlyph(QAbstractButton* button, QStringView name, qreal px) {
    button->setFont(font(px));
    button->setText(glyph(name));
}

QString withIcon(QStringView name, const QString& text) {
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The paragraph takes the interface's direction: a rich-text label does not mirror by itself.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    return QStringLiteral("<p dir=\"%4\" style=\"margin:0\"><span style=\"font-family:'%1'\">%2</span>&nbsp;%3</p>")
        .arg(family(), glyph(name), body, rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
}

QStringView backName(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? QStringView(u"arrow_forward") : QStringView(u"arrow_back");
}

QStringList unknownNames() {
    QMutexLocker lock(&symbolMutex());
    QStringList out(symbolSet().unknown.begin(), symbolSet().unknown.end());
    out.sort();
    return out;
}

}  // namespace symbols
