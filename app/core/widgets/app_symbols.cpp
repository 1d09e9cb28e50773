#include "app/core/widgets/app_symbols.h"

#include "app/core/widgets/accessible_names.h"

#include <QCoreApplication>

#include <QAbstractButton>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr const char* kSymbolFamily = "Material Icons";
// Where Debian's package puts the font and the table of its icon names.
constexpr const char* kSymbolFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* kSymbolNameFile = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

struct SymbolSet {
    bool loaded = false;
    bool fontReady = false;
    // The table's text, searched for a name the first time it is asked for: a page asks for a
    // few of its two thousand names, and reading them all cost a millisecond of the first frame.
    QByteArray table;
    QHash<QString, char32_t> codes;  // the names found so far
    QSet<QString> absent;            // names the table does not have
    QSet<QString> unknown;           // of those, the ones a glyph was asked for
    int firstTextPx = 0;             // the first size a glyph was asked for as text (font())
};

QMutex& symbolMutex() {
    static QMutex m;
    return m;
}

// The whole of a file, mapped for the whole run and never closed (what points into it may
// outlive any static here): a page reads a few parts of the icon font's files, and reading
// them whole into fresh memory cost the first frame a page fault for every 4 KB. A file that
// cannot be mapped is read instead; empty when it cannot be opened.
QByteArray mappedFile(const char* path) {
    auto file = std::make_unique<QFile>(QString::fromLatin1(path));
    if (!file->open(QIODevice::ReadOnly)) return {};
    const qsizetype size = qsizetype(file->size());
    if (const uchar* mapped = file->map(0, size)) {
        // The mapping lives as long as the file object: kept where the leak checker sees it held.
        static QMutex keptMutex;
        static auto* const kept = new std::vector<std::unique_ptr<QFile>>;
        const QMutexLocker lock(&keptMutex);
        kept->push_back(std::move(file));
        return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    }
    return file->readAll();
}

// The code of the table's entry `"name": hex`, wherever it stands in the text.
std::optional<char32_t> symbolCode(SymbolSet& set, QStringView name) {
    const QString key = name.toString();
    if (const auto it = set.codes.constFind(key); it != set.codes.constEnd()) return *it;
    if (set.absent.contains(key)) return std::nullopt;
    const auto isName = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'; };
    const auto hexValue = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    qsizetype k = -1;
    if (!key.isEmpty() && std::all_of(key.begin(), key.end(), isName)) {
        k = set.table.indexOf('"' + key.toLatin1() + "\":");
        if (k >= 0) k += key.size() + 3;
    }
    // Read through a const view: the table may be a mapped file, which a write would copy.
    const QByteArray& table = set.table;
    const qsizetype n = table.size();
    while (k >= 0 && k < n && QChar::isSpace(uchar(table[k]))) ++k;
    char32_t code = 0;
    const qsizetype digits = k;
    for (; k >= 0 && k < n && hexValue(table[k]) >= 0; ++k) code = code * 16 + char32_t(hexValue(table[k]));
    if (k < 0 || k == digits) {
        set.absent.insert(key);
        return std::nullopt;
    }
    set.codes.insert(key, code);
    return code;
}

SymbolSet& symbolSet() {
    static SymbolSet set;
    if (set.loaded) return set;
    set.loaded = true;
    set.table = mappedFile(kSymbolNameFile);
    if (qGuiApp) {
        set.fontReady = QFontDatabase::families().contains(QString::fromLatin1(kSymbolFamily));
        if (!set.fontReady) set.fontReady = QFontDatabase::addApplicationFont(QString::fromLatin1(kSymbolFontFile)) >= 0;
    }
    return set;
}

// The icon font as a text font at `px` (see symbols::font).
QFont textFont(int px) {
    QFont f(QString::fromLatin1(kSymbolFamily));
    f.setPixelSize(qMax(1, px));
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    // One font only: a glyph it lacks must show as missing, not as some other font's picture.
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The table `tag` of a TrueType file's bytes, as the file has it; empty when it has none.
QByteArray sfntTable(const QByteArray& file, const char* tag) {
    const uchar* bytes = reinterpret_cast<const uchar*>(file.constData());
    const qsizetype size = file.size();
    const auto u16 = [&](qsizetype at) { return at + 2 <= size ? quint32(bytes[at]) << 8 | bytes[at + 1] : 0u; };
    const auto u32 = [&](qsizetype at) { return u16(at) << 16 | u16(at + 2); };
    const quint32 tables = u16(4);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (record + 16 > size) break;
        if (std::memcmp(bytes + record, tag, 4) != 0) continue;
        const qsizetype offset = u32(record + 8), length = u32(record + 12);
        if (offset + length > size) return {};
        return QByteArray(file.constData() + offset, length);
    }
    return {};
}

