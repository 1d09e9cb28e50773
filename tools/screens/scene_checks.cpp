/*
 * Renders a page onto a paint device that keeps no pixels and judges each character handed to the
 * painter as text, then walks the page's child widgets for controls still wearing the style's
 * standard greys. Both results land in one SceneFindings, which the paint engine fills by
 * reference while the page renders. The allowed emoji and the reference palette are process-wide
 * state, so they have to be set before checkScene runs. checkAccess stands apart: it turns
 * accessibility findings into lines of text that stay the same from run to run.
 */
#include "tools/screens/scene_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGlyphRun>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTextLayout>

#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_symbols.h"

namespace {

QSet<char32_t>& contentEmoji() {
    static QSet<char32_t> set;
    return set;
}

QPalette& defaultPalette() {
    static QPalette p;
    return p;
}

// Whether some installed font (the given one or a fallback) has a glyph for the character.
bool hasGlyph(const QFont& font, char32_t ucs4) {
    // Answers are kept for the life of the process, so a font installed after a character was
    // first asked about does not change its answer.
    static QHash<QString, bool> cache;
    const QString key = font.key() + QLatin1Char('|') + QString::number(uint(ucs4));
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd()) return *hit;
    // QTextLayout applies font fallback as real drawing does. The huge line width keeps the text
    // from wrapping, and glyph index 0 in a run is the font's "missing" box.
    QTextLayout layout(QString::fromUcs4(&ucs4, 1), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    bool ok = true;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 g : run.glyphIndexes())
            if (g == 0) ok = false;
    cache.insert(key, ok);
    return ok;
}

bool skipCharacter(char32_t u) {
    // Spaces, controls, joiners, isolates and marks are not drawn.
    if (u < 0x20 || u == 0x7F) return true;
    const QChar::Category cat = QChar::category(u);
    // The two variation selectors are category Mark, which the tests before them do not cover, so
    // they are named by hand. Without them an emoji followed by U+FE0F would have its selector
    // judged as a character too.
    return cat == QChar::Separator_Space || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph ||
           cat == QChar::Other_Format || cat == QChar::Other_Control || u == 0xFE0F || u == 0xFE0E;
}

// Claiming all features keeps QPainter from emulating any, so text arrives whole in drawTextItem;
// shapes and pixmaps are dropped by the empty overrides.
class TextProbeEngine final : public QPaintEngine {
public:
    explicit TextProbeEngine(SceneFindings& out) : QPaintEngine(QPaintEngine::AllFeatures), out_(out) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        const QString text = item.text();
        const QFont font = item.font();
        const bool iconFont = font.family() == symbols::family();
        for (char32_t u : text.toUcs4()) {
            if (skipCharacter(u)) continue;
            const QString ch = QString::fromUcs4(&u, 1);
            // Doubles as the key that stops repeats: U+2192 in "Go →" gives `U+2192 → in "Go →"`.
            // The last two values go in through one arg call, so a percent sign in the page's text
            // is not taken for a placeholder.
            const QString where = QStringLiteral("U+%1 %2 in \"%3\"")
                                      .arg(uint(u), 4, 16, QLatin1Char('0'))
                                      .arg(ch, text.left(40));
            // The order matters: a character no font can draw is reported only as missing, and the
            // emoji range comes before isPictograph, which contains it. Icon font text is tested
            // for missing glyphs alone.
            if (!hasGlyph(font, u)) {
                if (!out_.missingGlyphs.contains(where)) out_.missingGlyphs << where;
            } else if (!iconFont && u >= 0x1F000 && u <= 0x1FAFF) {
                if (!contentEmoji().contains(u) && !out_.emojiIcons.contains(where)) out_.emojiIcons << where;
            } else if (!iconFont && isPictograph(u) && !contentEmoji().contains(u)) {
                if (!out_.strayPictographs.contains(where)) out_.strayPictographs << where;
            }
        }
    }
    Type type() const override { return QPaintEngine::User; }

private:
    SceneFindings& out_;
};

