#include "tools/screens/look_checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QBoxLayout>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <vector>

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/user_content.h"

namespace {

// One piece of text a widget paints, in the widget's own coordinates.
struct Run {
    QString text;
    QRectF rect;  // the glyphs' tight box
    QColor color;
    std::optional<QRectF> clip;  // where the painter let the text show, when it clipped
    bool icon = false;  // a glyph of the icon font: a mark, read at 3:1 as icons are
    QFont font;
};

QRectF tightBox(const QFont& font, const QString& text) {
    static QHash<QString, QRectF> cache;
    const QString key = font.key() + QLatin1Char('|') + text;
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd()) return *hit;
    const QRectF box = QFontMetricsF(font).tightBoundingRect(text);
    cache.insert(key, box);
    return box;
}

class RunEngine final : public QPaintEngine {
public:
    explicit RunEngine(std::vector<Run>& out) : QPaintEngine(QPaintEngine::AllFeatures), out_(out) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
        if (s.state() & QPaintEngine::DirtyPen) pen_ = s.pen().color();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.trimmed().isEmpty() || pen_.alpha() == 0) return;
        const QRectF box = tightBox(item.font(), text);
        if (box.isEmpty()) return;
        // Across: the advance the layout gave the run; up and down: the glyphs' own box
        // (a font's ascent often reaches above a line that is not cut).
        const QRectF at(p.x(), p.y() + box.y(), item.width(), box.height());
        std::optional<QRectF> clip;
        if (QPainter* p = painter(); p && p->hasClipping()) clip = p->transform().mapRect(p->clipBoundingRect());
        out_.push_back({text, transform_.mapRect(at), pen_, clip, item.font().family() == symbols::family(), item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    std::vector<Run>& out_;
    QTransform transform_;
    QColor pen_ = Qt::black;
};

class RunDevice final : public QPaintDevice {
public:
    RunDevice(QSize size, std::vector<Run>& out) : size_(size), engine_(out) {}
    QPaintEngine* paintEngine() const override { return const_cast<RunEngine*>(&engine_); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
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
    RunEngine engine_;
};

QSet<QString>& latinAllowed() {
    static QSet<QString> words;
    return words;
}

// The texts one widget paints itself, children left out.
std::vector<Run> runsOf(QWidget* w) {
    std::vector<Run> runs;
    RunDevice device(w->size(), runs);
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return runs;
}

QRect inPage(const QWidget* w, const QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

// The part of a widget its parents leave visible.
QRect visibleInPage(const QWidget* w, const QWidget* page) {
    QRect r = inPage(w, page);
    for (const QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget()) r &= inPage(a, page);
    return r & page->rect();
}

QAbstractScrollArea* scrollAreaOfViewport(const QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

QString folded(QString text) {
    static const QRegularExpression digits(QStringLiteral("[0-9\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]+"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    text.replace(digits, QStringLiteral("#"));
    text = text.replace(space, QStringLiteral(" ")).trimmed();
    if (text.size() > 40) {
        int cut = 40;
        if (text.at(cut - 1).isHighSurrogate()) --cut;
        text = text.left(cut) + QChar(0x2026);
    }
    return text;
}

QString className(const QWidget* w) {
    if (QAbstractScrollArea* area = scrollAreaOfViewport(w))
        return QString::fromLatin1(area->metaObject()->className()) + QStringLiteral("/viewport");
    return QString::fromLatin1(w->metaObject()->className());
}

QString widgetText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        return rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->placeholderText();
    return {};
}

// `text` names what was found: the widget's own text, all it paints, or the raw form.
QString finding(const QString& check, const QWidget* w, const QString& text) {
    const QString shown = folded(text);
    const QString name = w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_"))
                             ? QString()
                             : QLatin1Char('#') + w->objectName();
    return check + QLatin1Char('\t') + className(w) + name + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

bool isAncestor(const QWidget* a, const QWidget* of) {
    for (const QWidget* p = of->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

// Whether what `top` paints (with its children) covers `pageRect` almost wholly.
bool covers(QWidget* top, const QRect& pageRect, const QWidget* page, QHash<QWidget*, QImage>& grabs) {
    auto hit = grabs.find(top);
    if (hit == grabs.end()) {
        // Only what the branch paints itself: a background it does not fill stays clear.
        QImage image(top->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        top->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        hit = grabs.insert(top, image);
    }
    const QRect r = pageRect.translated(-top->mapTo(page, QPoint(0, 0))) & hit->rect();
    if (r.isEmpty()) return false;
    int opaque = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(hit->pixel(x, y)) > 200) ++opaque;
    return opaque * 10 >= r.width() * r.height() * 9;
}

// The children of `a`'s and `b`'s common parent whose branches hold each of them.
struct SplitBranches {
    QWidget* parent = nullptr;
    QWidget* ofA = nullptr;
    QWidget* ofB = nullptr;
};

std::optional<SplitBranches> splitBranches(QWidget* a, QWidget* b) {
    QList<QWidget*> chainA;
    for (QWidget* p = a; p; p = p->parentWidget()) chainA.prepend(p);
    QList<QWidget*> chainB;
    for (QWidget* p = b; p; p = p->parentWidget()) chainB.prepend(p);
    int i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i]) ++i;
    if (i == 0 || i >= chainA.size() || i >= chainB.size()) return std::nullopt;
    return SplitBranches{chainA[i - 1], chainA[i], chainB[i]};
}

// Whether `b`'s branch is painted after `a`'s (below their common parent).
bool paintedAfter(QWidget* a, QWidget* b) {
    const std::optional<SplitBranches> split = splitBranches(a, b);
    if (!split) return false;
    const QObjectList kids = split->parent->children();
    return kids.indexOf(split->ofB) > kids.indexOf(split->ofA);
}

// Of two widgets, the one painted later whose branch (below their common parent) covers
// the other's text: text under an opaque sheet or overlay is hidden, not overlapping.
bool hiddenUnder(QWidget* a, QWidget* b, const QRect& rectOfA, const QWidget* page, QHash<QWidget*, QImage>& grabs) {
    const std::optional<SplitBranches> split = splitBranches(a, b);
    if (!split) return false;
    const QObjectList kids = split->parent->children();
    if (kids.indexOf(split->ofB) < kids.indexOf(split->ofA)) return false;  // b's branch lies below a's
    return covers(split->ofB, rectOfA, page, grabs);
}

double luminance(QColor c) {
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(QColor fg, QColor bg) {
    const double a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}

// The colour behind a text: the commonest one in its box that is not the text's own ink (a
// large bold figure may cover most of its box), and whether the text's own colour shows
// there at all (it does not under an overlay or a fading effect).
bool backgroundOf(const QImage& picture, const QRect& r, QColor textColor, QColor* background) {
    const QRect box = r & picture.rect();
    if (box.width() < 3 || box.height() < 3) return false;
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    auto commonest = [&counts](auto&& keep) {
        std::optional<QColor> best;
        int most = -1;
        for (const auto& [rgb, n] : counts)
            if (n > most && keep(QColor::fromRgb(rgb))) {
                most = n;
                best = QColor::fromRgb(rgb);
            }
        return best;
    };
    const std::optional<QColor> any = commonest([](QColor) { return true; });
    // Ink is what lies near the text's colour laid over the commonest colour; the ground is
    // the commonest of the rest.
    const QColor firstInk = over(textColor, *any);
    // A box nearly all of the text's colour is a text lost on its ground, not a heavy glyph.
    const int total = box.width() * box.height();
    const bool lost = counts[any->rgb() | 0xff000000u] * 10 >= total * 9;
    const std::optional<QColor> ground = lost ? any : commonest([&](QColor c) { return distance(c, firstInk) > 12; });
    if (!ground) return false;
    *background = *ground;
    const QColor fg = over(textColor, *background);
    const int reach = std::max(12, distance(fg, *background) / 4);
    for (const auto& [rgb, n] : counts)
        if (distance(QColor::fromRgb(rgb), fg) <= reach) return true;
    return false;
}

bool isArabicLetter(char32_t u) {
    if ((u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9)) return false;
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x08A0 && u <= 0x08FF) ||
           (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// The raw forms the interface must never show.
QString rawForm(const QString& text) {
    static const QRegularExpression underscore(QStringLiteral("(?<![\\w@.#])[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+"));
    static const QRegularExpression caps(QStringLiteral("(?<![\\w-])[A-Z]{4,}(?![\\w-])"));
    static const QRegularExpression iso(
        QStringLiteral("\\d{4}-\\d{2}-\\d{2}T|T\\d{2}:\\d{2}(:\\d{2})?(\\.\\d+)?(Z|[+-]\\d{2}:?\\d{2})|\\d{2}:\\d{2}:\\d{2}Z"));
    static const QRegularExpression html(
        QStringLiteral("</?[a-zA-Z][a-zA-Z0-9]*(\\s[^<>]*)?/?>|&(nbsp|amp|lt|gt|quot|#\\d+);"));
    static const QRegularExpression path(QStringLiteral(
        "(^|[\\s(])(/[\\w.-]+){2,}|\\b[A-Za-z]:\\\\|(?<![:/\\w.])[\\w-]+/[\\w./-]*\\.(jpe?g|png|gif|webp|pdf|mp4|mov|txt|json|csv|zip)\\b"));
    static const QSet<QString> acronyms = {
        QStringLiteral("IBAN"), QStringLiteral("SWIFT"), QStringLiteral("MEEZA"), QStringLiteral("VISA"),
        QStringLiteral("ESIM"), QStringLiteral("HTTPS"), QStringLiteral("NFC"), QStringLiteral("IMEI"),
        // words the interface writes in capitals on purpose: the red tag on a live stream, the
        // stress in the inspection fee note ("Only an objection to the REPORT withholds it.")
        QStringLiteral("LIVE"), QStringLiteral("REPORT")};
    if (text.contains(QStringLiteral("://"))) return {};
    if (auto m = underscore.match(text); m.hasMatch()) return m.captured(0);
    for (auto it = caps.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured(0);
        if (!acronyms.contains(word)) return word;
    }
    if (auto m = iso.match(text); m.hasMatch()) return m.captured(0);
    if (auto m = html.match(text); m.hasMatch()) return m.captured(0);
    if (auto m = path.match(text); m.hasMatch()) return m.captured(0);
    return {};
}

// A Latin word an Arabic page should not show: not a code (capitals, digits), not an
// address, not a name the product allows.
bool strayLatin(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z']+"));
    static const QRegularExpression address(QStringLiteral("[\\w.+-]+@[\\w-]+\\.|www\\.|\\.(com|app|eg|net|org)\\b"));
    if (address.match(text).hasMatch() || text.contains(QStringLiteral("://"))) return false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured(0);
        if (w == w.toUpper()) continue;  // a code: EGP, QR, PIN
        const qsizetype end = m.capturedEnd(0);
        if (end < text.size() && text.at(end).isDigit()) continue;  // a reference: INV-0001, A12
        // an id with a word prefix: hold-201, txg-7f3a91c2
        if (end + 1 < text.size() && text.at(end) == QLatin1Char('-') && text.at(end + 1).isDigit()) continue;
        if (m.capturedStart(0) > 0 && text.at(m.capturedStart(0) - 1).isDigit()) continue;
        if (latinAllowed().contains(w.toLower())) continue;
        return true;
    }
    return false;
}

// An amount of money in Arabic wording that is not one left-to-right isolate (LRI ... PDI):
// the bidi algorithm then sends its sign or its currency word to the other side of the digits
// ("1,500.00-"). Text inside isolates is left out before looking. And an Arabic word inside the
// same left-to-right isolate as a number: the number joins the word's run and is drawn on its
// far side ("جنيه 1,500.00" shows the word right of the digits).
// A letter of the Arabic script (not its digits, percent sign or punctuation).
bool arabicWordLetter(char32_t u) { return isArabicLetter(u) && QChar::isLetter(u); }

// What a text shows outside its isolates (an isolate stands as one U+FFFC), and whether some
// left-to-right isolate holds, at its own level, both an Arabic letter and a digit.
struct Outside {
    QString text;
    bool mixedRun = false;
};
Outside outsideIsolates(const QString& text) {
    Outside out;
    struct Level {
        bool ltr, arabic = false, digit = false;
    };
    std::vector<Level> levels;
    for (char32_t u : text.toUcs4()) {
        if (u >= 0x2066 && u <= 0x2068) {
            if (levels.empty()) out.text.append(QChar(0xFFFC));
            levels.push_back({u == 0x2066});
            continue;
        }
        if (u == 0x2069) {
            if (!levels.empty()) {
                out.mixedRun = out.mixedRun || (levels.back().ltr && levels.back().arabic && levels.back().digit);
                levels.pop_back();
            }
            continue;
        }
        if (!levels.empty()) {
            levels.back().arabic = levels.back().arabic || arabicWordLetter(u);
            levels.back().digit = levels.back().digit || (u >= '0' && u <= '9');
            continue;
        }
        out.text.append(QString::fromUcs4(&u, 1));
    }
    return out;
}

// An amount of money bare inside Arabic words (what stands outside every isolate): a figure beside
// its currency word ("ادفع 50 ج.م وابدأ"), or a figure with two decimals. It reads right only by
// luck of the words around it; a lone amount with its currency word is no sentence, and a count
// ("1,250 نقطة") is no money.
bool bareMoneyInSentence(const QString& outside) {
    static const QRegularExpression currencyWord(QStringLiteral("ج\\.م|جنيه\\S*(?:\\s+مصري)?|EGP"));
    QString words = outside;
    words.remove(currencyWord);
    bool sentence = false;
    for (char32_t u : words.toUcs4()) sentence = sentence || arabicWordLetter(u);
    if (!sentence) return false;
    // Digits of either kind, with their grouping and decimal marks.
    static const QRegularExpression figure(QStringLiteral(
        "(?<![0-9٠-٩A-Za-z.,٫٬])[0-9٠-٩][0-9٠-٩,٬]*(?:[.٫][0-9٠-٩]+)?\\s*(?:ج\\.م|جنيه|EGP)"
        "|(?:جنيه\\S*|EGP)\\s*[0-9٠-٩]"
        "|(?<![0-9٠-٩.,٫٬])[0-9٠-٩][0-9٠-٩,٬]*[.٫][0-9٠-٩]{2}(?![0-9٠-٩%٪])"));
    return outside.contains(figure);
}

// Money drawn wrong in an Arabic page, each a fault a reader sees:
// - a signed amount outside an isolate: its sign goes to the digits' far side ("1,500.00-");
// - an Arabic word in the same left-to-right isolate as a number: the number joins the word's
//   run and the word ends up on the digits' far side (a currency-first "جنيه 1,500.00");
// - a label forced left to right that starts with the figure and then its Arabic currency word:
//   the word stands right of the digits, where an Arabic reader meets it first;
// - an amount bare inside Arabic words (bareMoneyInSentence).
bool moneyDrawnWrong(const QString& text, bool forcedLeftToRight) {
    const Outside out = outsideIsolates(text);
    if (out.mixedRun) return true;
    bool arabic = false;
    for (char32_t u : out.text.toUcs4()) arabic = arabic || arabicWordLetter(u);
    if (!arabic) return false;
    static const QRegularExpression signedAmount(QStringLiteral("(?:^|[^0-9A-Za-z])[-−+][0-9][0-9,]*(?:\\.[0-9]+)?(?![0-9%٪])"));
    if (out.text.contains(signedAmount)) return true;
    static const QRegularExpression figureFirst(QStringLiteral("^[^\\p{L}]*[0-9][0-9,.]*\\s*(?:ج\\.م|جنيه)"));
    if (forcedLeftToRight && out.text.contains(figureFirst)) return true;
    // Each line is a paragraph of its own (a title above its price).
    for (const QString& line : out.text.split(QRegularExpression(QStringLiteral("[\\n\\x{2029}]"))))
        if (bareMoneyInSentence(line)) return true;
    return false;
}

bool isEditor(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w)) return true;
    const QAbstractScrollArea* area = scrollAreaOfViewport(w);
    return area && (qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area));
}


// A title: one short line of text, heavy and large.
bool isHeading(const QWidget* w, const std::vector<Run>& runs) {
    if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const AppText*>(w)) return false;
    if (runs.empty() || isUserContent(w) || isShownCode(w)) return false;
    qreal top = runs.front().rect.top();
    int letters = 0;
    for (const Run& run : runs) {
        if (run.icon) return false;
        const qreal px = run.font.pixelSize() > 0 ? run.font.pixelSize() : run.font.pointSizeF() * 96.0 / 72.0;
        if (run.font.weight() < QFont::DemiBold || px < 14.5 || std::abs(run.rect.top() - top) > 4) return false;
        letters += int(run.text.trimmed().size());
    }
    if (letters == 0 || letters > 40) return false;
    // A sentence (an empty state's words) is content, not a title.
    const QString last = runs.back().text.trimmed();
    return !(last.endsWith(QLatin1Char('.')) || last.endsWith(QLatin1Char('!')) || last.endsWith(QLatin1Char('?')) ||
             last.endsWith(QChar(0x061F)) || last.endsWith(QChar(0x2026)));
}

bool isPlainContainer(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

// Whether `w` shows anything: a control, a picture, a text, or a container holding one.
bool showsSomething(const QWidget* w, const QWidget* page, const QSet<const QWidget*>& painting) {
    if (!w->isVisibleTo(page) || w->height() <= 8) return false;
    if (painting.contains(w) || !isPlainContainer(w)) return true;
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (showsSomething(c, page, painting)) return true;
    return false;
}

// The widgets a layout holds, in its order, nested layouts opened.
void widgetsOf(const QLayout* layout, QList<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) out << w;
        else if (const QLayout* inner = item->layout()) widgetsOf(inner, out);
    }
}

// Whether what a widget and its children paint, inside its edge, is one colour.
bool looksBlank(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect inside = image.rect().adjusted(6, 6, -6, -6);
    if (inside.width() < 8 || inside.height() < 8) return false;
    const QRgb ground = image.pixel(inside.center());
    int other = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) + std::abs(qBlue(c) - qBlue(ground)) +
                    std::abs(qAlpha(c) - qAlpha(ground)) > 24)
                ++other;
        }
    return other * 800 < (inside.width() / 2) * (inside.height() / 2);
}