// The set's font as the font database opened it for a glyph shown as text, when that is the
// set's own file (the same header and glyph count); invalid otherwise.
QRawFont openedTextFont(const SymbolSet& set, const QByteArray& file) {
    if (!qGuiApp || !set.fontReady || set.firstTextPx <= 0) return {};
    QRawFont raw = QRawFont::fromFont(textFont(set.firstTextPx));
    const QByteArray head = sfntTable(file, "head");
    if (!raw.isValid() || head.isEmpty() || raw.fontTable("head") != head || raw.fontTable("maxp") != sfntTable(file, "maxp"))
        return {};
    return raw;
}

// The painted symbols come straight from the set's TrueType file (mapped), one raw font per
// pixel size: the font database would pick the compressed web copy of the same font, which
// takes milliseconds to unpack on the first frame. Empty when the file cannot be read.
// Other sizes are the first size's font set to them: opening the font again asks fontconfig
// for its settings (a match over every installed font), which the copy takes over instead.
// For the same reason the first is the text font's, when a glyph shown as text has opened the
// same file already.
// They are let go with the application, and never by the exit handlers: a font engine freed
// after the application (or at exit, by a program that never deletes it) reaches for the font
// library's per-thread data, which is gone by then, and the program crashed on its way out.
QHash<int, QRawFont>* symbolRawFonts = nullptr;
void releaseSymbolRawFonts() {
    if (symbolRawFonts) symbolRawFonts->clear();
}

QRawFont symbolRawFont(int px) {
    static const QByteArray data = mappedFile(kSymbolFontFile);
    if (!symbolRawFonts) {
        symbolRawFonts = new QHash<int, QRawFont>;
        if (QCoreApplication::instance()) qAddPostRoutine(releaseSymbolRawFonts);
    }
    QHash<int, QRawFont>& bySize = *symbolRawFonts;
    if (data.isEmpty()) return {};
    auto it = bySize.find(px);
    if (it != bySize.end()) return *it;
    QRawFont font = bySize.isEmpty() ? openedTextFont(symbolSet(), data) : bySize.cbegin().value();
    if (!font.isValid()) font = QRawFont(data, px, QFont::PreferNoHinting);
    font.setPixelSize(px);  // nothing to do when it has that size
    return *bySize.insert(px, font);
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
        // A pixmap has no layout of its own: it is drawn for the interface's direction.
        p.setLayoutDirection(QGuiApplication::layoutDirection());
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SymbolEngine(name_, color_); }
    // The glyph's name: an icon-only button without words is named from it.
    QString iconName() override { return name_; }

private:
    QString name_;
    QColor color_;
};

}  // namespace

