#include "app/core/widgets/app_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/theme/program_fonts.h"
#include "app/core/widgets/accessible_names.h"

namespace {
// A painted text reads as what it shows: a label, or a heading for a title's size and weight.
class AppTextAccessible : public QAccessibleWidget {
public:
    explicit AppTextAccessible(AppText* text) : QAccessibleWidget(text, appTextIsHeading(text) ? QAccessible::Heading : QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* w = static_cast<const AppText*>(widget());
        if (t == QAccessible::Name) {
            if (!w->accessibleName().isEmpty()) return w->accessibleName();
            return a11y::spoken(w->text());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::Role role() const override {
        return appTextIsHeading(static_cast<const AppText*>(widget())) ? QAccessible::Heading : QAccessible::StaticText;
    }
    static bool appTextIsHeading(const AppText* w) {
        // An amount or a unit drawn large beside one (marked "readsAsText") is no title.
        const QString shown = w->text();
        if (w->property("readsAsText").toBool() || std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetter(); }))
            return false;
        const qreal size = w->style().sizeOr(14);
        return size >= 18 || (size >= 16 && w->style().weight >= 700);
    }
};

QAccessibleInterface* appTextAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("AppText") || className == QLatin1String("WrappingAppText"))
        if (auto* text = qobject_cast<AppText*>(object)) return new AppTextAccessible(text);
    return nullptr;
}
}  // namespace

AppText::AppText(const QString& text, const AppTextStyle& style, QWidget* parent) : QWidget(parent), text_(text), style_(style) {
    static const bool factory = [] {
        QAccessible::installFactory(&appTextAccessibleFactory);
        return true;
    }();
    (void)factory;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AppText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
    // A reader on this text hears the new words.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void AppText::setStyle(const AppTextStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

void AppText::setMaxLines(int lines) {
    maxLines_ = qMax(1, lines);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(maxLines_ > 1);
    // A fixed height is the one line of the size hint: a layout would cut wrapped lines to it.
    // Wrapped text takes at least the height of its lines at the width it is given.
    if (maxLines_ > 1 && sp.verticalPolicy() == QSizePolicy::Fixed) sp.setVerticalPolicy(QSizePolicy::Minimum);
    if (maxLines_ == 1 && sp.verticalPolicy() == QSizePolicy::Minimum) sp.setVerticalPolicy(QSizePolicy::Fixed);
    setSizePolicy(sp);
    updateGeometry();
    update();
}

void AppText::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    updateGeometry();
    update();
}

void AppText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void AppText::setFallbackColor(ColorRole role) {
    fallback_ = role;
    update();
}

QColor AppText::effectiveColor() const {
    if (style_.color) return *style_.color;
    const AppPalette& p = AppTheme::of(this).palette;
    switch (fallback_) {
        case ColorRole::textSecondary: return QColor::fromRgba(p.textSecondary);
        case ColorRole::textMuted: return QColor::fromRgba(p.textMuted);
        case ColorRole::textPrimary: break;
    }
    return QColor::fromRgba(p.textPrimary);
}

namespace {
// Shaping a text is the costly part of laying a page out, and layouts ask for the same
// widths again and again: one width per text and font (the font carries the language's
// family) and font set: a text measured with the start's faces is measured again once the
// system's fonts join (program_fonts.h), since a fallback face may draw it at another width.
// Widgets live on one thread.
template <class Measure>
void forgetOtherFontSets(QHash<QString, Measure>& cache, int& madeWith) {
    if (madeWith == program_fonts::fontSetGeneration()) return;
    cache.clear();
    madeWith = program_fonts::fontSetGeneration();
}

qreal cachedAdvance(const QString& text, const QFont& font) {
    static QHash<QString, qreal> widths;
    static int madeWith = -1;
    forgetOtherFontSets(widths, madeWith);
    const QString key = program_fonts::measureKey(font) + QChar(0x1F) + text;
    if (auto it = widths.constFind(key); it != widths.constEnd()) return *it;
    if (widths.size() >= 4096) widths.clear();
    const qreal w = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(key, w);
    return w;
}
}  // namespace