// A token: letters of both cases with digits and no space ("mkW3x8"), or capital codes joined
// by hyphens ("CAI-NASR", "EG-XX (5)"): what a server keys a record by, not what a person reads.
bool isToken(const QString& text) {
    static const QRegularExpression mixed(QStringLiteral("^(?=[A-Za-z0-9]*[0-9])(?=[A-Za-z0-9]*[a-z])(?=[A-Za-z0-9]*[A-Z])[A-Za-z0-9]{5,16}$"));
    static const QRegularExpression codes(QStringLiteral("^[A-Z]{2,}(-[A-Z]{2,})+( \\(\\d+\\))?$"));
    const QString t = text.trimmed();
    return mixed.match(t).hasMatch() || codes.match(t).hasMatch();
}
}  // namespace

void allowLatinWords(const QStringList& words) {
    for (const QString& w : words) latinAllowed().insert(w.toLower());
}

QStringList checkLook(QWidget* page, const QImage& picture, bool arabic) {
    QSet<QString> found;
    QHash<QWidget*, QImage> grabs;
    struct Placed {
        QWidget* w;
        Run run;
        QRect visible;  // in the page
    };
    std::vector<Placed> placed;
    QHash<QWidget*, QString> names;
    QSet<const QWidget*> painting;  // widgets that paint a text themselves
    QList<QWidget*> headings;
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    QSet<QWidget*> outside;
    // Text behind an open sheet's barrier is dimmed with its ground on purpose: it is not
    // read until the sheet closes, so its contrast is not judged.
    QList<QWidget*> overlays;
    for (QWidget* w : widgets)
        if (w != page && (w->inherits("ModalOverlay") || w->property("desktopOverlay").toBool()) && w->isVisibleTo(page)) overlays << w;
    auto underOverlay = [&](QWidget* w, const QRect& r) {
        for (QWidget* o : overlays)
            if (o != w && !isAncestor(o, w) && QRect(o->mapTo(page, QPoint(0, 0)), o->size()).contains(r) && paintedAfter(w, o))
                return true;
        return false;
    };
    for (QWidget* w : widgets) {
        if (w != page && (!w->isVisibleTo(page) || w->isWindow())) continue;
        // Reaching outside the window or the widget that holds it (whose edge cuts it), or
        // wider than the scroll area that holds it. A page wholly outside its holder is one a
        // pager keeps aside; a decoration that lets clicks through may bleed by design.
        if (w != page && !outside.contains(w->parentWidget()) && !w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            const QWidget* holder = w->parentWidget();
            const QRect r = w->geometry();
            bool out = false;
            if (const QAbstractScrollArea* area = scrollAreaOfViewport(holder)) {
                // A strip that only scrolls across (by the wheel, its bar hidden) may be wider.
                const bool strip = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                                   area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
                if (!strip && !area->horizontalScrollBar()->isVisible() && (r.left() < -1 || r.right() > holder->width()))
                    out = true;
            } else if (!scrollAreaOfViewport(w)) {
                const QRect room = holder->rect();
                out = r.intersects(room) && !room.adjusted(-1, -1, 1, 1).contains(r);
            }
            if (out) {
                if (qEnvironmentVariableIsSet("LOOK_DEBUG"))
                {
                    qDebug() << "outside" << w << w->geometry() << "in" << holder << holder->rect() << holder->parentWidget();
                    for (QWidget* c : w->findChildren<QWidget*>())
                        if (c->width() > holder->width() * 9 / 10 || c->minimumSizeHint().width() > holder->width())
                            qDebug() << "  wide" << c << c->geometry() << c->minimumSizeHint() << c->minimumWidth() << widgetText(c).left(40);
                }
                outside.insert(w);
                found.insert(finding(QStringLiteral("outside"), w, widgetText(w)));
            }
        }
        if (outside.contains(w->parentWidget())) outside.insert(w);
        // A list or a page that scrolls sideways to show what does not fit across.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->horizontalScrollBar()->isVisibleTo(page) &&
                                                                 area->horizontalScrollBar()->maximum() > 0) {
            found.insert(finding(QStringLiteral("sideways"), w, widgetText(w)));
            if (qEnvironmentVariableIsSet("LOOK_DEBUG"))
                for (QWidget* c : area->findChildren<QWidget*>())
                    if (c->isVisibleTo(area) && c->minimumSizeHint().width() > area->viewport()->width() - 40)
                        qDebug() << "  wide" << c << c->minimumSizeHint() << c->minimumWidth() << widgetText(c).left(40);
        }
        const std::vector<Run> runs = runsOf(w);
        if (runs.empty()) continue;
        painting.insert(w);
        if (isHeading(w, runs)) headings << w;
        // A wrapped label clips its text to its margins, and a line wholly outside that clip
        // is not painted at all, so its runs alone cannot show the cut: ask for the height.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && !isEditor(w) &&
                                                     label->heightForWidth(label->width()) > label->height() + 2)
            found.insert(finding(QStringLiteral("cut"), w, widgetText(w)));
        const QPoint origin = w->mapTo(page, QPoint(0, 0));
        const QRect clip = visibleInPage(w, page);
        QAbstractScrollArea* area = scrollAreaOfViewport(w);
        auto* view = qobject_cast<QAbstractItemView*>(area);
        const bool content = isUserContent(w) || isShownCode(w);
        const bool editor = isEditor(w);
        const QString placeholder = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->placeholderText() : QString();
        // A widget is named by its own text, or else by all it paints (a line of Arabic is
        // painted word by word); a list by the row the text is in.
        QString named = widgetText(w);
        if (named.isEmpty() && !view) {
            QStringList all;
            for (const Run& run : runs) all << run.text;
            named = all.join(QLatin1Char(' '));
        }
        auto nameOf = [&](const Run& run) { return named.isEmpty() ? run.text : named; };
        if (arabic && !content && !editor) {
            const auto* appText = qobject_cast<const AppText*>(w);
            const QString logical = appText ? appText->text() : widgetText(w);
            const bool forcedLtr = w->layoutDirection() == Qt::LeftToRight && page->layoutDirection() == Qt::RightToLeft;
            if (moneyDrawnWrong(logical, forcedLtr)) found.insert(finding(QStringLiteral("bidi"), w, logical));
        }
        if (!content && !editor && !view && (qobject_cast<QLabel*>(w) || qobject_cast<AppText*>(w)) && isToken(named))
            found.insert(finding(QStringLiteral("token"), w, named));
        // A text drawn again just beside itself after is a drop shadow under that text: it
        // is not read on its own.
        auto shadowOfLater = [&runs](size_t i) {
            for (size_t j = i + 1; j < runs.size(); ++j)
                if (runs[j].text == runs[i].text && runs[j].color != runs[i].color &&
                    std::abs(runs[j].rect.left() - runs[i].rect.left()) <= 2.5 &&
                    std::abs(runs[j].rect.top() - runs[i].rect.top()) <= 2.5 && runs[j].rect.size() == runs[i].rect.size())
                    return true;
            return false;
        };
        for (size_t runIndex = 0; runIndex < runs.size(); ++runIndex) {
            const Run& run = runs[runIndex];
            // Cut: the text's box against what its widget or list row gives it.
            if (!editor) {
                QRectF room = w->rect();
                // A style that clips the label to its padding cuts it there.
                if (run.clip) room &= *run.clip;
                bool rows = area != nullptr;
                if (view) {
                    const QModelIndex index = view->indexAt(run.rect.center().toPoint());
                    if (index.isValid()) {
                        room = view->visualRect(index);
                        if (run.clip) room &= *run.clip;
                        rows = !w->rect().contains(room.toRect());
                    }
                }
                const bool wide = run.rect.left() < room.left() - 1.5 || run.rect.right() > room.right() + 1.5;
                const bool tall = !rows && (run.rect.top() < room.top() - 1.5 || run.rect.bottom() > room.bottom() + 1.5);
                if (wide || tall) {
                    if (qEnvironmentVariableIsSet("LOOK_DEBUG"))
                        qDebug() << "cut" << run.text << run.rect << room << run.clip.value_or(QRectF()) << w->rect() << w->heightForWidth(w->width())
                                 << w->geometry() << w->sizePolicy() << (w->parentWidget() && w->parentWidget()->layout() ? w->parentWidget()->layout()->geometry() : QRect()) << (w->parentWidget() && w->parentWidget()->layout() ? w->parentWidget()->layout()->totalHeightForWidth(340) : -2);
                    found.insert(finding(QStringLiteral("cut"), w, nameOf(run)));
                }
            }
            const bool interfaceText = !content && (!editor || (!placeholder.isEmpty() && placeholder.contains(run.text.trimmed())));
            if (interfaceText) {
                const QString raw = rawForm(run.text);
                if (!raw.isEmpty()) found.insert(finding(QStringLiteral("code"), w, raw));
                bool arabicLetter = false;
                bool easternDigit = false;
                for (char32_t u : run.text.toUcs4()) {
                    arabicLetter = arabicLetter || isArabicLetter(u);
                    easternDigit = easternDigit || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
                }
                // Arabic wording writes its fixed numbers in Arabic-Indic digits; an English page never does.
                if (easternDigit && !arabic) found.insert(finding(QStringLiteral("digits"), w, nameOf(run)));
                // A text declared to be in one language (a language's own name) is not stray.
                const QString declared = textLanguageOf(w);
                if (!arabic && arabicLetter && declared != QLatin1String("ar")) found.insert(finding(QStringLiteral("language"), w, nameOf(run)));
                if (arabic && declared != QLatin1String("en") && strayLatin(run.text)) found.insert(finding(QStringLiteral("language"), w, nameOf(run)));
            }
            const QRect visible = run.rect.translated(origin).toAlignedRect() & clip;
            if (visible.width() < 3 || visible.height() < 3) continue;
            placed.push_back({w, run, visible});
            names.insert(w, named);
            if (w->isEnabled() && !shadowOfLater(runIndex) && !underOverlay(w, visible)) {
                QColor background;
                // Text reads at 4.5:1; an icon, like a control's outline, at 3:1.
                const double needed = run.icon ? 3.0 : 4.5;
                if (backgroundOf(picture, visible, run.color, &background) &&
                    contrast(over(run.color, background), background) < needed) {
                    if (qEnvironmentVariableIsSet("LOOK_DEBUG"))
                        qDebug().noquote() << "contrast" << run.text << run.color.name(QColor::HexArgb) << "on" << background.name() << "|"
                                           << w->metaObject()->className() << w->objectName() << visible;
                    found.insert(finding(QStringLiteral("contrast"), w, nameOf(run)));
                }
            }
        }
    }
    // A heading with nothing under it: the widgets after it in its column, up to the next
    // heading, are all hidden or empty.
    for (QWidget* h : headings) {
        const QWidget* parent = h->parentWidget();
        const auto* column = parent ? qobject_cast<const QBoxLayout*>(parent->layout()) : nullptr;
        if (!column || (column->direction() != QBoxLayout::TopToBottom && column->direction() != QBoxLayout::BottomToTop)) continue;
        QList<QWidget*> order;
        widgetsOf(column, order);
        const qsizetype at = order.indexOf(h);
        if (at < 0) continue;
        int after = 0;
        bool shown = false;
        for (qsizetype i = at + 1; i < order.size() && !shown; ++i) {
            if (headings.contains(order[i])) break;
            ++after;
            shown = showsSomething(order[i], page, painting);
        }
        if (after > 0 && !shown) {
            const auto* text = qobject_cast<const AppText*>(h);
            found.insert(finding(QStringLiteral("heading"), h, text ? text->text() : widgetText(h)));
        }
    }
    // An empty panel: a card that shows nothing, a titled panel with an empty body, or a list
    // with no rows and no words saying so.
    for (QWidget* w : widgets) {
        if (w == page || !w->isVisibleTo(page) || w->height() < 40 || outside.contains(w)) continue;
        bool empty = false;
        if (auto* panel = qobject_cast<DomainPanel*>(w)) {
            QList<QWidget*> body;
            widgetsOf(panel->body(), body);
            empty = std::none_of(body.begin(), body.end(), [&](QWidget* b) { return showsSomething(b, page, painting); });
        } else if (qobject_cast<AppCard*>(w)) {
            // A card may hold a picture it paints itself (a camera mark, a skeleton's bars): empty
            // is a card whose inside is all one colour.
            empty = !painting.contains(w) && looksBlank(w);
        } else if (auto* list = qobject_cast<QAbstractItemView*>(w); list && list->model() && list->model()->rowCount(list->rootIndex()) == 0) {
            empty = !painting.contains(list->viewport()) && !painting.contains(list);
        }
        if (empty) found.insert(finding(QStringLiteral("empty"), w, widgetText(w)));
    }
    // Overlap: two widgets' texts drawn on the same spot, neither hidden under the other.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.w == b.w || isAncestor(a.w, b.w) || isAncestor(b.w, a.w)) continue;
            const QRect both = a.visible & b.visible;
            if (both.width() <= 2 || both.height() <= 2) continue;
            // Only where the two meet: a text half under a dialog's card and half under its
            // see-through scrim is dimmed, not overlapped.
            if (hiddenUnder(a.w, b.w, both, page, grabs) || hiddenUnder(b.w, a.w, both, page, grabs)) continue;
            const QString name = names.value(a.w);
            found.insert(finding(QStringLiteral("overlap"), a.w, name.isEmpty() ? a.run.text : name));
        }
    QStringList out(found.begin(), found.end());
    out.sort();
    return out;
}