namespace symbols {

QString family() { return QString::fromLatin1(kSymbolFamily); }
QString fontFile() { return QString::fromLatin1(kSymbolFontFile); }

bool available() {
    QMutexLocker lock(&symbolMutex());
    const SymbolSet& s = symbolSet();
    return s.fontReady && s.table.contains("\":");
}

QFont font(qreal px) {
    {
        QMutexLocker lock(&symbolMutex());
        SymbolSet& set = symbolSet();
        if (set.firstTextPx == 0) set.firstTextPx = qMax(1, qRound(px));
    }
    return textFont(qRound(px));
}

QString glyph(QStringView name) {
    QMutexLocker lock(&symbolMutex());
    SymbolSet& s = symbolSet();
    const std::optional<char32_t> code = symbolCode(s, name);
    if (!code) {
        s.unknown.insert(name.toString());
        return {};
    }
    return QString::fromUcs4(&*code, 1);
}

bool has(QStringView name) {
    QMutexLocker lock(&symbolMutex());
    return symbolCode(symbolSet(), name).has_value();
}

QIcon icon(QStringView name, const QColor& color) { return QIcon(new SymbolEngine(name.toString(), color)); }

QIcon icon(QStringView name) { return icon(name, QColor(0, 0, 0)); }

bool mirrorsInRtl(QStringView name) {
    static const QSet<QString> directional = {
        QStringLiteral("send"),         QStringLiteral("reply"),         QStringLiteral("reply_all"),
        QStringLiteral("forward"),      QStringLiteral("call_made"),     QStringLiteral("call_received"),
        QStringLiteral("call_missed"),  QStringLiteral("call_missed_outgoing"), QStringLiteral("undo"),
        QStringLiteral("redo"),         QStringLiteral("trending_up"),   QStringLiteral("trending_down"),
        QStringLiteral("logout"),       QStringLiteral("login"),         QStringLiteral("exit_to_app"),
        QStringLiteral("open_in_new"),  QStringLiteral("launch"),        QStringLiteral("ios_share"),
        QStringLiteral("format_list_bulleted"), QStringLiteral("notes"), QStringLiteral("short_text"),
        QStringLiteral("comment"),      QStringLiteral("chat"),          QStringLiteral("chat_bubble"),
        QStringLiteral("help"),         QStringLiteral("label"),         QStringLiteral("last_page"),
        QStringLiteral("first_page"),   QStringLiteral("queue_music"),   QStringLiteral("volume_up"),
        QStringLiteral("volume_off"),   QStringLiteral("volume_down"),   QStringLiteral("keyboard_return"),
        QStringLiteral("subdirectory_arrow_left"), QStringLiteral("subdirectory_arrow_right"),
    };
    return directional.contains(name.toString());
}

void paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color) {
    const QString g = glyph(name);
    if (g.isEmpty()) return;
    painter.save();
    if (painter.layoutDirection() == Qt::RightToLeft && mirrorsInRtl(name)) {
        // Mirrored about the box's own centre line.
        const qreal mid = box.center().x();
        painter.translate(mid, 0);
        painter.scale(-1, 1);
        painter.translate(-mid, 0);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    // The set's glyphs fill their em square, so the box is the icon.
    QRawFont raw;
    {
        QMutexLocker lock(&symbolMutex());
        raw = symbolRawFont(qMax(1, qRound(box.height())));
    }
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(g) : QList<quint32>();
    if (glyphs.isEmpty()) {
        painter.setFont(font(box.height()));
        painter.drawText(box, Qt::AlignCenter, g);
        painter.restore();
        return;
    }
    // Placed as drawText centres one line: its advance across, ascent plus descent down.
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    qreal width = 0;
    for (const QPointF& a : advances) {
        positions.append(QPointF(width, 0));
        width += a.x();
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const qreal x = box.left() + (box.width() - width) / 2.0;
    const qreal baseline = box.top() + (box.height() - (raw.ascent() + raw.descent())) / 2.0 + raw.ascent();
    painter.drawGlyphRun(QPointF(x, baseline), run);
    painter.restore();
}

void paintWithText(QPainter& painter, QStringView name, const QString& text, const QRectF& box, qreal iconPx,
                   Qt::LayoutDirection direction) {
    const qreal gap = text.isEmpty() ? 0 : iconPx * 0.4;
    const qreal textWidth = std::min(painter.fontMetrics().horizontalAdvance(text) + 1.0, std::max<qreal>(0, box.width() - iconPx - gap));
    const qreal start = box.left() + (box.width() - textWidth - iconPx - gap) / 2.0;
    const bool rtl = direction == Qt::RightToLeft;
    const QRectF iconBox(rtl ? start + textWidth + gap : start, box.center().y() - iconPx / 2.0, iconPx, iconPx);
    const QRectF textBox(rtl ? start : start + iconPx + gap, box.top(), textWidth, box.height());
    paint(painter, name, iconBox, painter.pen().color());
    painter.drawText(textBox, Qt::AlignCenter, text);
}

namespace {
// Re-tints a button's icon from its text colour whenever its palette changes.
class ButtonIconTint final : public QObject {
public:
    ButtonIconTint(QAbstractButton* button, QString name) : QObject(button), button_(button), name_(std::move(name)) {
        apply();
        button->installEventFilter(this);
    }
    void setName(QString name) {
        name_ = std::move(name);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
                                   event->type() == QEvent::LayoutDirectionChange))
            apply();
        return false;
    }

private:
    void apply() {
        const QColor c = button_->palette().color(QPalette::ButtonText);
        if (c == applied_ && name_ == appliedName_) return;
        applied_ = c;
        appliedName_ = name_;
        button_->setIcon(symbols::icon(name_, c));
    }
    QAbstractButton* button_;
    QString name_;
    QString appliedName_;
    QColor applied_;
};
}  // namespace