qreal AppText::naturalWidth() const { return cachedAdvance(text_, style_.font(text_)); }

qreal AppText::fitScale() const {
    if (overflow_ != Overflow::scaleDown) return 1.0;
    const qreal natural = naturalWidth();
    const int room = contentsRect().width();
    if (natural <= room || natural <= 0) return 1.0;
    return qMax<qreal>(0.05, room / natural);
}

namespace {
// Where a line's ink lies against its baseline, and the height the line takes with every
// font that draws it.
struct InkSpan {
    qreal ascent = 0, lineHeight = 0, inkTop = 0, inkBottom = 0;
};

InkSpan inkSpan(const QString& text, const QFont& font) {
    static QHash<QString, InkSpan> spans;
    static int madeWith = -1;
    forgetOtherFontSets(spans, madeWith);
    const QString key = program_fonts::measureKey(font) + QChar(0x1F) + text;
    if (auto it = spans.constFind(key); it != spans.constEnd()) return *it;
    if (spans.size() >= 4096) spans.clear();
    InkSpan s;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        s.ascent = line.ascent();
        s.lineHeight = line.ascent() + line.descent();
    }
    // The ink of every glyph in the fonts that draw it (the fallback's marks included).
    QRectF ink;
    if (line.isValid())
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
                ink |= raw.boundingRect(glyphs[i]).translated(at[i]);
        }
    layout.endLayout();
    // Against the baseline, as the font metrics give it.
    s.inkTop = ink.isNull() ? 0 : ink.top() - s.ascent;
    s.inkBottom = ink.isNull() ? 0 : ink.bottom() - s.ascent;
    spans.insert(key, s);
    return s;
}
}  // namespace

qreal AppText::lineHeightPx(const QFont& font) const {
    const QFontMetricsF fm(font);
    if (style_.lineHeight) return *style_.lineHeight * QFontInfo(font).pixelSize();
    return fm.height();
}

namespace {
// The text's lines at this width: each paragraph wrapped, the rest on the last line allowed.
QStringList wrapLines(const QString& text, int maxLines, Qt::LayoutDirection direction, qreal width, const QFont& font) {
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTextDirection(direction);
    // A line break in the text starts a new line: each paragraph wraps on its own (a text
    // layout reads "\n" as a mere space, so a second paragraph ran on after the first).
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QStringList lines;
    const auto restFrom = [&paragraphs](qsizetype p, const QString& head) {
        QStringList rest{head};
        for (qsizetype q = p + 1; q < paragraphs.size(); ++q) rest << paragraphs[q];
        return rest.join(QLatin1Char(' '));  // the rest on the last line, elided when painted
    };
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        if (lines.size() == maxLines - 1) {
            lines.append(restFrom(p, paragraph));
            break;
        }
        if (paragraph.trimmed().isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(opt);
        layout.beginLayout();
        bool full = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == maxLines - 1) {
                lines.append(restFrom(p, paragraph.mid(line.textStart())));
                full = true;
                break;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (full) break;
    }
    return lines.isEmpty() ? QStringList{QString()} : lines;
}
}  // namespace

namespace {
// What a text's lines are made from, compared field by field (written out as text, the key cost
// more than the lines it found).
struct WrapKey {
    QFont font;
    qreal width = 0;
    int maxLines = 0;
    bool rtl = false;
    QString text;
    bool operator==(const WrapKey& o) const {
        return width == o.width && maxLines == o.maxLines && rtl == o.rtl && text == o.text && font == o.font &&
               font.families() == o.font.families();
    }
};
size_t qHash(const WrapKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.width, k.maxLines, k.rtl, k.text); }
}  // namespace

QStringList AppText::linesFor(qreal width, const QFont& font) const {
    if (maxLines_ == 1 || width <= 0) return {text_};
    // A layout pass asks for the same width several times over.
    static program_fonts::Measures<QStringList, WrapKey> wrapped;
    const WrapKey key{font, width, maxLines_, layoutDirection() == Qt::RightToLeft, text_};
    if (const QStringList* kept = wrapped.find(key)) return *kept;
    QStringList lines = wrapLines(text_, maxLines_, layoutDirection(), width, font);
    wrapped.keep(key, lines);
    return lines;
}