class TextProbe final : public QPaintDevice {
public:
    TextProbe(QSize size, SceneFindings& out) : size_(size), engine_(out) {}
    // The painter uses an engine this device owns, so the device must outlive the painting; the
    // cast is there because Qt declares this method const.
    QPaintEngine* paintEngine() const override { return const_cast<TextProbeEngine*>(&engine_); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            // 254 / 960 is 25.4 mm per 96 px in whole numbers, matching the 96 dpi below: 360 px
            // gives 95 mm.
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    TextProbeEngine engine_;
};

// A control a user sees and Qt's style draws from the palette.
bool isStyledControl(const QWidget* w) {
    // The casts accept subclasses, so a QToolButton counts as a button and a QListView as a scroll
    // area.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QMenu*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

}  // namespace

bool isPictograph(char32_t u) {
    return (u >= 0x2190 && u <= 0x21FF) ||  // arrows
           (u >= 0x2300 && u <= 0x23FF) ||  // technical
           (u >= 0x2460 && u <= 0x24FF) ||  // enclosed letters (ⓘ)
           (u >= 0x25A0 && u <= 0x27BF) ||  // shapes, symbols, dingbats
           (u >= 0x27F0 && u <= 0x27FF) || (u >= 0x2900 && u <= 0x297F) || (u >= 0x2B00 && u <= 0x2BFF) ||
           (u >= 0x1F000 && u <= 0x1FAFF);
}

// Adds to what earlier calls allowed, one code point at a time: a flag made of U+1F1EA and U+1F1EC
// allows each of the two on its own as well.
void allowContentEmoji(const QStringList& emoji) {
    for (const QString& e : emoji)
        for (char32_t u : e.toUcs4()) contentEmoji().insert(u);
}

// Takes the style's own palette, not the application's, which a theme may have changed. Until this
// is called, checkScene compares against a default-constructed palette.
void rememberDefaultPalette() { defaultPalette() = QApplication::style()->standardPalette(); }

SceneFindings checkScene(QWidget* page) {
    SceneFindings out;
    TextProbe probe(page->size(), out);
    page->render(&probe);
    const QColor greyButton = defaultPalette().color(QPalette::Button);
    const QColor greyWindow = defaultPalette().color(QPalette::Window);
    const QList<QWidget*> all = page->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // isVisibleTo asks whether the widget would show if the page did, so a page never put on
        // screen can still be checked.
        if (!w->isVisibleTo(page) || !isStyledControl(w)) continue;
        const QPalette& p = w->palette();
        // One matching role is enough, so a themed control must differ from the standard palette
        // in both.
        if (p.color(QPalette::Button) == greyButton || p.color(QPalette::Window) == greyWindow) {
            out.unstyledWidgets << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                                   w->objectName());
        }
    }
    return out;
}

QStringList checkAccess(QWidget* page) {
    QStringList out;
    for (const AccessibilityFinding& f : accessibilityFindings(page)) {
        const QWidget* w = f.widget;
        if (!w) continue;
        // The control by its class and name, else by the nearest named widget holding it, and
        // a button by its icon, so a finding reads the same every run and says where to look.
        QString where = QString::fromLatin1(w->metaObject()->className());
        // Names starting with qt_ are Qt's internal ones, such as qt_scrollarea_viewport, and
        // would not tell a reader where to look.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"))) {
            where += QLatin1Char('#') + w->objectName();
        } else {
            // The climb stops short of the page, so with no named widget between them the class
            // stands alone.
            for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
                if (!p->objectName().isEmpty() && !p->objectName().startsWith(QStringLiteral("qt_"))) {
                    where += QStringLiteral(" in #") + p->objectName();
                    break;
                }
        }
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->icon().name().isEmpty())
            where += QStringLiteral(" icon ") + b->icon().name();
        // The check's name and a tab come first because plantedMismatches reads tab-separated
        // fields, with the check after the scene and language.
        out << QStringLiteral("access\t") + where + QStringLiteral(" \"") + a11y::problemWords(f.problem) + QLatin1Char('"');
    }
    // Controls that end up with the same description and problem share one line.
    out.removeDuplicates();
    return out;
}