namespace {
// What the glyph was given, read back by the screenshot tool's check of drawn sizes.
void markGlyph(QWidget* w, QStringView name, qreal px) {
    w->setProperty("glyphName", name.toString());
    w->setProperty("glyphPx", px);
}
}  // namespace

void setGlyph(QLabel* label, QStringView name, qreal px) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(px));
    label->setText(glyph(name));
    markGlyph(label, name, px);
}

void setGlyph(QAbstractButton* button, QStringView name, qreal px) {
    if (button->layoutDirection() == Qt::RightToLeft && mirrorsInRtl(name)) {
        // A glyph as text cannot be turned; a mirrored icon of the same size stands in.
        button->setText(QString());
        button->setIconSize(QSize(qRound(px), qRound(px)));
        setButtonIcon(button, name);
        return;
    }
    if (auto* tint = button->findChild<ButtonIconTint*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete tint;
        button->setIcon(QIcon());
    }
    button->setFont(font(px));
    button->setText(glyph(name));
    markGlyph(button, name, px);
    // The character is no word: a screen reader names the button by its icon instead, anew
    // when the icon changes (play and pause).
    button->setProperty("iconName", name.toString());
    if (button->isVisible() || button->testAttribute(Qt::WA_WState_Polished)) a11y::adoptAccessibleName(button);
}


void setButtonIcon(QAbstractButton* button, QStringView name) {
    // ButtonIconTint has no meta-object of its own, so findChild would take any child object
    // (a spinner inside the button) for it.
    for (QObject* child : button->children()) {
        if (auto* tint = dynamic_cast<ButtonIconTint*>(child)) {
            tint->setName(name.toString());
            return;
        }
    }
    new ButtonIconTint(button, name.toString());
}

QString withIcon(QStringView name, const QString& text) {
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The paragraph takes the interface's direction: a rich-text label does not mirror by itself.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    return QStringLiteral("<p dir=\"%3\" style=\"margin:0\">%1&nbsp;%2</p>")
        .arg(inlineIcon(name), body, rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
}

QString signsAsIcons(const QString& text, Qt::LayoutDirection direction) {
    QString html = text.toHtmlEscaped();
    html.replace(QChar(0x2192), inlineIcon(direction == Qt::RightToLeft ? u"arrow_back" : u"arrow_forward"))
        .replace(QChar(0x25B2), inlineIcon(u"arrow_drop_up"))
        .replace(QChar(0x25BC), inlineIcon(u"arrow_drop_down"))
        .replace(QChar(0x2605), inlineIcon(u"star"))
        .replace(QChar(0x2606), inlineIcon(u"star_border"))
        .replace(QChar(0x26A0), inlineIcon(u"warning"));
    return html;
}

QString inlineIcon(QStringView name) {
    return QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(family(), glyph(name));
}

void setWithIcon(QLabel* label, QStringView name, const QString& text) {
    label->setTextFormat(Qt::RichText);
    label->setText(withIcon(name, text));
}

QStringView backName(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? QStringView(u"arrow_forward") : QStringView(u"arrow_back");
}

namespace {
// Re-chooses a back button's arrow whenever the button's direction changes, so a page kept
// across a language switch points back the new way at once.
class BackIconFollow final : public QObject {
public:
    BackIconFollow(QAbstractButton* button, QColor color) : QObject(button), button_(button), color_(std::move(color)) {
        apply();
        button->installEventFilter(this);
    }
    void setColor(QColor color) {
        color_ = std::move(color);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::LayoutDirectionChange) apply();
        return false;
    }

private:
    void apply() { button_->setIcon(symbols::icon(symbols::backName(button_->layoutDirection()), color_)); }
    QAbstractButton* button_;
    QColor color_;
};
}  // namespace

void setBackIcon(QAbstractButton* button, const QColor& color) {
    for (QObject* child : button->children())
        if (auto* follow = dynamic_cast<BackIconFollow*>(child)) return follow->setColor(color);
    new BackIconFollow(button, color);
}

QStringList unknownNames() {
    QMutexLocker lock(&symbolMutex());
    QStringList out(symbolSet().unknown.begin(), symbolSet().unknown.end());
    out.sort();
    return out;
}

}  // namespace symbols