int AppText::lineCount() const { return int(linesFor(contentsRect().width(), style_.font(text_)).size()); }

// One line is as tall as its style's line, or as its ink where the glyphs reach further (a
// large Arabic title with its marks).
static int oneLineHeight(qreal lineHeight, const QString& text, const QFont& font) {
    const InkSpan ink = inkSpan(text, font);
    return qCeil(std::max(lineHeight, ink.inkBottom - ink.inkTop + 1));
}

QSize AppText::sizeHint() const {
    const QFont f = style_.font(text_);
    const int w = qCeil(naturalWidth()) + 1;
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), oneLineHeight(lineHeightPx(f), text_, f) + m.top() + m.bottom()};
}

QSize AppText::minimumSizeHint() const {
    const QFont f = style_.font(text_);
    const QMargins m = contentsMargins();
    return {qMin(sizeHint().width(), qCeil(QFontMetricsF(f).horizontalAdvance(QStringLiteral("…"))) + m.left() + m.right()),
            oneLineHeight(lineHeightPx(f), text_, f) + m.top() + m.bottom()};
}

int AppText::heightForWidth(int width) const {
    const QFont f = style_.font(text_);
    const QMargins m = contentsMargins();
    const QStringList lines = linesFor(width - m.left() - m.right(), f);
    if (lines.size() == 1) return oneLineHeight(lineHeightPx(f), lines.first(), f) + m.top() + m.bottom();
    return qCeil(lineHeightPx(f) * lines.size()) + m.top() + m.bottom();
}

void AppText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Shrinking scales the drawing, not the font, so the text fits exactly.
    const qreal scale = fitScale();
    // the margins stay clear of the text, as a label's do
    const QRect inner = contentsRect();
    const qreal w = inner.width() / scale, hgt = inner.height() / scale;
    p.translate(inner.topLeft());
    p.scale(scale, scale);
    const QFont f = style_.font(text_);
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(effectiveColor());
    const QStringList lines = linesFor(w, f);
    const qreal lh = lineHeightPx(f);
    const qreal total = lh * lines.size();
    qreal y = 0;
    if (alignment_ & Qt::AlignVCenter) y = (hgt - total) / 2.0;
    else if (alignment_ & Qt::AlignBottom) y = hgt - total;
    const MirroredGeometry geo(layoutDirection(), QRectF(0, 0, w, hgt));
    const Qt::Alignment h = geo.horizontal(alignment_ & Qt::AlignHorizontal_Mask);
    QStringList shown;
    for (const QString& line : lines)
        shown << (fm.horizontalAdvance(line) > w + 0.5 ? fm.elidedText(line, Qt::ElideRight, w) : line);
    // Arabic letters come from a fallback font that sits low in a line sized for Latin text:
    // centred by the line, their descenders fall below the widget's edge. Where the ink fits
    // the widget, move the lines just enough to keep it inside.
    if (!shown.isEmpty()) {
        const InkSpan first = inkSpan(shown.first(), f);
        const InkSpan last = shown.size() == 1 ? first : inkSpan(shown.last(), f);
        const qreal top = y + (lh - first.lineHeight) / 2.0 + first.ascent + first.inkTop;
        const qreal bottom = y + (shown.size() - 1) * lh + (lh - last.lineHeight) / 2.0 + last.ascent + last.inkBottom;
        qreal dy = 0;
        if (bottom - top <= hgt) {
            if (bottom > hgt) dy = hgt - bottom;
            if (top + dy < 0) dy = -top;
        }
        y += dy;
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QString& line = shown[i];
        const QRectF box(0, y + i * lh, w, lh);
        // Not clipped to the line's box: Arabic marks and descenders reach past a line
        // height that suits Latin text; the widget's own edge still bounds the drawing.
        p.setLayoutDirection(layoutDirection());
        p.drawText(box, int(h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), line);
    }
}

void AppText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void WrappingAppText::resizeEvent(QResizeEvent* event) {
    AppText::resizeEvent(event);
    const int h = heightForWidth(width());
    if (h > 0 && h != minimumHeight()) setMinimumHeight(h);
}
