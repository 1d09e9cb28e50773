#include "app/core/theme/program_fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QString>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>

#include "app/core/theme/app_text_style.h"
#include "app/core/widgets/app_symbols.h"

namespace program_fonts {
namespace {

bool limited = false;
std::atomic<int> generation{0};

QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Every face is refused but those of the shipped families; the configuration's own rules
// (the icon font's web copies refused) still hold, since a refused file stays refused.
QByteArray shippedFacesOnly() {
    QStringList families = appFontFamilies();
    families << symbols::family() << QStringLiteral("Noto Color Emoji");
    QByteArray xml = "<fontconfig><selectfont><rejectfont><pattern></pattern></rejectfont><acceptfont>";
    for (const QString& f : families)
        xml += "<pattern><patelt name=\"family\"><string>" + escaped(f) + "</string></patelt></pattern>";
    xml += "</acceptfont></selectfont></fontconfig>";
    return xml;
}

// fontconfig's folders of rules are numbered by what they do: 30 to 49 map families to their
// generic names and back, 60 to 69 pick families for the generic names. A start has only the
// shipped faces, asked for by name, so those rules pick nothing there, yet every new font engine
// ran through all of them (most of each match's work), and reading them was most of reading
// the configuration. The start leaves them out; the whole configuration comes back with the
// system's fonts.
bool familyRules(const QString& name) {
    if (name.size() < 3 || !name[0].isDigit() || !name[1].isDigit()) return false;
    const int n = name.left(2).toInt();
    return (n >= 30 && n < 50) || (n >= 60 && n < 70);
}

// A configuration file's full path as fontconfig finds it (FONTCONFIG_FILE for none); `config`
// is the new configuration, as the current one would be read whole to answer.
QString configFile(FcConfig* config, const QByteArray& name) {
    FcChar8* found = FcConfigGetFilename(config, name.isEmpty() ? nullptr : reinterpret_cast<const FcChar8*>(name.constData()));
    if (!found) return {};
    const QString path = QString::fromLocal8Bit(reinterpret_cast<const char*>(found));
    FcStrFree(found);
    return path;
}

QString unescaped(QString text) {
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The rules of one configuration file, inside its <fontconfig> element, with each included
// folder spelled out as its files less the family rules, and each included file read the same
// way; false for anything this reading does not follow (the whole configuration is read then).
bool readStartRules(FcConfig* config, const QString& file, int depth, QByteArray& out) {
    QFile f(file);
    if (depth > 4 || !f.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(f.readAll());
    // Read by plain scanning: a pattern compiled here cost the start more than all the rest.
    for (qsizetype from = text.indexOf(QLatin1String("<!--")); from >= 0; from = text.indexOf(QLatin1String("<!--"), from)) {
        const qsizetype to = text.indexOf(QLatin1String("-->"), from + 4);
        if (to < 0) return false;
        text.remove(from, to + 3 - from);
    }
    const qsizetype open = text.indexOf(QLatin1String("<fontconfig"));
    const qsizetype body = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
    const qsizetype close = text.lastIndexOf(QLatin1String("</fontconfig>"));
    if (body < 0 || close < body || text.mid(open, body - open).contains(QLatin1Char('/'))) return false;
    text = text.mid(body + 1, close - body - 1);
    // Paths relative to the file itself would name other files once read from memory.
    if (text.contains(QLatin1String("prefix=\"relative\"")) || text.contains(QLatin1String("prefix=\"cwd\""))) return false;
    const QLatin1String includeTag("<include"), includeEnd("</include>");
    qsizetype at = 0;
    for (qsizetype tag = text.indexOf(includeTag); tag >= 0; tag = text.indexOf(includeTag, at)) {
        const qsizetype tagEnd = text.indexOf(QLatin1Char('>'), tag);
        const qsizetype end = tagEnd < 0 ? -1 : text.indexOf(includeEnd, tagEnd);
        if (end < 0) return false;
        out += text.mid(at, tag - at).toUtf8();
        at = end + includeEnd.size();
        const QString attributes = text.mid(tag + includeTag.size(), tagEnd - tag - includeTag.size());
        if (!attributes.isEmpty() && !attributes.front().isSpace()) return false;  // another element
        QString path = unescaped(text.mid(tagEnd + 1, end - tagEnd - 1).trimmed());
        if (attributes.contains(QLatin1String("prefix=\"xdg\""))) {
            QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
            if (home.isEmpty()) home = QDir::homePath() + QLatin1String("/.config");
            path = home + QLatin1Char('/') + path;
        } else if (path.startsWith(QLatin1String("~/"))) {
            path = QDir::homePath() + path.mid(1);
        } else if (!QDir::isAbsolutePath(path)) {
            path = configFile(config, path.toLocal8Bit());
        }
        const bool optional = attributes.contains(QLatin1String("ignore_missing=\"yes\""));
        const QFileInfo where(path);
        if (path.isEmpty() || !where.exists()) {
            if (!optional) return false;
        } else if (where.isDir()) {
            // As fontconfig reads a folder: its files whose names start with a digit and end in
            // ".conf", in byte order.
            QStringList names = QDir(path).entryList(QDir::Files | QDir::Readable);
            std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
            for (const QString& name : names)
                if (name.size() > 5 && name[0].isDigit() && name.endsWith(QLatin1String(".conf")) && !familyRules(name))
                    out += "<include ignore_missing=\"yes\">" + (path + QLatin1Char('/') + name).toHtmlEscaped().toUtf8() + "</include>";
        } else if (!readStartRules(config, where.absoluteFilePath(), depth + 1, out)) {
            return false;
        }
    }
    out += text.mid(at).toUtf8();
    return true;
}

// The configuration fontconfig would read itself (FONTCONFIG_FILE, else the system's) less
// its family rules; empty when it cannot be read that way.
QByteArray startConfiguration(FcConfig* config) {
    const QString main = configFile(config, {});
    QByteArray rules;
    if (main.isEmpty() || !readStartRules(config, main, 0, rules)) return {};
    return "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
}

// The file of a face the start read, for the icon font's file when that one is missing.
QString aShippedFace() {
    FcFontSet* faces = FcConfigGetFonts(nullptr, FcSetSystem);
    FcChar8* file = nullptr;
    if (!faces || faces->nfont == 0 || FcPatternGetString(faces->fonts[0], FC_FILE, 0, &file) != FcResultMatch) return {};
    return QString::fromLocal8Bit(reinterpret_cast<const char*>(file));
}

}  // namespace

void startWithShippedFaces() {
    if (limited) return;
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    // The configuration fontconfig would read itself (FONTCONFIG_FILE, else the system's), less
    // its family rules where it reads plainly, with the shipped faces only.
    const QByteArray start = startConfiguration(config);
    const QByteArray rules = shippedFacesOnly();
    const bool read = (start.isEmpty() ? FcConfigParseAndLoad(config, nullptr, FcTrue)
                                       : FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(start.constData()), FcTrue)) &&
                      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue) &&
                      FcConfigBuildFonts(config);
    FcFontSet* faces = read ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    // Without a shipped face the start would draw nothing; the whole set is read as before.
    if (faces && faces->nfont > 0 && FcConfigSetCurrent(config)) limited = true;
    FcConfigDestroy(config);  // the current configuration keeps its own reference
}

void addSystemFonts() {
    if (!limited) return;
    limited = false;
    const QString shipped = aShippedFace();
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    const bool current = FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    if (!current) return;
    ++generation;
    // Qt reads fontconfig's list only when its database is new or dropped; removing an
    // application font is the public way to drop it (and the font engines made so far).
    int id = QFontDatabase::addApplicationFont(symbols::fontFile());
    if (id < 0 && !shipped.isEmpty()) id = QFontDatabase::addApplicationFont(shipped);
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
    // What was measured with the start's faces is measured and laid out again: a text in a
    // script they lack (a Chinese name) is drawn by a fallback face of another width. Every
    // widget hears it as a change of its font, as Qt's own widgets drop their size hints then.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::allWidgets()) {
            QEvent changed(QEvent::FontChange);
            QCoreApplication::sendEvent(w, &changed);
        }
}

int fontSetGeneration() { return generation.load(std::memory_order_relaxed); }

QString measureKey(const QFont& font) {
    // Equal fonts write out equally; a font that differs in anything its text names is unequal.
    static Measures<QString, QFont> keys(1024);
    if (const QString* kept = keys.find(font)) return *kept;
    QString key = font.key() + QChar(0x1F) + font.families().join(u',');
    keys.keep(font, key);
    return key;
}

}  // namespace program_fonts
